/*
 * Turns the argument vector into a CommandLine, or into one message about the first argument that
 * cannot be used. Each option is matched to a slot in the result, and a filled slot doubles as the
 * record that the option was already given.
 */
#include "app/CommandLine.h"

#include <string_view>

namespace quillane {

const char* usageText() {
    return "usage: quillane [--desktop FILE] [--home DIR] [--script FILE]\n"
           "  --desktop FILE  the desktop to simulate (JSON); default: the built-in desktop\n"
           "  --home DIR      the user's home for settings and stores; default: the real home\n"
           "  --script FILE   the script of user input to run; default (or -): standard input\n"
           "exit status: 0 all went well, 1 an expectation or a command failed, 2 bad input\n";
}

CommandLineResult parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after the help flag, so a bad argument later on still gives an
            // error.
            cl.help = true;
            continue;
        }
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            // The value is cut off before arg is shortened, and at the first equals sign:
            // "--home=/a=b" gives "/a=b".
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        std::optional<std::string>* slot = nullptr;
        if (arg == "--desktop") slot = &cl.desktop;
        else if (arg == "--home") slot = &cl.home;
        else if (arg == "--script") slot = &cl.script;
        if (!slot) {
            const std::string what = arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ";
            // Quotes the whole argument as written, including any "=VALUE" part that arg has lost
            // by now.
            return {std::nullopt, what + "\"" + std::string(argv[i]) + "\""};
        }
        if (*slot) return {std::nullopt, std::string(arg) + " given twice"};
        std::string value;
        if (inlineValue) {
            value = std::string(*inlineValue);
        } else {
            if (i + 1 >= argc) return {std::nullopt, std::string(arg) + " needs a value"};
            value = argv[++i];
        }
        // Covers "--home=" as well as an empty next argument, so a slot that is set holds at least
        // one character.
        if (value.empty()) return {std::nullopt, std::string(arg) + " needs a value"};
        *slot = std::move(value);
    }
    return {cl, {}};
}

} // namespace quillane
