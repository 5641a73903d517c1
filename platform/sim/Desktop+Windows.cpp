// Windows: opening and closing, order and focus, and how an application
// answers requests to move or resize one of its windows.

#include "platform/sim/Desktop.h"

#include "platform/appkit/WindowServerBackend.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>

namespace sim {

namespace {

// Holds the window records in windows_ and their order, front to back and highest layer first, in
// order_; the two must change together, since numbers from order_ are looked up with at(), which
// throws for a missing one. A request to move or resize is applied at once or waits in the
// window's pending list. Nothing runs when it falls due: window() applies due changes for one
// window and settle() for all that have some, so code reading frames straight from windows_ must
// settle first. Focus is remembered for each process in focused_, and the key window is derived
// from it and the frontmost application.
constexpr double kEps = 1e-9;

// One dimension of a size request: whole cells first (rounded down, as a
// terminal drops the partial cell), then the minimum (rounded up to a cell),
// then the maximum.
// No minimum is 0 and no maximum is infinity, so the limits need no optional.
constexpr double kNoMaximum = std::numeric_limits<double>::infinity();

double constrainLength(double v, double base, double step, double min, double max) {
    v = std::max(0.0, v);
    // With base 4 and step 7, a length of 100 holds 13 whole steps and becomes 95. kEps keeps a
    // quotient that rounding left just under a whole number from losing a cell.
    if (step > 0) v = base + std::max(0.0, std::floor((v - base) / step + kEps)) * step;
    // With base 4, step 7 and minimum 50, a smaller length becomes 53, the first cell boundary not
    // under the minimum.
    if (v < min) v = step > 0 ? base + std::ceil((min - base) / step - kEps) * step : min;
    // Applied last, so the maximum wins over a larger minimum. With base 4, step 7 and maximum 62
    // the result is 60. An infinite maximum never gets here, which keeps infinity out of the
    // arithmetic.
    if (v > max) v = step > 0 ? base + std::floor((max - base) / step + kEps) * step : max;
    return v;
}

} // namespace

// Returns 0, and adds nothing, when the owner is not a known application. The new window is
// neither focused nor raised.
WindowNumber Desktop::addWindow(Pid owner, const WindowSpec& spec) {
    if (!application(owner)) {
        ns::log("No running application " + std::to_string(owner) + " to open the window \"" + spec.title + "\"");
        return 0;
    }
    Window w;
    // Copies the WindowSpec part alone; the members that Window adds keep their initial values.
    static_cast<WindowSpec&>(w) = spec;
    const WindowNumber number = nextWindow_++;
    w.number = number;
    w.owner = owner;
    if (w.sizeStep && !w.sizeBase) {
        auto rem = [](double v, double step) { return step > 0 ? std::fmod(v, step) : 0.0; };
        // The base is what whole cells leave over, so the opening size already fits the grid: a
        // width of 500 with step 7 gives base 3, and 3 + 71 * 7 is 500. With a base of 0, the next
        // resize to the same width would give 497.
        w.sizeBase = ns::Size{rem(w.frame.width(), w.sizeStep->width), rem(w.frame.height(), w.sizeStep->height)};
    }
    if (w.fullScreen) {
        // Kept for setFullScreen, which returns the window to this frame.
        w.frameBeforeFullScreen = w.frame;
        if (auto d = displayOfRect(w.frame)) w.frame = display(*d)->frame;
    }
    // The order runs from the highest layer down, so the first window of a
    // lower layer is found by halving rather than by a walk over them all.
    auto pos = std::partition_point(order_.begin(), order_.end(),
                                    [&](WindowNumber n) { return windows_.at(n).layer >= w.layer; });
    // The search passes windows of the same layer too, so a new window goes behind them: with
    // layers 3, 0, 0, one of layer 0 lands at the end. Halving works only while order_ stays
    // sorted by layer.
    order_.insert(pos, w.number);
    ++orderGeneration_;
    windows_.emplace(number, std::move(w));
    return number;
}

void Desktop::settle() const {
    if (unsettled_.empty()) return;
    // Applying a change may request another; walk what was due at the start.
    const std::vector<WindowNumber> numbers(unsettled_.begin(), unsettled_.end());
    for (const WindowNumber n : numbers) {
        auto it = windows_.find(n);
        // closeWindow does not touch unsettled_, so the number of a window closed with changes
        // still waiting is dropped here.
        if (it == windows_.end()) unsettled_.erase(n);
        else applyPending(it->second);
    }
}

void Desktop::applyPending(Window& w) const {
    if (w.pending.empty()) return;
    const ns::AbsoluteTime t = clock_.now();
    // The list is sorted by due time, so the walk can stop at the first change still in the
    // future.
    while (!w.pending.empty() && w.pending.front().due <= t) {
        const PendingChange c = w.pending.front();
        // Removed before it is applied: applyFrame may call the client, and if that looks the
        // window up again, this change must not be applied twice.
        w.pending.erase(w.pending.begin());
        // Starts from the frame as it is now, so a delayed move keeps a size that was changed
        // after the move was requested.
        ns::Rect f = w.frame;
        if (c.position) f.origin = *c.position;
        if (c.size) f.size = *c.size;
        applyFrame(w, f);
    }
    if (w.pending.empty()) unsettled_.erase(w.number);
}

void Desktop::applyFrame(Window& w, ns::Rect frame) const {
    const ns::Rect old = w.frame;
    w.frame = constrainedFrame(w, frame);
    // A frame that the limits turn back into the old one is not reported.
    if (w.frame != old) noteProgramFrameChange(w.number);
}

// Missing limits become neutral values: step 0 means no rounding, minimum 0 and maximum infinity
// mean no bounds. Fitting to the screen comes last, on a size already within the limits.
ns::Rect Desktop::constrainedFrame(const Window& w, ns::Rect proposed) const {
    const ns::Size step = w.sizeStep.value_or(ns::Size{});
    const ns::Size base = w.sizeBase.value_or(ns::Size{});
    const ns::Size min = w.minSize.value_or(ns::Size{});
    const ns::Size max = w.maxSize.value_or(ns::Size{kNoMaximum, kNoMaximum});
    proposed.size.width = constrainLength(proposed.size.width, base.width, step.width, min.width, max.width);
    proposed.size.height = constrainLength(proposed.size.height, base.height, step.height, min.height, max.height);
    return w.clampToScreen ? fitToScreen(w, proposed) : proposed;
}

// No larger than the visible frame of the display it is mostly on (its
// minimum size still wins), and moved inside it.
ns::Rect Desktop::fitToScreen(const Window& w, ns::Rect f) const {
    std::optional<DisplayID> d = displayOfRect(f);
    // A frame that touches no display is fitted to the primary one.
    if (!d && primaryDisplay()) d = primaryDisplay()->id;
    if (!d) return f;
    const ns::Rect vf = globalVisibleFrame(*d);
    if (vf.isEmpty()) return f;
    const ns::Size step = w.sizeStep.value_or(ns::Size{});
    const ns::Size base = w.sizeBase.value_or(ns::Size{});
    const ns::Size min = w.minSize.value_or(ns::Size{});
    // Shrinking can break the cell grid or the minimum, so both are applied again; the maximum
    // already was. With 1000 visible, a requested 1200 and a minimum of 1100, the width ends at
    // 1100.
    f.size.width = constrainLength(std::min(f.width(), vf.width()), base.width, step.width, min.width, kNoMaximum);
    f.size.height = constrainLength(std::min(f.height(), vf.height()), base.height, step.height, min.height, kNoMaximum);
    // The outer maximum makes the left and top edges win when the window is too large. For a width
    // of 1100 in 0 to 1000, the inner part gives at most -100 and the result is 0.
    f.origin.x = std::max(vf.minX(), std::min(f.minX(), vf.maxX() - f.width()));
    f.origin.y = std::max(vf.minY(), std::min(f.minY(), vf.maxY() - f.height()));
    return f;
}

void Desktop::requestPosition(WindowNumber number, ns::Point p, double delay) {
    Window* w = window(number);
    // A refused request leaves no trace for the caller: nothing is returned or queued.
    if (!w || w->ignoresRequests || !w->movable || w->fullScreen || w->minimized) return;
    const Application* app = application(w->owner);
    const double animation = app && app->enhancedUserInterface ? kEnhancedInterfaceLatency : 0;
    // The two latencies do not add up; the larger one counts, on top of the delay. A delay of 0.1
    // and a window latency of 0.3, if that is the larger, make 0.4. A negative delay counts as
    // none.
    const double latency = std::max(0.0, delay) + std::max(w->latency, animation);
    if (latency <= 0) {
        applyFrame(*w, ns::Rect(p, w->frame.size));
        return;
    }
    PendingChange c{clock_.now() + latency, p, std::nullopt};
    // Goes behind changes due at the same moment, so that of two such requests the later one is
    // applied last and prevails.
    auto at = std::find_if(w->pending.begin(), w->pending.end(), [&](const PendingChange& e) { return e.due > c.due; });
    w->pending.insert(at, c);
    unsettled_.insert(number);
}

void Desktop::requestSize(WindowNumber number, ns::Size s, double delay) {
    Window* w = window(number);
    if (!w || w->ignoresRequests || !w->resizable || w->fullScreen || w->minimized) return;
    const Application* app = application(w->owner);
    const double animation = app && app->enhancedUserInterface ? kEnhancedInterfaceLatency : 0;
    const double latency = std::max(0.0, delay) + std::max(w->latency, animation);
    if (latency <= 0) {
        // The origin is kept here, but a window with clampToScreen may still be moved to fit its
        // new size. Limits are applied when the change takes effect, not when it is requested.
        applyFrame(*w, ns::Rect(w->frame.origin, s));
        return;
    }
    PendingChange c{clock_.now() + latency, std::nullopt, s};
    auto at = std::find_if(w->pending.begin(), w->pending.end(), [&](const PendingChange& e) { return e.due > c.due; });
    w->pending.insert(at, c);
    unsettled_.insert(number);
}

// Even this const lookup may change the window's frame and notify the client, as it applies what
// is due.
const Window* Desktop::window(WindowNumber number) const {
    auto it = windows_.find(number);
    if (it == windows_.end()) return nullptr;
    applyPending(it->second);
    return &it->second;
}

// as_const selects the const overload; without it this method would call itself.
Window* Desktop::window(WindowNumber number) { return const_cast<Window*>(std::as_const(*this).window(number)); }

std::vector<WindowNumber> Desktop::windowOrder() const { return {order_.begin(), order_.end()}; }

// Front to back, hidden and minimized windows included.
std::vector<WindowNumber> Desktop::windowsOf(Pid pid) const {
    std::vector<WindowNumber> out;
    for (WindowNumber n : order_)
        if (windows_.at(n).owner == pid) out.push_back(n);
    return out;
}

std::vector<WindowSummary> Desktop::windowsFrontToBack(bool onScreenOnly) const {
    // The frames below are read from windows_ directly, so due changes must be applied first.
    settle();
    const std::optional<WindowNumber> key = keyWindow();
    std::vector<WindowSummary> out;
    out.reserve(order_.size());
    for (WindowNumber n : order_) {
        const Window& w = windows_.at(n);
        const bool on = isOnScreen(w);
        if (onScreenOnly && !on) continue;
        const Application* app = application(w.owner);
        out.push_back({n, w.owner, app ? app->name : std::string(), w.title, w.frame, w.layer, on, w.minimized,
                       key == n});
    }
    return out;
}

// Sorted by number, which is also the order of creation, so callers such as removeDisplay treat
// windows in a fixed order whatever the order of the map.
std::vector<WindowNumber> Desktop::windowNumbersInOrder() const {
    std::vector<WindowNumber> out;
    out.reserve(windows_.size());
    for (const auto& entry : windows_) out.push_back(entry.first);
    std::sort(out.begin(), out.end());
    return out;
}

// The title must match exactly. Among windows that share it, the frontmost wins, even if it is not
// on screen.
std::optional<WindowNumber> Desktop::findWindow(std::string_view title) const {
    for (WindowNumber n : order_)
        if (windows_.at(n).title == title) return n;
    return std::nullopt;
}

bool Desktop::isOnScreen(WindowNumber number) const {
    auto it = windows_.find(number);
    return it != windows_.end() && isOnScreen(it->second);
}

// Judges by flags, not by geometry: a window placed outside all displays still counts as on
// screen.
bool Desktop::isOnScreen(const Window& w) const {
    const Application* app = application(w.owner);
    return w.visible && !w.minimized && app && !app->hidden;
}

// Raises the window within its layer; those of higher layers stay in front of it. An unknown
// number changes nothing.
void Desktop::bringToFront(WindowNumber number) {
    auto it = std::find(order_.begin(), order_.end(), number);
    if (it == order_.end()) return;
    order_.erase(it);
    ++orderGeneration_;
    const int layer = windows_.at(number).layer;
    auto pos = std::find_if(order_.begin(), order_.end(), [&](WindowNumber n) { return windows_.at(n).layer <= layer; });
    order_.insert(pos, number);
    ++orderGeneration_;
    // Sheets, drawers and the program's child windows stay just in front of
    // their window (a child of another level keeps its level's place).
    std::vector<WindowNumber> attached;
    for (WindowNumber n : order_)
        if (windows_.at(n).parent == number && windows_.at(n).layer == layer) attached.push_back(n);
    // Each goes directly before the window in turn, which keeps their own order: W, A, B becomes
    // A, W, B and then A, B, W. Positions are searched anew each time because erasing and
    // inserting invalidate iterators.
    for (WindowNumber n : attached) {
        order_.erase(std::find(order_.begin(), order_.end(), n));
        ++orderGeneration_;
        order_.insert(std::find(order_.begin(), order_.end(), number), n);
        ++orderGeneration_;
    }
}

bool Desktop::focusWindow(std::string_view title) {
    auto n = findWindow(title);
    return n && focusWindow(*n);
}

bool Desktop::focusWindow(WindowNumber number) {
    Window* w = window(number);
    if (!w) return false;
    const Pid owner = w->owner;
    // Restored first, since focusedWindow does not accept a minimized window.
    if (w->minimized) setMinimized(number, false);
    focused_[owner] = number;
    bringToFront(number);
    return activate(owner, false);
}

// Unlike focusWindow, this neither activates the application nor restores a minimized window,
// which is raised in the order but not given focus.
bool Desktop::raiseWindow(WindowNumber number) {
    Window* w = window(number);
    if (!w) return false;
    bringToFront(number);
    if (!w->minimized) focused_[w->owner] = number;
    return true;
}

bool Desktop::closeWindow(WindowNumber number) {
    auto it = windows_.find(number);
    if (it == windows_.end()) return false;
    // Gathered before closing, since each nested call erases from windows_ and would upset a loop
    // over it. Sorting makes the closing order independent of the map.
    std::vector<WindowNumber> attached;
    for (const auto& [n, w] : windows_)
        if (w.parent == number) attached.push_back(n);
    std::sort(attached.begin(), attached.end());
    for (WindowNumber n : attached) closeWindow(n);
    const Pid owner = it->second.owner;
    windows_.erase(number);
    order_.erase(std::remove(order_.begin(), order_.end(), number), order_.end());
    ++orderGeneration_;
    auto f = focused_.find(owner);
    if (f != focused_.end() && f->second == number) focused_.erase(f);
    // A drag or press in progress refers to the window by number and must not outlive it.
    if (drag_ && drag_->window == number) drag_.reset();
    if (press_ && press_->window == number) press_.reset();
    if (programGrab_ == number) programGrab_ = 0;
    return true;
}

void Desktop::pressCloseButton(WindowNumber number) {
    if (!isProgramWindow(number)) {
        closeWindow(number);
        return;
    }
    // The program decides about its own window: it stays open until the client has it destroyed,
    // and without a client nothing happens.
    if (ns::WindowServerClient* client = ns::windowServerClient()) client->serverCloseRequested(number);
}

// Places the window exactly, whatever its size limits and whether or not it is movable; those are
// checked for requests. Changes still pending are kept and apply later on top of this frame.
bool Desktop::setWindowFrame(WindowNumber number, const ns::Rect& frame) {
    Window* w = window(number);
    if (!w) return false;
    const ns::Rect old = w->frame;
    w->frame = frame;
    if (frame != old) noteProgramFrameChange(number);
    return true;
}

bool Desktop::setWindowTitle(WindowNumber number, std::string title) {
    Window* w = window(number);
    if (!w) return false;
    w->title = std::move(title);
    return true;
}

bool Desktop::setMinimized(WindowNumber number, bool minimized) {
    Window* w = window(number);
    if (!w) return false;
    // Already in the wanted state counts as success, but the window is then not raised or focused.
    if (w->minimized == minimized) return true;
    w->minimized = minimized;
    if (minimized) {
        auto f = focused_.find(w->owner);
        // With its entry gone, focusedWindow falls back on the frontmost usable window of the
        // process.
        if (f != focused_.end() && f->second == number) focused_.erase(f);
        if (drag_ && drag_->window == number) drag_.reset();
    } else {
        bringToFront(number);
        focused_[w->owner] = number;
    }
    return true;
}

bool Desktop::setFullScreen(WindowNumber number, bool fullScreen) {
    Window* w = window(number);
    if (!w) return false;
    if (w->fullScreen == fullScreen) return true;
    if (fullScreen) {
        const std::optional<DisplayID> d = displayOfRect(w->frame);
        // Without a display to fill, the window stays as it was and the call fails.
        if (!d) return false;
        w->frameBeforeFullScreen = w->frame;
        w->frame = display(*d)->frame;
        w->fullScreen = true;
        bringToFront(number);
    } else {
        w->fullScreen = false;
        if (w->frameBeforeFullScreen) w->frame = *w->frameBeforeFullScreen;
        w->frameBeforeFullScreen.reset();
    }
    return true;
}

bool Desktop::zoomWindow(WindowNumber number) {
    Window* w = window(number);
    if (!w || w->fullScreen) return false;
    // A saved frame means the window is zoomed, so a second call returns it to that frame and
    // forgets it.
    if (w->frameBeforeZoom) {
        w->frame = *w->frameBeforeZoom;
        w->frameBeforeZoom.reset();
        return true;
    }
    const std::optional<DisplayID> d = displayOfRect(w->frame);
    if (!d) return false;
    w->frameBeforeZoom = w->frame;
    // Goes through the size limits, so a window with a maximum size or a cell step may end up
    // smaller than the visible frame.
    applyFrame(*w, globalVisibleFrame(*d));
    return true;
}

// The recorded window counts while it is visible, not minimized and accessible; otherwise the
// frontmost window of the process that meets this is returned, without being recorded.
std::optional<WindowNumber> Desktop::focusedWindow(Pid pid) const {
    if (!application(pid)) return std::nullopt;
    auto usable = [&](WindowNumber n) {
        auto it = windows_.find(n);
        if (it == windows_.end()) return false;
        const Window& w = it->second;
        return w.owner == pid && w.visible && !w.minimized && w.accessible;
    };
    auto f = focused_.find(pid);
    if (f != focused_.end() && usable(f->second)) return f->second;
    for (WindowNumber n : order_)
        if (usable(n)) return n;
    return std::nullopt;
}

std::optional<WindowNumber> Desktop::keyWindow() const {
    return frontmost_ ? focusedWindow(*frontmost_) : std::nullopt;
}

// Unlike windowAt, this does not look at alpha, so a fully transparent window is found too.
std::optional<ns::ServerWindowNumber> Desktop::topTrackingWindowAt(ns::Point global) const {
    settle();
    // The point test first: it rules out nearly every window, and the
    // on-screen test looks up the application.
    for (WindowNumber n : order_) {
        const Window& w = windows_.at(n);
        if (w.ignoresMouse || !ns::pointInRect(global, w.frame)) continue;
        if (isOnScreen(n)) return n;
    }
    return std::nullopt;
}

std::optional<WindowNumber> Desktop::windowAt(ns::Point global, WindowNumber below) const {
    settle();
    // With a nonzero number the search starts behind that window: in the order 9, 7, 5, below 7
    // leaves only 5. If the number is not in the order, nothing is found.
    bool searching = below == 0;
    for (WindowNumber n : order_) {
        if (!searching) {
            searching = n == below;
            continue;
        }
        const Window& w = windows_.at(n);
        // A fully transparent window lets the pointer through, as the
        // window server does.
        if (w.ignoresMouse || w.alpha <= 0 || !ns::pointInRect(global, w.frame)) continue;
        if (isOnScreen(n)) return n;
    }
    return std::nullopt;
}

} // namespace sim
