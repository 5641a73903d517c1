#pragma once
// Runs the quillane program as a user does, from its command line, or a
// script straight through the script runner against the installed desktop.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace test {

struct ProgramRun {
    int status = 0; // the exit status
    std::string out, err;
};

// `quillane ARGS...`, with the text on its standard input.
ProgramRun runProgram(std::vector<std::string> args, const std::string& stdinText = "");

// `quillane --home FOLDER/home --script FOLDER/t.qls [--desktop FOLDER/desk.json]`,
// the script and the desktop file written into the folder first.
ProgramRun runScriptFile(const std::filesystem::path& folder, const std::string& script,
                         const std::optional<std::string>& desktop);

// The script parsed with the program's commands and run with `home` as its
// home, printing to `out`; a script that does not parse fails the test
// (with its first error) and gives -1.
int parseAndRun(const std::string& script, std::ostream& out, const std::filesystem::path& home);

} // namespace test
