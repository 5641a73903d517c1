// Time per window action and Accessibility calls per action, on two
// displays side by side with a Dock, acting on the focused window as a
// shortcut does. The calls are counted from the desktop's trace, round
// trips to the application apart from calls answered locally; the time
// includes serving what the action leaves queued on the main loop.

#include "bench/BenchProgram.h"
#include "engine/KDMacWinHandler.h"
#include "engine/QLNWindowActionID.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"
#include "shell/QLNRegisteredDefaults.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

namespace wa = WindowAction;

const ns::Rect kStart{200, 150, 800, 500};

struct Scene {
    sim::WindowNumber window = 0;
};

Scene buildScene() {
    sim::Desktop::current().clock().reset();
    ns::clearLog();
    bench::startProgram();
    // The settings a new user has (snap back on, so that a restore has a
    // record to restore); in memory only, and the warning of a move stays
    // away.
    ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
    ns::UserDefaults::standard().registerDefaults({{"nextMonitorMoveWarningShowed", ns::Value(true)}});

    auto& desk = sim::Desktop::current();
    sim::DisplaySpec laptop;
    laptop.frame = {0, 0, 1440, 900};
    laptop.main = true;
    desk.addDisplay(laptop);
    sim::DisplaySpec side;
    side.frame = {1440, 0, 1440, 900};
    desk.addDisplay(side);
    sim::DockSpec dock;
    dock.size = 64;
    desk.setDock(dock);

    sim::AppSpec app;
    app.name = "Editor";
    app.bundleIdentifier = "com.example.editor";
    const auto pid = desk.addApplication(app);
    sim::WindowSpec spec;
    spec.title = "Notes.txt";
    spec.frame = kStart;
    Scene scene;
    scene.window = desk.addWindow(pid, spec);
    desk.focusWindow(scene.window);
    return scene;
}

// Requests that reach the application, and calls answered in this process
// (a messaging time-out set on an element, the trust checks).
struct AccessibilityCalls {
    std::size_t roundTrips = 0;
    std::size_t local = 0;
};

bool isLocalCall(const std::string& entry) {
    for (const char* prefix : {"AX timeout ", "AX trusted", "AX apiEnabled"})
        if (entry.starts_with(prefix)) return true;
    return false;
}

AccessibilityCalls accessibilityCalls(const sim::Desktop& desk) {
    AccessibilityCalls calls;
    for (const std::string& entry : desk.trace("AX ")) {
        if (isLocalCall(entry)) ++calls.local;
        else ++calls.roundTrips;
    }
    return calls;
}

// The round trips an action needs, on a window it has not snapped before:
// - the focused window: the system-wide element's attribute names and its
//   AXFocusedApplication, the application's names and its AXFocusedWindow (4);
// - the window's names and AXFullScreen, then AXSize and AXPosition (4);
// - its AXTitle, to find its number for a new record (1);
// - the drawer: AXChildren, and each child's names and AXRole; the
//   simulated window has five children, three buttons, the title and the
//   content (11);
// - whether AXSize is settable (1), and the application's
//   AXEnhancedUserInterface (1);
// - the placement: position, size and its read-back, position, size and
//   its read-back (6); no kick, as the window takes its size;
// - the read-back of the position; the size is the last read-back's (1).
// The cycle asks for the focused window once more within the same action,
// which is answered by what it already knows. The restore: the focused
// window (4), the window's names and AXSize (2), AXEnhancedUserInterface
// (1), the position (1), whether AXSize is settable (1), the size and its
// read-back (2).
constexpr double kRoundTripsPerAction = 29;
constexpr double kRoundTripsPerRestore = 11;

void runAction(benchmark::State& state, QLNWindowActionID action) {
    const Scene scene = buildScene();
    auto& desk = sim::Desktop::current();
    auto& handler = KDMacWinHandler::sharedInstance();
    AccessibilityCalls total;
    for (auto _ : state) {
        desk.setWindowFrame(scene.window, kStart);
        handler.windowList.clear();
        if (action == wa::RestoreOldSize) {
            // Something to restore: a snap first, not counted.
            state.PauseTiming();
            handler.moveWindow(wa::LeftHalf);
            ns::RunLoop::main().runFor(0.15);
            state.ResumeTiming();
        }
        desk.clearTrace();
        handler.moveWindow(action);
        const AccessibilityCalls calls = accessibilityCalls(desk);
        total.roundTrips += calls.roundTrips;
        total.local += calls.local;
        ns::RunLoop::main().runFor(0.15);
    }
    state.counters["ax_round_trips"] =
        benchmark::Counter(static_cast<double>(total.roundTrips), benchmark::Counter::kAvgIterations);
    const double expected = action == wa::RestoreOldSize ? kRoundTripsPerRestore : kRoundTripsPerAction;
    state.counters["ax_round_trips_needed"] = expected;
    if (static_cast<double>(total.roundTrips) != expected * static_cast<double>(state.iterations()))
        state.SkipWithError("the action makes other round trips than it needs");
    state.counters["ax_local_calls"] =
        benchmark::Counter(static_cast<double>(total.local), benchmark::Counter::kAvgIterations);
    bench::endProgram();
}

void registerAll() {
    const std::pair<QLNWindowActionID, const char*> actions[] = {
        {wa::Maximize, "maximize"},
        {wa::MaximizeOnNextMonitor, "maximize_next_monitor"},
        {wa::LeftHalf, "left_half"},
        {wa::LeftHalfOnNextMonitor, "left_half_next_monitor"},
        {wa::RightHalf, "right_half"},
        {wa::RightHalfUnrecorded, "right_half_unrecorded"},
        {wa::FullHeight, "full_height"},
        {wa::FullHeightAlternate, "full_height_alternate"},
        {wa::MoveToNextMonitor, "move_next_monitor"},
        {wa::MoveToNextMonitorFromSecond, "move_next_monitor_from_second"},
        {wa::RestoreOldSize, "restore"},
        {wa::TopLeftQuarter, "top_left_quarter"},
        {wa::TopRightQuarter, "top_right_quarter"},
        {wa::BottomLeftQuarter, "bottom_left_quarter"},
        {wa::BottomRightQuarter, "bottom_right_quarter"},
        {wa::TopHalf, "top_half"},
        {wa::BottomHalf, "bottom_half"},
        {wa::Center, "center"},
        {wa::CenterOnNextMonitor, "center_next_monitor"},
        {wa::LeftThird, "left_third"},
        {wa::MiddleThird, "middle_third"},
        {wa::RightThird, "right_third"},
        {wa::TopLeftWithoutResizing, "top_left_without_resizing"},
        {wa::TopRightWithoutResizing, "top_right_without_resizing"},
        {wa::LeftTwoThirds, "left_two_thirds"},
        {wa::RightTwoThirds, "right_two_thirds"},
        {wa::Cycle, "cycle"},
    };
    for (const auto& [id, name] : actions) {
        const std::string label = "Action/" + std::to_string(id) + "_" + name;
        benchmark::RegisterBenchmark(label.c_str(), [id = id](benchmark::State& s) { runAction(s, id); })
            ->Unit(benchmark::kMicrosecond);
    }
}

const int registered = (registerAll(), 0);

} // namespace
