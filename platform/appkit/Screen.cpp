#include "platform/appkit/Screen.h"

#include "platform/sim/Desktop.h"

namespace ns {

namespace {
const sim::Desktop& desk() { return sim::Desktop::current(); }
} // namespace

std::vector<Screen> Screen::screens() {
    std::vector<Screen> out;
    for (const sim::Display* d : desk().displays()) out.emplace_back(d->id);
    return out;
}

bool Screen::screensHaveSeparateSpaces() { return sim::Desktop::current().separateSpaces(); }

std::optional<Screen> Screen::mainScreen() {
    const sim::Desktop& d = desk();
    if (d.displays().empty()) return std::nullopt;
    if (auto key = d.keyWindow())
        if (const sim::Window* w = d.window(*key))
            if (auto id = d.displayOfRect(w->frame)) return Screen(*id);
    return Screen(d.displays().front()->id);
}

Rect Screen::frame() const { return desk().screenFrame(id_); }
Rect Screen::visibleFrame() const { return desk().visibleFrame(id_); }

double Screen::backingScaleFactor() const {
    const sim::Display* d = desk().display(id_);
    return d ? d->scale : 1;
}

std::uint32_t Screen::displayID() const { return id_; }

std::string Screen::localizedName() const {
    const sim::Display* d = desk().display(id_);
    return d ? d->name : std::string();
}

Rect Screen::auxiliaryTopLeftArea() const {
    const sim::Display* d = desk().display(id_);
    if (!d || d->notchLeftWidth <= 0) return {};
    const Rect f = frame();
    const double bar = d->menuBarHeight.value_or(sim::kDefaultMenuBarHeight);
    return Rect(f.minX(), f.maxY() - bar, d->notchLeftWidth, bar);
}

bool Screen::isValid() const { return desk().display(id_) != nullptr; }

} // namespace ns
