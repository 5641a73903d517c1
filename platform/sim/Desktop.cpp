// The desktop itself, its displays and their geometry, permissions,
// Accessibility messaging and the trace.

#include "platform/sim/Desktop.h"

#include "platform/sim/DesktopBackends.h"

#include "platform/appkit/Application.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"

#include <algorithm>
#include <cstdlib>

namespace sim {

namespace {

// Keeps the process's one desktop in a static slot and implements its display list, the geometry
// derived from it, the answering of Accessibility requests and the trace. The display vector is
// the shared state: its front element is the primary display, whose height drives every flip
// between global and screen coordinates. Dock, menu bar and visible frames are computed from it on
// each call, so nothing derived needs refreshing. Adding, removing or reframing a display first
// updates the stored state and then posts the screen-parameters notification.
std::unique_ptr<Desktop>& currentSlot() {
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

// A display's UUID is its own: made from its vendor, model and serial
// number as the hardware reports them, never from the display id the system
// gives it, so it stays the same when the display comes back under another
// id. Two displays of one model without serial numbers share it, as real
// ones may.
std::string uuidForDisplay(const DisplaySpec& spec) {
    ns::UUID::Bytes bytes{};
    // A serial number of 0 leaves this value unchanged in the next step, so the result then
    // depends on vendor and model alone.
    std::uint64_t x = 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(spec.vendor) << 32 | spec.model);
    x ^= static_cast<std::uint64_t>(spec.serial) * 0xC2B2AE3D27D4EB4Full;
    // The state carries over from one byte to the next. Changing a constant or the order of these
    // steps changes the UUID of every display that was not given one.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 29;
        bytes[i] = static_cast<std::uint8_t>(x >> 24);
    }
    // Sets the version digit to 4 and the variant bits to binary 10, as a random UUID has them:
    // 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return ns::UUID(bytes).uuidString();
}

} // namespace

// The backends member is declared last in the class, so every other member is already constructed
// when it receives this desktop.
Desktop::Desktop() : backends_(std::make_unique<DesktopBackends>(*this)) {
    lastInput_ = ns::now();
    // This process is running before anything else; it is not "launched".
    Application self;
    self.pid = ownPid_ = nextPid_++;
    self.name = "Quillane";
    self.bundleIdentifier = "com.quillane.Quillane";
    self.bundlePath = "/Applications/Quillane.app";
    self.policy = ActivationPolicy::Accessory;
    self.launchDate = ns::now();
    apps_.push_back(self);
    // A desktop starts with this program trusted, as a user who set it up.
    setAccessibilityTrusted(true);
    setScreenRecordingGranted(true);
}

Desktop::~Desktop() {
    // A program still running on this desktop would talk to nothing.
    if (ns::Application::exists() && &ns::Application::shared().backends().appKit == &backends_->appKit) {
        ns::log("The simulated desktop was destroyed under a running program");
        std::abort();
    }
}

// Creates a desktop on first use. A reference from here dangles after the next install, which
// destroys the desktop it refers to.
Desktop& Desktop::current() {
    auto& slot = currentSlot();
    if (!slot) install(std::make_unique<Desktop>());
    return *slot;
}

void Desktop::install(std::unique_ptr<Desktop> desktop) {
    auto& slot = currentSlot();
    slot = desktop ? std::move(desktop) : std::make_unique<Desktop>();
}

ns::Backends Desktop::backends() {
    // The desktop is the window server of the program's own windows itself
    // and what the capture framework captures from; its menu server serves
    // the status bar and menus, and its user answers the program's alerts,
    // panels and menus.
    return ns::Backends{backends_->accessibility, backends_->appKit, backends_->carbon, backends_->quartz, *this,
                        backends_->system,        backends_->network, *this,           *menuServer_,       *user_};
}

// ------------------------------------------------------------------ displays

DisplayID Desktop::addDisplay(const DisplaySpec& spec) {
    Display d;
    static_cast<DisplaySpec&>(d) = spec;
    auto taken = [&](DisplayID id) { return id == 0 || display(id) != nullptr; };
    if (taken(d.id)) {
        if (d.id != 0) ns::log("Display " + std::to_string(d.id) + " exists already; the new display gets another id");
        DisplayID next = 1;
        while (taken(next)) ++next;
        d.id = next;
    }
    if (d.uuid.empty()) d.uuid = uuidForDisplay(d);
    if (d.name.empty())
        d.name = d.builtIn ? "Built-in Display" : d.model != 0 ? "Display " + std::to_string(d.model) : "Display";
    d.unitNumber = d.unit.value_or(static_cast<std::uint32_t>(displays_.size()));
    const bool first = displays_.empty();
    if (first || d.main) {
        for (auto& other : displays_) other.main = false;
        d.main = true;
        if (d.frame.origin != ns::Point{})
            ns::log("Primary display " + std::to_string(d.id) + " does not start at (0, 0): global coordinates start at its top-left all the same");
        displays_.insert(displays_.begin(), d);
    } else {
        displays_.push_back(d);
    }
    if (first) pointer_ = {d.frame.midX(), d.frame.midY()};
    if (systemEvents_) systemEvents_->screenParametersChanged();
    return d.id;
}

