// A saved window layout: a layout or an error; a layout written back reads
// as itself; every saved frame reads as finite numbers, whatever the texts
// hold; and one a restore takes (one with a size) lands on a display of a
// two-display desktop with a size.

#include "engine/StoredWindowLayout.h"
#include "engine/WindowLayoutRules.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <vector>

namespace {

bool finite(const ns::Rect& r) {
    return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const auto parsed = engine::windowLayoutFromJSONText(fuzz::text(data, size));
    FUZZ_CHECK(parsed.layout.has_value() == parsed.error.empty(), "a layout or an error, not both or neither");
    if (!parsed.layout) return 0;
    const std::string written = engine::windowLayoutJSONText(*parsed.layout);
    const auto again = engine::windowLayoutFromJSONText(written);
    FUZZ_CHECK(again.layout && *again.layout == *parsed.layout, written);
    for (const auto& description : *parsed.layout) {
        const auto frame = engine::savedLayoutFrame(description);
        if (!frame) continue;
        FUZZ_CHECK(finite(*frame), "a saved frame is finite: " + written);
        if (!(frame->width() > 0 && frame->height() > 0)) continue;
        static const std::vector<ns::Rect> displays = {{0, 0, 1440, 900}, {-1920, -180, 1920, 1080}};
        static const std::vector<ns::Rect> usable = {{0, 25, 1440, 805}, {-1920, -155, 1920, 1055}};
        const auto landed = engine::frameOnConnectedDisplay(*frame, displays, usable);
        FUZZ_CHECK(landed && finite(*landed) && landed->width() > 0 && landed->height() > 0,
                   "a frame lands with a size: " + written);
        FUZZ_CHECK(ns::rectsIntersect(*landed, displays[0]) || ns::rectsIntersect(*landed, displays[1]),
                   "a frame lands on a display: " + written);
    }
    return 0;
}
