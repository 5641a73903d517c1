/*
 * Calls the program's entry point inside the test process, with string streams in place of the
 * standard ones. A script file run only writes its files and builds arguments for the plain run,
 * while parseAndRun skips the command line altogether.
 */
#include "tests/support/ProgramRun.h"

#include "app/Program.h"
#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "app/ScriptRunner.h"
#include "tests/support/RawFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace test {

ProgramRun runProgram(std::vector<std::string> args, const std::string& stdinText) {
    // Inserted before any pointer is taken: argv borrows the strings' storage, so args must not
    // change after the loop.
    args.insert(args.begin(), "quillane");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::istringstream in(stdinText);
    std::ostringstream out, err;
    ProgramRun run;
    run.status = quillane::runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

ProgramRun runScriptFile(const std::filesystem::path& folder, const std::string& script,
                         const std::optional<std::string>& desktop) {
    writeRawFile(folder / "t.qls", script);
    std::vector<std::string> args = {"--home", (folder / "home").string(), "--script", (folder / "t.qls").string()};
    if (desktop) {
        writeRawFile(folder / "desk.json", *desktop);
        args.push_back("--desktop");
        args.push_back((folder / "desk.json").string());
    }
    return runProgram(std::move(args));
}

int parseAndRun(const std::string& script, std::ostream& out, const std::filesystem::path& home) {
    const auto parsed = quillane::parseScript(script, "t.qls", quillane::scriptCommands());
    // The expectation records a failure without leaving the function, so the return below is what
    // keeps a faulty script from running.
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.errors[0].text()) << "\n" << script;
    if (!parsed.ok()) return -1;
    quillane::ScriptRunner runner(out, home);
    return runner.run(parsed.script);
}

} // namespace test
