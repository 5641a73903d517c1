#pragma once
// The table of script commands: each has a name of one or more words, an
// argument list the parser checks before anything runs, and a handler.
// Every command is registered here through registerScriptCommands
// (ScriptCommands.h), so the parser knows each one before a script runs.

#include "app/KeyChord.h"
#include "platform/foundation/PropertyList.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace quillane {

class ScriptRunner;
struct ScriptToken;

enum class ArgKind {
    Number,    // a decimal number
    Count,     // a whole number, 1 or more
    Amount,    // a whole number, 0 or more
    // Geometry in points, in the range a desktop file allows: a coordinate
    // either way, a length more than 0.
    Coordinate,
    Length,
    Text,      // a string, quoted or one bare word
    Choice,    // one of `choices`, a bare word
    Chord,     // a key chord: "ctrl+opt+left"
    Modifiers, // modifier keys: "cmd+opt"
    Path,      // a file path, quoted or bare
    // A settings value: bare YES/NO/true/false a boolean, a bare whole
    // number an integer, another bare number a real; anything else, and
    // anything quoted, a string.
    Value,
};

using ArgValue = std::variant<std::monostate, double, std::string, KeyChord, Modifiers, ns::Value>;

struct ArgSpec {
    std::string name; // as the usage line shows it: "X", "TITLE"
    ArgKind kind = ArgKind::Number;
    bool optional = false; // only trailing arguments may be optional
    std::vector<std::string> choices = {};
    // A further check of the value read; answers what is wrong, or "".
    std::function<std::string(const ArgValue&)> check = {};
};

class ScriptArgs {
public:
    ScriptArgs() = default;
    explicit ScriptArgs(std::vector<ArgValue> values) : values_(std::move(values)) {}

    size_t size() const { return values_.size(); }
    bool has(size_t i) const;
    double number(size_t i, double fallback = 0) const;
    int count(size_t i, int fallback = 1) const;
    // Texts, choices and paths; empty when absent.
    const std::string& text(size_t i) const;
    const KeyChord& chord(size_t i) const;
    Modifiers modifiers(size_t i) const;
    // Settings values; the integer 0 when absent.
    const ns::Value& value(size_t i) const;

private:
    std::vector<ArgValue> values_;
};

using CommandHandler = std::function<void(ScriptRunner&, const ScriptArgs&)>;

struct CommandSpec {
    std::string name; // words separated by single spaces: "print windows"
    std::vector<ArgSpec> args;
    std::string summary;
    CommandHandler run;

    std::string usage() const; // "drag X1 Y1 X2 Y2 [STEPS]"
};

class CommandRegistry {
public:
    // A command added again under the same name replaces the first.
    void add(CommandSpec spec);

    // The command whose name is the longest run of leading bare words;
    // `words` is set to how many tokens the name took.
    const CommandSpec* find(const std::vector<ScriptToken>& tokens, size_t* words) const;
    // Commands whose name starts with the word ("print" -> "print windows").
    std::vector<const CommandSpec*> startingWith(const std::string& word) const;
    std::vector<const CommandSpec*> commands() const; // sorted by name

    // Checks the argument tokens against the spec; on failure returns false
    // with a message naming the argument.
    static bool bind(const CommandSpec& spec, const std::vector<ScriptToken>& args, ScriptArgs* out,
                     std::string* error);

private:
    std::map<std::string, CommandSpec> commands_;
};

} // namespace quillane
