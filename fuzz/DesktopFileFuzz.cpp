// The desktop file: a whole description or an error naming the file, and a
// valid description builds a desktop whose windows all have finite frames.

#include "app/DesktopFile.h"
#include "app/DesktopSetup.h"
#include "fuzz/FuzzCheck.h"
#include "platform/sim/Desktop.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    const auto r = quillane::parseDesktopFile(fuzz::text(data, size), "desk.json");
    FUZZ_CHECK(r.desktop.has_value() != !r.error.empty(), "a desktop or an error, not both or neither");
    if (!r.desktop) {
        FUZZ_CHECK(r.error.rfind("desk.json: ", 0) == 0, r.error);
        return 0;
    }
    const auto desk = quillane::buildDesktop(*r.desktop);
    size_t windows = 0;
    for (const auto& a : r.desktop->apps) windows += a.windows.size();
    FUZZ_CHECK(desk->windowOrder().size() == windows, "every window described is open");
    for (const auto n : desk->windowOrder()) {
        const ns::Rect f = desk->window(n)->frame;
        FUZZ_CHECK(std::isfinite(f.minX()) && std::isfinite(f.minY()) && std::isfinite(f.maxX()) &&
                       std::isfinite(f.maxY()),
                   "window frames are finite");
    }
    return 0;
}