bool Desktop::removeDisplay(DisplayID id) {
    auto it = std::find_if(displays_.begin(), displays_.end(), [&](const Display& d) { return d.id == id; });
    if (it == displays_.end()) return false;
    const bool wasMain = it->main;
    displays_.erase(it);
    if (wasMain && !displays_.empty()) {
        // Global coordinates count from the primary display's top left, so
        // the new primary comes to 0, 0 and everything else moves with it,
        // keeping its place on its own display.
        Display& primary = displays_.front();
        primary.main = true;
        const ns::Point shift{-primary.frame.minX(), -primary.frame.minY()};
        if (shift != ns::Point{}) {
            for (auto& d : displays_) d.frame = ns::offsetRect(d.frame, shift.x, shift.y);
            for (const WindowNumber number : windowNumbersInOrder()) {
                Window& w = windows_.at(number);
                w.frame = ns::offsetRect(w.frame, shift.x, shift.y);
                for (auto& change : w.pending)
                    if (change.position) change.position = ns::Point{change.position->x + shift.x, change.position->y + shift.y};
                noteProgramFrameChange(number);
            }
            pointer_ = {pointer_.x + shift.x, pointer_.y + shift.y};
        }
    }
    // Windows left on no display come back to the primary one, as the
    // window server brings them back.
    if (!displays_.empty()) {
        const ns::Rect home = globalVisibleFrame(displays_.front().id);
        for (const WindowNumber number : windowNumbersInOrder()) {
            Window& w = windows_.at(number);
            bool onSome = false;
            for (const auto& d : displays_) onSome = onSome || ns::rectsIntersect(d.frame, w.frame);
            if (!onSome) {
                w.frame.origin = home.origin;
                noteProgramFrameChange(number);
            }
        }
    }
    if (!displayAt(pointer_) && !displays_.empty())
        pointer_ = {displays_.front().frame.midX(), displays_.front().frame.midY()};
    if (systemEvents_) systemEvents_->screenParametersChanged();
    return true;
}

bool Desktop::setDisplayFrame(DisplayID id, const ns::Rect& globalFrame) {
    for (auto& d : displays_) {
        if (d.id != id) continue;
        d.frame = globalFrame;
        if (systemEvents_) systemEvents_->screenParametersChanged();
        return true;
    }
    return false;
}

// The pointer leads into the display vector, so adding or removing a display invalidates it.
const Display* Desktop::display(DisplayID id) const {
    for (const auto& d : displays_)
        if (d.id == id) return &d;
    return nullptr;
}

std::vector<const Display*> Desktop::displays() const {
    std::vector<const Display*> out;
    for (const auto& d : displays_) out.push_back(&d);
    return out;
}

const Display* Desktop::primaryDisplay() const { return displays_.empty() ? nullptr : &displays_.front(); }

void Desktop::setDock(std::optional<DockSpec> dock) { dock_ = std::move(dock); }

std::optional<DisplayID> Desktop::dockDisplay() const {
    if (!dock_ || displays_.empty()) return std::nullopt;
    // The Dock's own setting is not changed by the fallback to the primary display, so the Dock
    // returns once a display with that id exists again.
    if (display(dock_->display)) return dock_->display;
    return displays_.front().id;
}

std::optional<ns::Rect> Desktop::dockFrame() const {
    auto id = dockDisplay();
    if (!id) return std::nullopt;
    const ns::Rect g = display(*id)->frame;
    const double t = dock_->autoHide ? kHiddenDockStrip : dock_->size;
    const double mb = menuBarHeight(*id);
    switch (dock_->side) {
    // For a 1440 by 900 display at the origin and a size of 70, the bottom Dock starts at y 830.
    // At the side, with a menu bar of 24, it starts at y 24 and is 876 high.
    case DockSide::Bottom: return ns::Rect(g.minX(), g.maxY() - t, g.width(), t);
    case DockSide::Left: return ns::Rect(g.minX(), g.minY() + mb, t, g.height() - mb);
    case DockSide::Right: return ns::Rect(g.maxX() - t, g.minY() + mb, t, g.height() - mb);
    }
    return std::nullopt;
}

// Ignores whether the menu bar is visible, unlike the per-display height below.
double Desktop::mainMenuBarHeight() const {
    if (mainMenuBarHeight_) return *mainMenuBarHeight_;
    const Display* p = primaryDisplay();
    return p ? p->menuBarHeight.value_or(kDefaultMenuBarHeight) : kDefaultMenuBarHeight;
}

double Desktop::menuBarHeight(DisplayID id) const {
    const Display* d = display(id);
    if (!d || !menuBarVisible_) return 0;
    if (!separateSpaces_ && !d->main) return 0;
    return d->menuBarHeight.value_or(kDefaultMenuBarHeight);
}

