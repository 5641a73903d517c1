// Saving and restoring a window layout over 20 applications that answer at
// once, as a growth series of 10, 100, 1,000 and 10,000 windows, so that a
// cost that grows faster than the windows shows as a changed exponent. The
// goal: the matching of 200 windows within 10 ms (Layout/match, every window
// already in place, so nothing is placed). Layout/restore adds describing the
// current windows and placing every one of them after a scramble, with snap
// back on as users have it, and fails when a window did not get its frame
// back; Layout/save describes and stores them.

#include "bench/BenchProgram.h"
#include "engine/KDMacWinHandler.h"
#include "engine/QLNWindowActionID.h"
#include "engine/StoredWindowLayout.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kApps = 20;

// The two lists run in parallel: frames[i] is where windows[i] was opened, and scramble relies on
// that pairing.
struct Scene {
    std::vector<sim::WindowNumber> windows;
    std::vector<ns::Rect> frames;
};

Scene buildScene(int windows) {
    ns::resetClock();
    ns::clearLog();
    bench::startProgram();
    ns::UserDefaults::standard().setBool_forKey(true, "snapBack");

    auto& desk = sim::Desktop::current();
    sim::DisplaySpec laptop;
    laptop.frame = {0, 0, 1440, 900};
    laptop.main = true;
    desk.addDisplay(laptop);
    sim::DisplaySpec side;
    side.frame = {1440, 0, 1920, 1080};
    desk.addDisplay(side);

    Scene scene;
    const int apps = std::min(kApps, windows);
    for (int a = 0; a < apps; ++a) {
        sim::AppSpec app;
        app.name = "App " + std::to_string(a);
        app.bundleIdentifier = "com.example.app" + std::to_string(a);
        const auto pid = desk.addApplication(app);
        const int count = windows / apps + (a < windows % apps ? 1 : 0);
        for (int w = 0; w < count; ++w) {
            sim::WindowSpec spec;
            spec.title = "Window " + std::to_string(w) + " of " + app.name;
            // Half the windows show documents, in one folder per application.
            if (w % 2 == 0)
                spec.document = "file:///Users/me/Projects/" + std::to_string(a) + "/Document%20" + std::to_string(w) + ".txt";
            const double x = 20.0 * (w % 10) + 60.0 * (a % 5);
            const double y = 30 + 15.0 * (w % 10) + 20.0 * (a / 5);
            spec.frame = {x + (a >= 10 ? 1440 : 0), y, 400.0 + 10 * (w % 10) + w / 10, 300.0 + 5 * a};
            scene.frames.push_back(spec.frame);
            scene.windows.push_back(desk.addWindow(pid, spec));
        }
    }
    return scene;
}

// Saves through the handler and parses the stored text back, so the benchmarks work on a layout
// that has been through storage. The key must match the id saved. Missing or unreadable text gives
// an empty layout instead of an error; in BM_MatchLayout the "windows" counter would then show 0.
std::vector<engine::LayoutDescription> savedLayout() {
    KDMacWinHandler::sharedInstance().saveCurrentWindowLayoutWithID(WindowAction::SaveLayout1);
    const auto text = ns::UserDefaults::standard().stringForKey("2001");
    return engine::windowLayoutFromJSONText(text.value_or("[]")).layout.value_or(std::vector<engine::LayoutDescription>{});
}

void scramble(const Scene& scene) {
    auto& desk = sim::Desktop::current();
    for (std::size_t i = 0; i < scene.windows.size(); ++i) {
        const ns::Rect& f = scene.frames[i];
        // Both position and size change, so a restore has to set both. Offsets are taken from the
        // original frames, so repeated rounds don't drift, and the smallest window, 400 by 300,
        // still keeps 350 by 260.
        desk.setWindowFrame(scene.windows[i], {f.minX() + 37, f.minY() + 23, f.width() - 50, f.height() - 40});
    }
}

void BM_SaveLayout(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    auto& handler = KDMacWinHandler::sharedInstance();
    for (auto _ : state) {
        handler.saveCurrentWindowLayoutWithID(WindowAction::SaveLayout1);
        state.PauseTiming();
        sim::Desktop::current().clearTrace();
        state.ResumeTiming();
    }
    KDMacWinHandler::endSharedInstance();
}

void BM_MatchLayout(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    auto& handler = KDMacWinHandler::sharedInstance();
    const auto saved = savedLayout();
    const auto current = handler.generateAllWindowLayoutDescription(true);
    for (auto _ : state) {
        handler.restoreLayout_matchingAccuracy_newCurrent(saved, 1, current);
        state.PauseTiming();
        sim::Desktop::current().clearTrace();
        state.ResumeTiming();
    }
    state.counters["windows"] = static_cast<double>(saved.size());
    KDMacWinHandler::endSharedInstance();
}

// Times one placing of every window after a scramble; check looks at the
// result with the clock stopped.
template <class Place, class Check>
void timeScrambledPlacing(benchmark::State& state, const Scene& scene, Place place, Check check) {
    auto& handler = KDMacWinHandler::sharedInstance();
    for (auto _ : state) {
        state.PauseTiming();
        scramble(scene);
        sim::Desktop::current().clearTrace();
        handler.windowList.clear();
        state.ResumeTiming();
        place(handler);
        state.PauseTiming();
        ns::RunLoop::main().runFor(0.2);
        check();
        state.ResumeTiming();
    }
    state.counters["windows"] = static_cast<double>(scene.windows.size());
    KDMacWinHandler::endSharedInstance();
}

void BM_RestoreLayout(benchmark::State& state) {
    const Scene scene = buildScene(static_cast<int>(state.range(0)));
    const auto saved = savedLayout();
    timeScrambledPlacing(
        state, scene, [&](KDMacWinHandler& h) { h.restoreLayout_matchingAccuracy_newCurrent(saved, 1, std::nullopt); },
        [&] {
            for (std::size_t i = 0; i < scene.windows.size(); ++i)
                if (sim::Desktop::current().window(scene.windows[i])->frame != scene.frames[i]) {
                    state.SkipWithError("a window did not get its saved frame back");
                    return;
                }
        });
}

// "Move all windows to the pointer's display": every visible window placed
// once on the display under the pointer, with snap back on.
void BM_MoveAllToPointerDisplay(benchmark::State& state) {
    const Scene scene = buildScene(static_cast<int>(state.range(0)));
    sim::Desktop::current().moveMouse({2000, 500});
    timeScrambledPlacing(state, scene, [](KDMacWinHandler& h) { h.moveAllWindowsToMouseMonitor(); }, [] {});
}

void growth(benchmark::internal::Benchmark* b) {
    for (const int windows : {10, 100, 200, 1000, 10000}) b->Arg(windows);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SaveLayout)->Name("Layout/save")->Apply(growth);
BENCHMARK(BM_MatchLayout)->Name("Layout/match")->Apply(growth);
BENCHMARK(BM_RestoreLayout)->Name("Layout/restore")->Apply(growth);
BENCHMARK(BM_MoveAllToPointerDisplay)->Name("Windows/move_all_to_pointer_display")->Apply(growth);

} // namespace
