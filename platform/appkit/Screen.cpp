/*
 * Answers questions about displays by asking the backend anew at each call, with only the
 * display's number kept in the object. Each lookup may come back empty, and the getters then fall
 * back to a neutral value.
 */
#include "platform/appkit/Screen.h"

#include "platform/appkit/Backend.h"

namespace ns {

std::vector<Screen> Screen::screens() {
    std::vector<Screen> out;
    for (ScreenID id : backend().screens()) out.emplace_back(id);
    return out;
}

bool Screen::screensHaveSeparateSpaces() { return backend().screensHaveSeparateSpaces(); }

std::optional<Screen> Screen::mainScreen() {
    const std::vector<ScreenID> all = backend().screens();
    if (all.empty()) return std::nullopt;
    if (auto id = backend().screenOfKeyWindow()) return Screen(*id);
    return Screen(all.front());
}

Rect Screen::frame() const {
    const auto d = backend().screen(id_);
    return d ? d->frame : Rect{};
}

Rect Screen::visibleFrame() const {
    const auto d = backend().screen(id_);
    return d ? d->visibleFrame : Rect{};
}

// Falls back to 1 rather than 0, so that multiplying or dividing by the scale still works for a
// detached display.
double Screen::backingScaleFactor() const {
    const auto d = backend().screen(id_);
    return d ? d->backingScaleFactor : 1;
}

std::uint32_t Screen::displayID() const { return id_; }

std::string Screen::localizedName() const {
    const auto d = backend().screen(id_);
    return d ? d->localizedName : std::string();
}

Rect Screen::auxiliaryTopLeftArea() const {
    const auto d = backend().screen(id_);
    if (!d || d->notchLeftWidth <= 0) return {};
    const Rect f = d->frame;
    const double bar = d->menuBarHeight;
    // With y upwards the bar hangs from maxY: a frame 1000 high with a bar of 30 gives y = 970.
    return Rect(f.minX(), f.maxY() - bar, d->notchLeftWidth, bar);
}

bool Screen::isValid() const { return backend().screen(id_).has_value(); }

} // namespace ns
