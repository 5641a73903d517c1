#include "tests/support/ProgramFixture.h"

#include "app/Program.h"
#include "platform/foundation/Log.h"
#include "platform/sim/Desktop.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace test {

void ProgramFixture::SetUp() { ns::clearLog(); }

void ProgramFixture::TearDown() { sim::Desktop::install(nullptr); }

std::string ProgramFixture::write(const std::string& name, const std::string& text) {
    const auto p = files_.path() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

int ProgramFixture::runScript(const std::string& script, const std::string& desktop) {
    const std::vector<std::string> args = {"quillane",  "--home", home().string(),
                                           "--script",  write("t.qls", script),
                                           "--desktop", write("desk.json", desktop)};
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    const int status = quillane::runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
}

} // namespace test
