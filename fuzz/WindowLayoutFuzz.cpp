// A saved window layout: a layout or an error; a layout written back reads
// as itself; and every frame a restore would give a window is finite and
// has a size.

#include "engine/StoredWindowLayout.h"
#include "engine/WindowLayoutRules.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>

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
        FUZZ_CHECK(std::isfinite(frame->minX()) && std::isfinite(frame->minY()) && std::isfinite(frame->width()) &&
                       std::isfinite(frame->height()),
                   "a restored frame is finite");
        FUZZ_CHECK(frame->width() > 0 && frame->height() > 0, "a restored frame has a size: " + written);
    }
    return 0;
}
