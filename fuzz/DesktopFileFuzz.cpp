// The desktop file: a whole description or an error naming the file, and a
// valid description builds a desktop whose windows all have finite frames.
// The same bytes go to the reader of one display object (a script's
// `connect`), which answers a display with a sound frame or an error.

#include "app/DesktopFile.h"
#include "app/DesktopSetup.h"
#include "fuzz/FuzzCheck.h"
#include "platform/sim/Desktop.h"

#include <cmath>

namespace {

void checkDisplayReader(std::string_view text) {
    std::string error;
    const auto display = quillane::parseDisplaySpec(text, &error);
    FUZZ_CHECK(display.has_value() == error.empty(), "a display or an error, not both or neither");
    if (!display) return;
    const ns::Rect f = display->frame;
    FUZZ_CHECK(f.width() > 0 && f.height() > 0 && std::abs(f.minX()) <= quillane::kMaxDesktopCoordinate &&
                   std::abs(f.minY()) <= quillane::kMaxDesktopCoordinate &&
                   f.width() <= quillane::kMaxDesktopCoordinate && f.height() <= quillane::kMaxDesktopCoordinate,
               "a display's frame is in range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::beginInput();
    checkDisplayReader(fuzz::text(data, size));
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
