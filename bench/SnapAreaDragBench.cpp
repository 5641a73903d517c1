// A window dragged over Snap Areas. Every dragged event goes through the
// event tap to the window handler's drag check, which asks the coordinator
// whether a Snap Area window is visible and whether the pointer is inside an
// area before it builds an edge preview; the 0.1 s checks (the display under
// the pointer, the tracking-area poll over every area) come on top of that
// every tenth event, as a hand moves the pointer 100 times a second.
// Goal: the check per dragged event, coordinator included, within 20 µs
// with 3 displays and 100 areas.
//
// Each measure is a growth series, in the number of Snap Areas, of other
// windows on the desktop and of displays, so that a cost that grows faster
// than it should shows as a changed exponent: nothing in the drag check may
// depend on the number of windows, and the areas cost at most linearly.

#include "bench/BenchProgram.h"
#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNEventListener.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointWindowController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kDisplayWidth = 1920;
// A hand moves the pointer about 100 times a second.
constexpr double kEventInterval = 0.01;

struct Size {
    int displays = 3;
    int areas = 100;
    int windows = 1; // the dragged one included
};

Size sizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2))};
}

struct Scene {
    fs::path home;
    std::unique_ptr<QuillaneAppDelegate> delegate;
    double width = 0;

    explicit Scene(const Size& size) {
        home = fs::temp_directory_path() / ("quillane-bench-drag-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        ns::setHomeDirectory(home);
        bench::startProgram();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        auto& desk = sim::Desktop::current();
        for (int i = 0; i < size.displays; ++i) {
            sim::DisplaySpec spec;
            spec.frame = {{kDisplayWidth * i, 0}, {kDisplayWidth, 1080}};
            spec.main = i == 0;
            desk.addDisplay(spec);
        }
        width = kDisplayWidth * size.displays;
        delegate = std::make_unique<QuillaneAppDelegate>();
        delegate->osFlags.runningOn_10_15 = true;
        delegate->mouseListener = std::make_shared<QLNEventListener>();
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        cd::ManagedObjectContext& context = *delegate->managedObjectContext();
        const auto& wcs = delegate->dragPointWC->dragPointWCs;
        for (int i = 0; i < size.areas; ++i) {
            const auto& wc = wcs[static_cast<std::size_t>(i % size.displays)];
            auto a = context.insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
            a->setSitsOnDisplay(wc->coreDataDisplay());
            a->setSnapsToDisplay(wc->coreDataDisplay());
            // A grid of small areas over the lower part of each display, none
            // under the dragged pointer's path along the top.
            const int k = i / size.displays;
            const ns::Rect area{{10.0 + 95.0 * (k % 20), 10.0 + 15.0 * ((k / 20) % 50)}, {80, 12}};
            a->setDragPointFrame(ns::stringFromRect(area));
            a->setPreviewFrame(ns::stringFromRect({{0, 0}, {960, 1055}}));
            a->setCustom2("-10");
        }
        context.save(nullptr);
        // Other applications' windows behind the dragged one.
        sim::AppSpec other;
        other.name = "Viewer";
        other.bundleIdentifier = "com.example.viewer";
        const auto viewer = desk.addApplication(other);
        for (int i = 1; i < size.windows; ++i) {
            sim::WindowSpec w;
            w.title = "Page " + std::to_string(i);
            w.frame = {{std::fmod(37.0 * i, width - 400), 200.0 + (i % 500)}, {400, 300}};
            desk.addWindow(viewer, w);
        }
        // A window is dragged by its title bar; the Snap Area windows of the
        // displays it passes come up.
        sim::AppSpec app;
        app.name = "Editor";
        app.bundleIdentifier = "com.example.editor";
        const auto pid = desk.addApplication(app);
        sim::WindowSpec window;
        window.title = "Notes";
        window.frame = {{200, 100}, {600, 400}};
        desk.addWindow(pid, window);
        desk.activate(pid);
        desk.moveMouse({400, 110});
        desk.mouseDown();
        for (int i = 1; i <= 6; ++i) desk.moveMouse({400.0 + 10 * i, 110});
        ns::RunLoop::main().runFor(0.2);
        for (int i = 0; i < size.displays; ++i) {
            desk.moveMouse({kDisplayWidth * i + 960, 110});
            ns::RunLoop::main().runFor(0.2);
        }
    }
    double shownWindows() const {
        double n = 0;
        for (const auto& wc : delegate->dragPointWC->dragPointWCs)
            if (wc->isWindowLoaded() && wc->window()->isVisible()) ++n;
        return n;
    }
    // Along the top of every display and back, in steps of 7 points.
    double nextX(double x) const { return x > width - 200 ? 100 : x + 7; }

    ~Scene() {
        sim::Desktop::current().mouseUp();
        ns::RunLoop::main().runFor(0.1);
        MATrackingArea::removeAllTrackingAreas();
        delegate.reset();
        bench::endProgram();
        ns::setHomeDirectory({});
        fs::remove_all(home);
    }
};

void countersOf(benchmark::State& state, const Size& size) {
    state.counters["displays"] = size.displays;
    state.counters["areas"] = size.areas;
    state.counters["windows"] = size.windows;
}

// The growth series: areas, then windows, then displays, each with the
// other two at the usual 3 displays, 100 areas and one window.
void growthSeries(benchmark::internal::Benchmark* b) {
    for (const int areas : {10, 100, 1000, 3000}) b->Args({3, areas, 1});
    for (const int windows : {10, 100, 1000, 10000}) b->Args({3, 100, windows});
    for (const int displays : {1, 3, 8}) b->Args({displays, 100, 1});
    b->ArgNames({"displays", "areas", "windows"});
}

// One dragged event: the tap, the listener, the handler's drag check with
// the coordinator's questions, and what comes due in the 10 ms after it,
// the 0.1 s checks every tenth event.
void BM_SnapAreaDragEvent(benchmark::State& state) {
    const Size size = sizeOf(state);
    Scene scene(size);
    auto& desk = sim::Desktop::current();
    double x = 100;
    for (auto _ : state) {
        x = scene.nextX(x);
        desk.moveMouse({x, 110});
        ns::RunLoop::main().runFor(kEventInterval);
    }
    countersOf(state, size);
    state.counters["windows shown"] = scene.shownWindows();
    state.counters["dragging"] = scene.delegate->mouseListener->isStopDraggingActive();
}
BENCHMARK(BM_SnapAreaDragEvent)->Apply(growthSeries)->Unit(benchmark::kMicrosecond);

// The coordinator's share of it alone.
void BM_SnapAreaCheckPerDraggedEvent(benchmark::State& state) {
    const Size size = sizeOf(state);
    Scene scene(size);
    QLNDragPointCenter& center = *scene.delegate->dragPointWC;
    for (auto _ : state) {
        benchmark::DoNotOptimize(center.windowVisible());
        benchmark::DoNotOptimize(center.justCheckInside());
    }
    countersOf(state, size);
}
BENCHMARK(BM_SnapAreaCheckPerDraggedEvent)->Apply(growthSeries)->Unit(benchmark::kMicrosecond);

// The 0.1 s work: the display under the pointer and one tracking-area poll
// over every area shown, each area asking the coordinator for its display.
void BM_SnapAreaPollEveryTenthOfASecond(benchmark::State& state) {
    const Size size = sizeOf(state);
    Scene scene(size);
    QLNDragPointCenter& center = *scene.delegate->dragPointWC;
    double x = 100;
    for (auto _ : state) {
        x = scene.nextX(x);
        sim::Desktop::current().moveMouse({x, 110});
        center.checkMouseMovedToOtherMonitor();
        MATrackingArea::checkMouseLocation();
    }
    countersOf(state, size);
}
BENCHMARK(BM_SnapAreaPollEveryTenthOfASecond)->Apply(growthSeries)->Unit(benchmark::kMicrosecond);

} // namespace
