// The drag check per dragged event on three displays, and a whole drag from
// the press to the drop through the event taps. The simulated applications
// answer at once, so the time is the program's own; the Accessibility round
// trips are counted from the desktop's trace. The check per event should
// stay within 20 µs.

#include "bench/BenchProgram.h"
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNEventListener.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

const ns::Rect kStart{200, 150, 800, 500};

// Other applications' windows behind the dragged one: nothing in the drag
// check may depend on how many there are.
sim::WindowNumber buildThreeDisplays(int otherWindows = 0) {
    sim::Desktop::current().clock().reset();
    ns::clearLog();
    bench::startProgram();
    ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());

    auto& desk = sim::Desktop::current();
    const ns::Rect frames[] = {{0, 0, 1440, 900}, {1440, 0, 1920, 1080}, {-1920, 0, 1920, 1080}};
    for (const ns::Rect& f : frames) {
        sim::DisplaySpec d;
        d.frame = f;
        d.main = f.minX() == 0;
        desk.addDisplay(d);
    }
    sim::DockSpec dock;
    desk.setDock(dock);
    sim::AppSpec viewer;
    viewer.name = "Viewer";
    viewer.bundleIdentifier = "com.example.viewer";
    const auto viewerPid = desk.addApplication(viewer);
    for (int i = 0; i < otherWindows; ++i) {
        sim::WindowSpec w;
        w.title = "Page " + std::to_string(i);
        w.frame = {{-1900.0 + 13.0 * (i % 400), 100.0 + (i % 500)}, {400, 300}};
        desk.addWindow(viewerPid, w);
    }
    sim::AppSpec app;
    app.name = "Editor";
    app.bundleIdentifier = "com.example.editor";
    const auto pid = desk.addApplication(app);
    sim::WindowSpec spec;
    spec.title = "Notes.txt";
    spec.frame = kStart;
    const auto window = desk.addWindow(pid, spec);
    desk.activate(pid);
    desk.focusWindow(window);
    return window;
}

std::size_t roundTrips(const sim::Desktop& desk) {
    std::size_t n = 0;
    for (const std::string& entry : desk.trace("AX "))
        if (!entry.starts_with("AX timeout ") && !entry.starts_with("AX trusted") && !entry.starts_with("AX apiEnabled"))
            ++n;
    return n;
}

// The check on one dragged event, the window already grabbed, over the
// second display: in its middle (no zone, the common case), and along its
// left edge with the left-half preview shown and kept, as a hand holds it.
void dragCheck(benchmark::State& state, bool atEdge) {
    const int windows = static_cast<int>(state.range(0));
    buildThreeDisplays(windows - 1);
    auto& desk = sim::Desktop::current();
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    // The button held on the title bar, as in a drag: the window follows
    // the pointer.
    desk.moveMouse({600, 165});
    desk.mouseDown();
    handler.fetchWindowUnderCursorStartedByDrag();
    handler.startRelativeWindowMoving();
    handler.allowSnapNow();
    desk.moveMouse({atEdge ? 1441.0 : 2400.0, 500});
    handler.checkMousePositionAndCreateHighlightWindowIfNecessary();
    ns::RunLoop::main().runFor(0);
    if (atEdge && !handler.highlightWindow) state.SkipWithError("no preview at the edge");
    desk.clearTrace();
    std::size_t i = 0;
    for (auto _ : state) {
        desk.moveMouse({atEdge ? 1441.0 : 2400.0, 300.0 + static_cast<double>(i++ % 400)});
        handler.checkMousePositionAndCreateHighlightWindowIfNecessary();
    }
    state.counters["ax_round_trips"] =
        benchmark::Counter(static_cast<double>(roundTrips(desk)), benchmark::Counter::kAvgIterations);
    state.counters["windows"] = windows;
    handler.stopRelativeWindowMoving();
    desk.mouseUp();
    bench::endProgram();
}

// Windows on the desktop, the dragged one included.
void windowSeries(benchmark::internal::Benchmark* b) {
    for (const int windows : {1, 10, 100, 1000, 10000}) b->Arg(windows);
    b->ArgName("windows");
}
BENCHMARK_CAPTURE(dragCheck, middle_of_a_display, false)->Apply(windowSeries)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dragCheck, edge_with_preview_shown, true)->Apply(windowSeries)->Unit(benchmark::kMicrosecond);

// A pointer move with no button held, through the desktop's whole input
// path, which picks the cursor from the window under the pointer: over the
// front window, and over an empty stretch of the second display, where no
// window is under the pointer at all.
void pointerMove(benchmark::State& state, ns::Point over) {
    const int windows = static_cast<int>(state.range(0));
    buildThreeDisplays(windows - 1);
    auto& desk = sim::Desktop::current();
    std::size_t i = 0;
    for (auto _ : state) desk.moveMouse({over.x, over.y + static_cast<double>(i++ % 64)});
    state.counters["windows"] = windows;
    bench::endProgram();
}
BENCHMARK_CAPTURE(pointerMove, over_the_front_window, ns::Point{600, 300})->Apply(windowSeries)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pointerMove, over_no_window, ns::Point{2400, 300})->Apply(windowSeries)->Unit(benchmark::kMicrosecond);

// Press on the title bar, 20 dragged events 10 ms apart to the left edge of
// the first display, release, and the drop 20 ms later.
void BM_WholeDragPressToDrop(benchmark::State& state) {
    const auto window = buildThreeDisplays();
    auto& desk = sim::Desktop::current();
    auto listener = std::make_unique<QLNEventListener>();
    std::size_t trips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.setWindowFrame(window, kStart);
        KDMacWinHandler::sharedInstance().windowList.clear();
        desk.clearTrace();
        state.ResumeTiming();
        desk.moveMouse({600, 165});
        desk.mouseDown();
        ns::RunLoop::main().runFor(0);
        for (int i = 1; i <= 20; ++i) {
            ns::RunLoop::main().runFor(0.01);
            const double t = i / 20.0;
            desk.moveMouse({600 - 599 * t * t, 165 + 300 * t});
            ns::RunLoop::main().runFor(0);
        }
        desk.mouseUp();
        ns::RunLoop::main().runFor(0.2);
        trips += roundTrips(desk);
    }
    state.counters["ax_round_trips"] =
        benchmark::Counter(static_cast<double>(trips), benchmark::Counter::kAvgIterations);
    listener.reset();
    bench::endProgram();
}
BENCHMARK(BM_WholeDragPressToDrop)->Unit(benchmark::kMicrosecond);

} // namespace