// ------------------------------------------------------------------ geometry

double Desktop::primaryHeight() const {
    const Display* p = primaryDisplay();
    return p ? p->frame.height() : 0;
}

// The flip is its own inverse: with a primary height of 900, y 100 becomes 800, and 800 becomes
// 100 again.
ns::Point Desktop::screenFromGlobal(ns::Point p) const { return {p.x, primaryHeight() - p.y}; }
ns::Point Desktop::globalFromScreen(ns::Point p) const { return {p.x, primaryHeight() - p.y}; }

// A rectangle's origin changes corner too, so its height enters the flip: at primary height 900, y
// 100 with height 200 becomes y 600, and the same formula turns 600 back into 100.
ns::Rect Desktop::screenFromGlobal(const ns::Rect& r) const {
    return ns::Rect(r.minX(), primaryHeight() - (r.minY() + r.height()), r.width(), r.height());
}

ns::Rect Desktop::globalFromScreen(const ns::Rect& r) const { return screenFromGlobal(r); }

ns::Rect Desktop::screenFrame(DisplayID id) const {
    const Display* d = display(id);
    return d ? screenFromGlobal(d->frame) : ns::Rect{};
}

ns::Rect Desktop::globalVisibleFrame(DisplayID id) const {
    const Display* d = display(id);
    if (!d) return {};
    ns::Rect r = d->frame;
    const double mb = menuBarHeight(id);
    r.origin.y += mb;
    r.size.height -= mb;
    // Without a Dock the left side is empty and equals no id, so the Dock's settings are read only
    // when there is one.
    if (dockDisplay() == id) {
        const double t = dock_->autoHide ? kHiddenDockStrip : dock_->size;
        switch (dock_->side) {
        case DockSide::Bottom: r.size.height -= t; break;
        case DockSide::Left:
            r.origin.x += t;
            r.size.width -= t;
            break;
        case DockSide::Right: r.size.width -= t; break;
        }
    }
    // A menu bar and Dock larger than the display would otherwise give a negative size.
    r.size.width = std::max(0.0, r.size.width);
    r.size.height = std::max(0.0, r.size.height);
    return r;
}

ns::Rect Desktop::visibleFrame(DisplayID id) const {
    return display(id) ? screenFromGlobal(globalVisibleFrame(id)) : ns::Rect{};
}

std::optional<DisplayID> Desktop::displayAt(ns::Point global) const {
    // Where displays overlap, the first in screen order wins, so the primary comes before the
    // others.
    for (const auto& d : displays_)
        if (ns::pointInRect(global, d.frame)) return d.id;
    return std::nullopt;
}

std::optional<DisplayID> Desktop::displayOfRect(const ns::Rect& global) const {
    std::optional<DisplayID> best;
    double bestArea = 0;
    for (const auto& d : displays_) {
        const ns::Rect i = ns::intersection(d.frame, global);
        const double area = i.width() * i.height();
        // The strict comparison gives a tie to the earlier display and leaves the result empty
        // when nothing overlaps, in which case the rectangle's centre decides.
        if (area > bestArea) {
            bestArea = area;
            best = d.id;
        }
    }
    return best ? best : displayAt({global.midX(), global.midY()});
}

// ------------------------------------------------------------------- messaging

bool Desktop::answerRequest(Pid pid, double timeout) {
    const Application* app = application(pid);
    if (!app) return false;
    const double delay = app->answerDelay;
    if (delay <= 0) return true;
    // A time-out of 0 or less means the default of 6 seconds. An application with a delay of 8
    // then uses up 6 seconds and fails; with a delay of 2 it answers after 2, and a delay equal to
    // the limit still counts as answered.
    const double limit = timeout > 0 ? timeout : kDefaultMessagingTimeout;
    if (delay <= limit) {
        ns::advanceClock(delay);
        return true;
    }
    ns::advanceClock(limit);
    return false;
}

// ---------------------------------------------------------------------- trace

// A long run (a drag held for minutes, a benchmark) would otherwise grow the
// trace without end; the oldest half goes once it is full, so what a test
// reads back after clearing it stays whole.
void Desktop::addTrace(std::string entry) {
    if (trace_.size() >= kTraceLimit) trace_.erase(trace_.begin(), trace_.begin() + kTraceLimit / 2);
    trace_.push_back(std::move(entry));
}

std::vector<std::string> Desktop::trace(std::string_view prefix) const {
    std::vector<std::string> out;
    // An entry shorter than the prefix is compared whole and does not match; an empty prefix
    // matches every entry.
    for (const auto& e : trace_)
        if (std::string_view(e).substr(0, prefix.size()) == prefix) out.push_back(e);
    return out;
}

std::string Desktop::traceText() const {
    std::string out;
    for (const auto& e : trace_) {
        out += e;
        out += '\n';
    }
    return out;
}

} // namespace sim
