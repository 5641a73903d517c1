// One floating copy's frames: the time for a frame of the pinned window to
// be drawn at the screen's backing scale, handed over from "frame-handling"
// and shown in the copy's layer, for an 800 × 600 window on a 2x display.
// The counters show that every frame reaches the layer as the surface the
// stream made (none copied) and that no more than the queue depth are held.

#include "bench/BenchProgram.h"
#include "floating/MVLFloatOnTopContentView.h"
#include "floating/MVLFloatOnTopManager.h"
#include "floating/MVLFloatOnTopWC.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/Layer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/Desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void copyFrames(benchmark::State& state) {
    sim::Desktop::current().clock().reset();
    ns::clearLog();
    bench::startProgram();
    auto& desk = sim::Desktop::current();
    sim::DisplaySpec display;
    display.frame = {0, 0, 1440, 900};
    display.main = true;
    display.scale = 2;
    desk.addDisplay(display);
    desk.setAccessibilityTrusted(true);
    desk.setScreenRecordingGranted(true);
    sim::AppSpec app;
    app.name = "Editor";
    const auto pid = desk.addApplication(app);
    sim::WindowSpec spec;
    spec.title = "Notes.txt";
    spec.frame = {100, 100, 800, 600};
    const auto window = desk.addWindow(pid, spec);

    MVLFloatOnTopManager::sharedInstance().pinWindow(window);
    ns::RunLoop::main().runFor(0.05);
    auto controller = MVLFloatOnTopManager::sharedInstance().controllerForWindowNumber(window);
    const auto& layer = controller->overlayView()->layer();
    std::int64_t shown = 0;
    int mostHeld = 0;
    std::shared_ptr<ns::Image> last = layer->contents();
    for (auto _ : state) {
        ns::RunLoop::main().runFor(MVLFloatOnTopWC::kMinimumFrameInterval);
        if (layer->contents() != last) {
            ++shown;
            last = layer->contents();
        }
        mostHeld = std::max(mostHeld, controller->stream->outstandingFrames());
    }
    state.counters["frames_shown"] = benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kAvgIterations);
    state.counters["most_frames_held"] = mostHeld;
    // The copy goes with the program.
    last.reset();
    controller.reset();
    bench::endProgram();
}

BENCHMARK(copyFrames)->Unit(benchmark::kMillisecond);

} // namespace
