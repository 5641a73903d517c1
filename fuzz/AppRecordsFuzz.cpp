// The per-application records ("QLNAppSettings"): a keyed archive of a
// dictionary of records decodes or answers nil, and what decodes, archived
// again, decodes to the same archive (the fractions are narrowed to single
// precision once, never again). Every record's fractions and minimum size
// are finite.

#include "fuzz/FuzzCheck.h"
#include "platform/foundation/KeyedArchive.h"
#include "shell/input/QLNApp.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    static const bool registered = [] {
        QLNApp::registerForArchiving();
        return true;
    }();
    (void)registered;
    const ns::ClassSet classes{std::string(QLNApp::kClassName)};
    const auto records = ns::KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(classes, ns::Data(data, data + size));
    if (!records) return 0;
    for (const auto& [identifier, record] : *records) {
        const auto app = std::dynamic_pointer_cast<QLNApp>(record);
        FUZZ_CHECK(app, identifier + " is a record");
        // What the window handler computes frames from is a number.
        for (const double f : {app->leftSnapSize, app->rightSnapSize, app->topLeftSnapSize, app->topRightSnapSize})
            FUZZ_CHECK(std::isfinite(f), identifier + ": a fraction that is not finite");
        FUZZ_CHECK(std::isfinite(app->minSize.width) && std::isfinite(app->minSize.height) &&
                       app->minSize.width >= 0 && app->minSize.height >= 0,
                   identifier + ": minSize " + ns::stringFromSize(app->minSize));
    }
    const ns::Data once = ns::KeyedArchiver::archivedDataWithRootObject(*records);
    const auto back = ns::KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(classes, once);
    FUZZ_CHECK(back && back->size() == records->size(), "the records written back read");
    FUZZ_CHECK(ns::KeyedArchiver::archivedDataWithRootObject(*back) == once, "and read as themselves");
    return 0;
}
