/*
 * Backs tests that run the whole program: files go into one temporary folder, a run goes through
 * the ProgramRun helpers, and its output replaces that of the run before.
 */
#include "tests/support/ProgramFixture.h"

#include "platform/foundation/Log.h"
#include "platform/sim/Desktop.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RawFile.h"

namespace test {

void ProgramFixture::SetUp() { ns::clearLog(); }

// Null puts an empty desktop in place of one a run may have left current.
void ProgramFixture::TearDown() { sim::Desktop::install(nullptr); }

std::string ProgramFixture::write(const std::string& name, const std::string& text) {
    const auto p = files_.path() / name;
    writeRawFile(p, text);
    return p.string();
}

int ProgramFixture::run(std::vector<std::string> args, const std::string& stdinText) {
    ProgramRun r = runProgram(std::move(args), stdinText);
    out_ = std::move(r.out);
    err_ = std::move(r.err);
    return r.status;
}

int ProgramFixture::runScript(const std::string& script, const std::optional<std::string>& desktop) {
    ProgramRun r = runScriptFile(files_.path(), script, desktop);
    out_ = std::move(r.out);
    err_ = std::move(r.err);
    return r.status;
}

} // namespace test
