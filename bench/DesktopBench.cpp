// Building a simulated desktop of many windows, as the quillane program
// does from a desktop file, and the scene a picture of it is drawn from.
// Opening a window must not look at every window already open, and the
// scene must not look at every window for each window, so the time per
// window stays flat as their number grows.

#include "app/DesktopDescription.h"
#include "app/DesktopScene.h"
#include "app/DesktopSetup.h"
#include "bench/BenchProgram.h"
#include "platform/appkit/Application.h"
#include "platform/sim/Desktop.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

quillane::DesktopDescription manyWindows(size_t count) {
    quillane::DesktopDescription d;
    sim::DisplaySpec display;
    display.id = 1;
    display.frame = {0, 0, 1920, 1080};
    display.main = true;
    d.displays.push_back(display);
    // A few applications, each with its share of the windows; some in a
    // raised layer so that the layer order is exercised too.
    constexpr size_t kApps = 8;
    for (size_t a = 0; a < kApps; ++a) {
        quillane::AppDescription app;
        app.spec.name = "App " + std::to_string(a);
        app.spec.bundleIdentifier = "com.example.app" + std::to_string(a);
        for (size_t i = a; i < count; i += kApps) {
            sim::WindowSpec w;
            w.title = "Window " + std::to_string(i);
            w.frame = {static_cast<double>(i % 900), static_cast<double>(25 + i % 500), 400, 300};
            w.layer = i % 97 == 0 ? 3 : 0;
            app.windows.push_back(w);
        }
        d.apps.push_back(std::move(app));
    }
    return d;
}

void BM_BuildDesktop(benchmark::State& state) {
    const auto description = manyWindows(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        auto desk = quillane::buildDesktop(description);
        benchmark::DoNotOptimize(desk.get());
    }
    state.SetComplexityN(state.range(0));
    state.counters["windows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BuildDesktop)->RangeMultiplier(4)->Range(256, 16384)->Unit(benchmark::kMillisecond)->Complexity();

// The scene of a desktop whose frontmost application has no window of its
// own, so that no window is key.
void BM_DesktopScene(benchmark::State& state) {
    const auto description = manyWindows(static_cast<size_t>(state.range(0)));
    bench::endProgram();
    quillane::installDesktop(description);
    {
        // The scene holds the program's own status items and windows too.
        const ns::Application program(sim::Desktop::current().backends());
        for (auto _ : state) {
            const quillane::DesktopScene scene = quillane::sceneOfCurrentDesktop();
            benchmark::DoNotOptimize(scene.windows.size());
        }
    }
    sim::Desktop::install(nullptr);
    state.SetComplexityN(state.range(0));
    state.counters["windows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DesktopScene)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond)->Complexity();

} // namespace
