#pragma once
// quillane [--desktop FILE] [--home DIR] [--script FILE]

#include <optional>
#include <string>

namespace quillane {

struct CommandLine {
    std::optional<std::string> desktop; // none: the built-in desktop
    std::optional<std::string> home;    // none: the real home
    std::optional<std::string> script;  // none or "-": standard input
    bool help = false;
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error; // set when options is not
};

// Options may be written "--name VALUE" or "--name=VALUE", each once.
CommandLineResult parseCommandLine(int argc, const char* const* argv);
const char* usageText();

} // namespace quillane
