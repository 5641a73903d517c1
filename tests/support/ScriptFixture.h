#pragma once
// Runs scripts through the script runner against a desktop the test builds,
// with a fresh home folder, run loop and window handler for each test; what
// the scripts printed is kept in out_.

#include "tests/support/ProgramRun.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>
#include <sstream>
#include <string>

namespace test {

class ScriptFixture : public SimDesktopFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The script's exit status (-1 when it does not parse).
    int run(const std::string& text) { return parseAndRun(text, out_, home_->path()); }

    std::unique_ptr<TemporaryHome> home_;
    std::ostringstream out_;
};

} // namespace test
