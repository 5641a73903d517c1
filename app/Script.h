#pragma once
// Scripts of user input: one command a line, "#" to the end of a line is a
// comment, strings in double quotes (\" and \\ inside). The whole script is
// parsed and checked against the command table before any of it runs.

#include "app/CommandRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct ScriptToken {
    std::string text;
    bool quoted = false;
};

struct ScriptError {
    std::string file;
    int line = 0; // 0: the error is about the file as a whole
    std::string message;

    std::string text() const; // "demo.qls:3: message"
};

struct ScriptCommand {
    const CommandSpec* spec = nullptr; // points into the registry parsed with
    ScriptArgs args;
    int line = 0;
    std::string source; // the line without its comment, trimmed
};

struct Script {
    std::string file;
    std::vector<ScriptCommand> commands;
};

struct ParsedScript {
    Script script;
    std::vector<ScriptError> errors; // every bad line, in order
    bool ok() const { return errors.empty(); }
};

// Splits one line into tokens; stops at a comment. False with a message
// when a string is not closed or a quote stands inside a word.
bool tokenizeLine(std::string_view line, std::vector<ScriptToken>* tokens, std::string* source,
                  std::string* error);

ParsedScript parseScript(std::string_view text, const std::string& file, const CommandRegistry& registry);
// Reads the file whole first; a file that cannot be read is one error.
ParsedScript loadScript(const std::string& path, const CommandRegistry& registry);

} // namespace quillane
