// The Snap Area store at the size of a heavy user: 1,000 Snap Areas over 4
// displays, each with an application it is limited to. Opening reads and
// checks the whole file; fetching by display is recognition's query (UUID
// and resolution) and the display's areas; a save writes the whole graph.
// Goals: open within 50 ms, a save within 50 ms.

#include "platform/coredata/ManagedObjectContext.h"
#include "platform/coredata/PersistentStoreCoordinator.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/UUID.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDataModel.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// uuidOfDisplay appends the display index as a single digit, so this count must stay at 10 or
// below for the UUIDs to keep their length.
constexpr int kDisplays = 4;
constexpr int kAreas = 1000;

// Members are destroyed in reverse order, so the context goes before this struct lets go of the
// coordinator it was attached to.
struct Store {
    std::shared_ptr<cd::PersistentStoreCoordinator> coordinator;
    std::unique_ptr<cd::ManagedObjectContext> context;
};

// Builds a new model, coordinator and context on each call, so two calls share nothing but the
// file. It must also succeed where no file exists yet, because storeFile first calls it on a path
// in a newly created folder. A failure aborts the benchmark rather than timing an empty store.
Store open(const fs::path& file) {
    Store s;
    s.coordinator = std::make_shared<cd::PersistentStoreCoordinator>(QLNDataModel::makeModel());
    ns::Error error;
    if (!s.coordinator->addPersistentStoreWithType_configuration_URL_options_error(cd::kXMLStoreType, "", file,
                                                                                 {true, true}, &error))
        std::abort();
    s.context = std::make_unique<cd::ManagedObjectContext>();
    s.context->setPersistentStoreCoordinator(s.coordinator);
    return s;
}

std::string uuidOfDisplay(int i) { return "4C2E9A10-7B1D-4F3A-9E55-0A1B2C3D4E0" + std::to_string(i); }

// The benchmarks' folder, gone when the program ends.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("quillane-bench-" + ns::UUID().uuidString());
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& folder() {
    static const Folder f;
    return f.path;
}

// The store as a heavy user has it; the benchmarks that write work on a
// copy of their own, so no figure depends on which ran before.
const fs::path& storeFile() {
    static const fs::path file = [] {
        const fs::path f = folder() / "storedata";
        Store s = open(f);
        std::vector<std::shared_ptr<QLNCDisplay>> displays;
        for (int i = 0; i < kDisplays; ++i) {
            auto d = s.context->insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
            d->setDisplayID(i + 1);
            d->setDisplayUUID(uuidOfDisplay(i));
            d->setDisplayName("Display " + std::to_string(i));
            d->setResolution("{1920, 1080}");
            d->setScreenFrame(ns::stringFromRect({{1920.0 * i, 0}, {1920, 1080}}));
            displays.push_back(d);
        }
        for (int i = 0; i < kAreas; ++i) {
            auto a = s.context->insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
            a->setUuid(ns::UUID().uuidString());
            a->setDragPointFrame(ns::stringFromRect({{10.0 * (i % 100), 5.0 * (i / 100)}, {120, 80}}));
            a->setPreviewFrame("{{0, 0}, {960, 1080}}");
            a->setDragPointColor("113.220000, 189.465000, 220.065000, 104.550000");
            a->setPreviewBorderWidth(2);
            a->setAnimationDuration(0.3f);
            a->setCustom2("-10");
            a->setLabel(ns::Data(64, 7));
            a->setSitsOnDisplay(displays[static_cast<size_t>(i % kDisplays)]);
            a->setSnapsToDisplay(displays[static_cast<size_t>((i + 1) % kDisplays)]);
            auto app = s.context->insertNewObject<QLNDragPointApp>(QLNDragPointApp::kEntityName);
            app->setBundleIdentifier("/Applications/App" + std::to_string(i) + ".app");
            a->addBelongsToAppsObject(app);
        }
        if (!s.context->save()) std::abort();
        return f;
    }();
    return file;
}

void BM_OpenStore(benchmark::State& state) {
    const fs::path& file = storeFile();
    for (auto _ : state) {
        // The store is declared inside the loop, so releasing the context and coordinator is timed
        // along with opening.
        Store s = open(file);
        benchmark::DoNotOptimize(s.context->registeredObjects().size());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

void BM_FetchByDisplay(benchmark::State& state) {
    Store s = open(storeFile());
    int i = 0;
    for (auto _ : state) {
        cd::FetchRequest r = QLNCDisplay::fetchRequest();
        // The braces of the stored resolution are escaped for the LIKE pattern, and the doubled
        // backslash is one character in the string. The UUID goes through escapedForLike for the
        // same reason. Each index from 0 to 3 has its own UUID, so any result count but one
        // aborts.
        r.predicate = cd::Predicate::predicateWithFormat(
            "displayUUID LIKE %@ AND resolution like %@",
            {ns::Value(cd::Predicate::escapedForLike(uuidOfDisplay(i++ % kDisplays))), ns::Value("\\{1920, 1080\\}")});
        auto found = s.context->fetch<QLNCDisplay>(r);
        if (found.size() != 1) std::abort();
        benchmark::DoNotOptimize(found.front()->displayedDragPoints().size());
    }
}
BENCHMARK(BM_FetchByDisplay)->Unit(benchmark::kMicrosecond);

fs::path copyOfStore(const std::string& name) {
    const fs::path copy = folder() / name;
    fs::copy_file(storeFile(), copy, fs::copy_options::overwrite_existing);
    return copy;
}

// One area's title changes between two of the same length, so every save
// writes a file of the same size however many iterations run.
void BM_SaveStore(benchmark::State& state) {
    Store s = open(copyOfStore("saved"));
    auto areas = s.context->fetch<QLNDragPoint>(QLNDragPoint::fetchRequest());
    int i = 0;
    for (auto _ : state) {
        areas.front()->setCustom1(++i % 2 ? "title A" : "title B");
        if (!s.context->save()) std::abort();
    }
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMillisecond);

} // namespace
