// A window dragged over 100 Snap Areas on 3 displays. Every dragged event
// goes through the event tap to the window handler's drag check, which asks
// the coordinator whether a Snap Area window is visible and whether the
// pointer is inside an area before it builds an edge preview; the 0.1 s
// checks (the display under the pointer, the tracking-area poll over every
// area) come on top of that every few events.
// Goal: the check per dragged event, coordinator included, within 20 µs.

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
#include "tests/support/ApplicationState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

constexpr int kDisplays = 3;
constexpr int kAreas = 100;

struct Scene {
    fs::path home;
    std::unique_ptr<QuillaneAppDelegate> delegate;

    Scene() {
        test::resetApplicationState();
        sim::Desktop::resetForTesting();
        home = fs::temp_directory_path() / ("quillane-bench-drag-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        ns::setHomeDirectory(home);
        ns::UserDefaults::resetForTesting();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        for (int i = 0; i < kDisplays; ++i) {
            sim::DisplaySpec spec;
            spec.frame = {{1920.0 * i, 0}, {1920, 1080}};
            spec.main = i == 0;
            sim::Desktop::current().addDisplay(spec);
        }
        delegate = std::make_unique<QuillaneAppDelegate>();
        delegate->osFlags.runningOn_10_15 = true;
        delegate->mouseListener = std::make_shared<QLNEventListener>();
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        cd::ManagedObjectContext& context = *delegate->managedObjectContext();
        const auto& wcs = delegate->dragPointWC->dragPointWCs;
        for (int i = 0; i < kAreas; ++i) {
            const auto& wc = wcs[static_cast<std::size_t>(i % kDisplays)];
            auto a = context.insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
            a->setSitsOnDisplay(wc->coreDataDisplay());
            a->setSnapsToDisplay(wc->coreDataDisplay());
            // A grid of areas over each display, none under the dragged pointer's path.
            const int k = i / kDisplays;
            const ns::Rect area{{10.0 + 180.0 * (k % 10), 600.0 + 120.0 * (k / 10)}, {150, 100}};
            a->setDragPointFrame(ns::stringFromRect(area));
            a->setPreviewFrame(ns::stringFromRect({{0, 0}, {960, 1055}}));
            a->setCustom2("-10");
        }
        context.save(nullptr);
        // A window is dragged by its title bar; the Snap Area windows of the
        // displays it passes come up.
        auto& desk = sim::Desktop::current();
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
        for (int i = 0; i < kDisplays; ++i) {
            desk.moveMouse({1920.0 * i + 960, 110});
            ns::RunLoop::main().runFor(0.2);
        }
    }
    double shownWindows() const {
        double n = 0;
        for (const auto& wc : delegate->dragPointWC->dragPointWCs)
            if (wc->isWindowLoaded() && wc->window()->isVisible()) ++n;
        return n;
    }

    ~Scene() {
        sim::Desktop::current().mouseUp();
        ns::RunLoop::main().runFor(0.1);
        MATrackingArea::removeAllTrackingAreas();
        delegate.reset();
        test::resetApplicationState();
        sim::Desktop::resetForTesting();
        ns::setHomeDirectory({});
        fs::remove_all(home);
    }
};

// One dragged event: the tap, the listener, the handler's drag check with
// the coordinator's questions, and what they queue for now.
void BM_SnapAreaDragEvent(benchmark::State& state) {
    Scene scene;
    auto& desk = sim::Desktop::current();
    double x = 100;
    for (auto _ : state) {
        x = x > 5700 ? 100 : x + 7;
        desk.moveMouse({x, 110});
        ns::RunLoop::main().runFor(0);
    }
    state.counters["areas"] = kAreas;
    state.counters["windows shown"] = scene.shownWindows();
    state.counters["dragging"] = scene.delegate->mouseListener->isStopDraggingActive();
}
BENCHMARK(BM_SnapAreaDragEvent)->Unit(benchmark::kMicrosecond);

// The coordinator's share of it alone.
void BM_SnapAreaCheckPerDraggedEvent(benchmark::State& state) {
    Scene scene;
    QLNDragPointCenter& center = *scene.delegate->dragPointWC;
    for (auto _ : state) {
        benchmark::DoNotOptimize(center.windowVisible());
        benchmark::DoNotOptimize(center.justCheckInside());
    }
    state.counters["areas"] = kAreas;
}
BENCHMARK(BM_SnapAreaCheckPerDraggedEvent)->Unit(benchmark::kMicrosecond);

// The 0.1 s work: the display under the pointer and one tracking-area poll
// over every area shown, each area asking the coordinator for its display.
void BM_SnapAreaPollEveryTenthOfASecond(benchmark::State& state) {
    Scene scene;
    QLNDragPointCenter& center = *scene.delegate->dragPointWC;
    double x = 100;
    for (auto _ : state) {
        x = x > 5700 ? 100 : x + 7;
        sim::Desktop::current().moveMouse({x, 110});
        center.checkMouseMovedToOtherMonitor();
        MATrackingArea::checkMouseLocation();
    }
    state.counters["areas"] = kAreas;
}
BENCHMARK(BM_SnapAreaPollEveryTenthOfASecond)->Unit(benchmark::kMicrosecond);

} // namespace
