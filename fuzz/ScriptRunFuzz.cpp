// Running a script, not only parsing it: the program launched on a small
// desktop in a fresh home runs the commands and ends with a status, never a
// crash or a hang. Each input has a budget: a few commands, short waits and
// drags, so that one input runs in milliseconds; commands that reach files
// outside the home (pictures, served files, the open panel's paths) or start
// a second process are left out.

#include "app/Program.h"
#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "fuzz/FuzzCheck.h"
#include "platform/foundation/FileSystem.h"
#include "platform/sim/Desktop.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 800, 600], "menuBar": 25},
               {"id": 2, "frame": [800, 0, 640, 480], "name": "Side"}],
  "dock": {"size": 40},
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 300, 200]},
                                           {"title": "Back", "frame": [200, 150, 300, 200]}]}]
})";

constexpr size_t kMostCommands = 24;
constexpr double kLongestWait = 5;
constexpr int kMostDragSteps = 40;

const std::set<std::string, std::less<>>& leftOut() {
    static const std::set<std::string, std::less<>> names = {"snapshot", "serve file", "pick file", "relaunch"};
    return names;
}

bool withinBudget(const quillane::ScriptCommand& c) {
    const std::string& name = c.spec->name;
    if (leftOut().contains(name)) return false;
    if (name == "wait") return c.args.number(0) <= kLongestWait;
    if (name == "drag") return !c.args.has(4) || c.args.count(4) <= kMostDragSteps;
    return true;
}

const fs::path& scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "quillane-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::ofstream(fs::path(pattern) / "desk.json") << kDesktop;
        return fs::path(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const auto parsed = quillane::parseScript(fuzz::text(data, size), "t.qls", quillane::scriptCommands());
    if (!parsed.ok()) return 0;
    std::string script;
    size_t kept = 0;
    for (const auto& c : parsed.script.commands) {
        if (kept == kMostCommands) break;
        if (!withinBudget(c)) continue;
        script += c.source + "\n";
        ++kept;
    }

    const fs::path home = scratch() / "home";
    std::error_code ec;
    fs::remove_all(home, ec);

    const std::string desk = (scratch() / "desk.json").string();
    const std::string homeArg = home.string();
    const char* argv[] = {"quillane", "--home", homeArg.c_str(), "--desktop", desk.c_str()};
    std::istringstream in(script);
    std::ostringstream out, err;
    const int status = quillane::runProgram(5, argv, in, out, err);
    FUZZ_CHECK(status == 0 || status == 1, "a script that parses runs to its end: status " + std::to_string(status) +
                                               "\n" + script + err.str());

    // Each run is a program of its own on a desktop of its own.
    sim::Desktop::install(nullptr);
    ns::setHomeDirectory({});
    return 0;
}
