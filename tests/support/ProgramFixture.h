#pragma once
// Runs the quillane program as a user runs it: a desktop file and a script
// written into a temporary folder, a home inside it, and what the program
// printed and reported kept for the test.

#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file in the temporary folder; answers its path.
    std::string write(const std::string& name, const std::string& text);
    // `quillane ARGS...`: the program's exit status; out_ and err_ hold what it printed.
    int run(std::vector<std::string> args, const std::string& stdinText = "");
    // The script (and the desktop file, when there is one) run with home()
    // as the home folder.
    int runScript(const std::string& script, const std::optional<std::string>& desktop);
    // The --home folder of the runs.
    std::filesystem::path home() const { return files_.path() / "home"; }

    TemporaryHome files_;
    std::string out_, err_;
};

} // namespace test
