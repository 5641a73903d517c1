// Input: the pointer, mouse buttons, modifier keys and keys; delivery to the
// listeners (event taps) and then to the desktop, where a press in a title
// bar drags the window, a press on its edge or corner resizes it, a
// double-click on the title bar does what the system's setting says, and a
// click on a title-bar button presses it.

#include "platform/sim/Desktop.h"

#include "platform/sim/WindowParts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace sim {

namespace {

// Two presses closer than this (in both directions) may make a double-click.
constexpr double kClickSlop = 4;

// The band along a resizable window's frame where a press resizes it.
constexpr double kResizeMargin = 4;
// Each edge has its own bit so that a corner can be held as a sum: 1 + 4 = 5 is the top left, 2 +
// 8 = 10 the bottom right. Zero means no edge, and the callers test for that.
constexpr unsigned kEdgeLeft = 1;
constexpr unsigned kEdgeRight = 2;
constexpr unsigned kEdgeTop = 4;
constexpr unsigned kEdgeBottom = 8;

// Gives the edges a press at p would take hold of, or 0. Both the cursor and the press in
// serverHandle ask here, so the resize cursor shows just where a press would resize.
unsigned resizeEdgesAt(const Window& w, ns::Point p) {
    if (!w.resizable || w.fullScreen || w.minimized) return 0;
    const ns::Rect& f = w.frame;
    if (!ns::pointInRect(p, f)) return 0;
    unsigned edges = 0;
    // For a frame from x = 100 to 500, x below 104 is the left edge and x from 496 on the right.
    // In a window narrower than two margins both could match; the left wins, so opposite edges are
    // never set together. Top and bottom work the same way, with y growing downwards.
    if (p.x < f.minX() + kResizeMargin) edges |= kEdgeLeft;
    else if (p.x >= f.maxX() - kResizeMargin) edges |= kEdgeRight;
    if (p.y < f.minY() + kResizeMargin) edges |= kEdgeTop;
    else if (p.y >= f.maxY() - kResizeMargin) edges |= kEdgeBottom;
    return edges;
}

// The system's resize cursors: since version 13 one per direction, before
// that one image for all.
CursorSpec resizeCursor(unsigned edges, int osMajor) {
    const bool horizontal = edges & (kEdgeLeft | kEdgeRight);
    const bool vertical = edges & (kEdgeTop | kEdgeBottom);
    // The older image ignores the direction. Past this line edges must not be 0, since whatever
    // isn't horizontal is taken as up and down.
    if (osMajor < 13) return {"resize", {9, 9}, {20, 20}};
    if (horizontal && vertical) return {"resizeDiagonal", {12, 12}, {24, 24}};
    if (horizontal) return {"resizeLeftRight", {12, 9}, {24, 18}};
    return {"resizeUpDown", {9, 12}, {18, 24}};
}

struct ModifierKey {
    EventFlags flag;
    int keyCode;
};

// The order of this table is the order in which holdModifiers and releaseModifiers send their
// events when several keys change in one call.
constexpr ModifierKey kModifierKeys[] = {
    {kFlagShift, kKeyCodeShift},     {kFlagControl, kKeyCodeControl}, {kFlagOption, kKeyCodeOption},
    {kFlagCommand, kKeyCodeCommand}, {kFlagFunction, kKeyCodeFunction}, {kFlagCapsLock, 57},
};

EventType downType(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return EventType::LeftMouseDown;
    case MouseButton::Right: return EventType::RightMouseDown;
    case MouseButton::Other: return EventType::OtherMouseDown;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new button is left out.
    return EventType::Null;
}

EventType upType(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return EventType::LeftMouseUp;
    case MouseButton::Right: return EventType::RightMouseUp;
    case MouseButton::Other: return EventType::OtherMouseUp;
    }
    return EventType::Null;
}

std::uint32_t buttonBit(MouseButton b) { return 1u << static_cast<int>(b); }

// postEvent uses this to decide whether the event's location moves the pointer. Key and modifier
// events must stay out, or posting one would make the pointer jump.
bool isMouseEvent(EventType t) {
    switch (t) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp:
    case EventType::OtherMouseDragged:
    case EventType::ScrollWheel: return true;
    default: return false;
    }
}

} // namespace

// Takes a snapshot of pointer, modifiers and time. Callers change that state first, so that the
// event shows the state after the change.
InputEvent Desktop::makeEvent(EventType type) const {
    InputEvent e;
    e.type = type;
    e.location = pointer_;
    e.flags = flags_;
    e.timestamp = clock_.now();
    return e;
}

// The pointer cannot leave the displays: a point beyond them stops at the
// nearest edge of the nearest display, as a real pointer does.
ns::Point Desktop::confinedToDisplays(ns::Point global) const {
    // With no displays there is nothing to confine to, and the point is returned as it came.
    if (displays_.empty() || displayAt(global)) return global;
    ns::Point best = global;
    double bestDistance = -1;
    for (const Display& d : displays_) {
        const ns::Rect& f = d.frame;
        // The last point inside lies one short of the far edge: on a display from x = 0 to 1440, x
        // = 2000 becomes 1439. The inner max keeps the upper bound from falling below the lower
        // one on a display less than one point wide, which std::clamp does not allow.
        ns::Point p{std::clamp(global.x, f.minX(), std::max(f.minX(), f.maxX() - 1)),
                    std::clamp(global.y, f.minY(), std::max(f.minY(), f.maxY() - 1))};
        const double distance = std::hypot(p.x - global.x, p.y - global.y);
        // The negative start value lets the first display in. On a tie the earlier display stays.
        if (bestDistance < 0 || distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

void Desktop::moveMouse(ns::Point global) {
    pointer_ = confinedToDisplays(global);
    EventType type = EventType::MouseMoved;
    // With several buttons held, one event type must be chosen: left goes before right, right
    // before other.
    if (buttons_ & buttonBit(MouseButton::Left)) type = EventType::LeftMouseDragged;
    else if (buttons_ & buttonBit(MouseButton::Right)) type = EventType::RightMouseDragged;
    else if (buttons_ & buttonBit(MouseButton::Other)) type = EventType::OtherMouseDragged;
    InputEvent e = makeEvent(type);
    if (type != EventType::MouseMoved) {
        e.clickCount = clickCount_;
        // lastDownButton_ is set by mouseDown alone. A button pressed by a posted event can start
        // a drag while it is still negative, hence the 0.
        e.buttonNumber = lastDownButton_ < 0 ? 0 : lastDownButton_;
    }
    deliver(e);
}

void Desktop::mouseDown(MouseButton button) {
    // A button already down sends no second event, and the click count stays as it was.
    if (buttons_ & buttonBit(button)) return;
    buttons_ |= buttonBit(button);
    const ns::AbsoluteTime t = clock_.now();
    const int number = static_cast<int>(button);
    // Time and place are compared with the previous press, not with the first of the series. The
    // slop is per axis: a press 4 across and 4 down still counts, one 5 across does not.
    const bool again = number == lastDownButton_ && t - lastDownTime_ <= doubleClickInterval_ &&
                       std::abs(pointer_.x - lastDownPoint_.x) <= kClickSlop &&
                       std::abs(pointer_.y - lastDownPoint_.y) <= kClickSlop;
    // Presses at 10.0, 10.2 and 10.4 seconds, with an interval of 0.5, count 1, 2 and 3. Another
    // button or a late press starts again at 1.
    clickCount_ = again ? clickCount_ + 1 : 1;
    lastDownTime_ = t;
    lastDownPoint_ = pointer_;
    lastDownButton_ = number;
    InputEvent e = makeEvent(downType(button));
    e.clickCount = clickCount_;
    e.buttonNumber = number;
    deliver(e);
}

void Desktop::mouseUp(MouseButton button) {
    if (!(buttons_ & buttonBit(button))) return;
    buttons_ &= ~buttonBit(button);
    InputEvent e = makeEvent(upType(button));
    e.buttonNumber = static_cast<int>(button);
    // A release carries the count of its own press. If another button went down in between, that
    // count is gone and 1 is sent.
    e.clickCount = lastDownButton_ == e.buttonNumber ? clickCount_ : 1;
    deliver(e);
}

// One flags-changed event per key, as a keyboard sends them.
void Desktop::holdModifiers(EventFlags flags) {
    for (const ModifierKey& k : kModifierKeys) {
        // Keys already held are skipped: asking for Shift and Command while Shift is down sends
        // one event, for Command.
        if (!(flags & k.flag) || (flags_ & k.flag)) continue;
        // The flag changes before makeEvent, so each event carries the modifiers held so far,
        // including its own key.
        flags_ |= k.flag;
        InputEvent e = makeEvent(EventType::FlagsChanged);
        e.keyCode = k.keyCode;
        deliver(e);
    }
}

void Desktop::releaseModifiers(EventFlags flags) {
    for (const ModifierKey& k : kModifierKeys) {
        if (!(flags & k.flag) || !(flags_ & k.flag)) continue;
        flags_ &= ~k.flag;
        InputEvent e = makeEvent(EventType::FlagsChanged);
        e.keyCode = k.keyCode;
        deliver(e);
    }
}

void Desktop::keyDown(int keyCode) {
    InputEvent e = makeEvent(EventType::KeyDown);
    e.keyCode = keyCode;
    deliver(e);
}

void Desktop::keyUp(int keyCode) {
    InputEvent e = makeEvent(EventType::KeyUp);
    e.keyCode = keyCode;
    deliver(e);
}

// The desktop's state is brought into line before delivery, so a listener that asks for buttons,
// flags or pointer gets what the event says. The click count is the poster's own; the double-click
// record of mouseDown is left alone.
void Desktop::postEvent(InputEvent e) {
    e.postedByProgram = true;
    e.timestamp = clock_.now();
    if (isMouseEvent(e.type)) pointer_ = e.location;
    switch (e.type) {
    case EventType::LeftMouseDown: buttons_ |= buttonBit(MouseButton::Left); break;
    case EventType::LeftMouseUp: buttons_ &= ~buttonBit(MouseButton::Left); break;
    case EventType::RightMouseDown: buttons_ |= buttonBit(MouseButton::Right); break;
    case EventType::RightMouseUp: buttons_ &= ~buttonBit(MouseButton::Right); break;
    case EventType::OtherMouseDown: buttons_ |= buttonBit(MouseButton::Other); break;
    case EventType::OtherMouseUp: buttons_ &= ~buttonBit(MouseButton::Other); break;
    case EventType::FlagsChanged: flags_ = e.flags; break;
    default: break;
    }
    deliver(e);
}

// Only the position changes. The idle time keeps running, and the edge cursor is not looked at
// again until the next move.
void Desktop::warpPointer(ns::Point global) { pointer_ = confinedToDisplays(global); }

bool Desktop::isButtonDown(MouseButton button) const { return (buttons_ & buttonBit(button)) != 0; }

double Desktop::secondsSinceLastInput() const { return std::max(0.0, clock_.now() - lastInput_); }

std::optional<WindowNumber> Desktop::draggedWindow() const {
    // The window may have gone since the drag began, so its number is looked up before it is
    // reported.
    if (drag_ && window(drag_->window)) return drag_->window;
    return std::nullopt;
}

std::optional<WindowNumber> Desktop::resizedWindow() const {
    if (resize_ && window(resize_->window)) return resize_->window;
    return std::nullopt;
}

void Desktop::followPointerWithCursor() {
    unsigned edges = 0;
    if (const auto n = windowAt(pointer_))
        if (const Window* w = window(*n)) edges = resizeEdgesAt(*w, pointer_);
    if (edges) {
        cursor_ = resizeCursor(edges, std::atoi(osVersion_.c_str()));
        // The sizes are scaled from the fresh values of resizeCursor each time, so the scale
        // doesn't build up from move to move.
        cursor_.hotSpot = {cursor_.hotSpot.x * cursorScale_, cursor_.hotSpot.y * cursorScale_};
        cursor_.imageSize = {cursor_.imageSize.width * cursorScale_, cursor_.imageSize.height * cursorScale_};
        edgeCursorShown_ = true;
    } else if (edgeCursorShown_) {
        // Put back only if an edge cursor was shown. Otherwise each move would wipe out a cursor
        // set elsewhere.
        cursor_ = CursorSpec{};
        edgeCursorShown_ = false;
    }
}

// The edges pressed follow the pointer; the opposite ones stay where they
// were, and the application's size limits hold.
void Desktop::resizeFromEdges(const EdgeResize& r) {
    const Window* w = window(r.window);
    if (!w) {
        // serverHandle passes the value inside resize_ by reference, so r must not be read after
        // this reset.
        resize_.reset();
        return;
    }
    // The distance is taken from the start of the drag and applied to the start frame. Adding up
    // single steps would let the edge drift from the pointer once a size limit had stopped it.
    const double dx = pointer_.x - r.startPointer.x;
    const double dy = pointer_.y - r.startPointer.y;
    double left = r.startFrame.minX(), top = r.startFrame.minY();
    double right = r.startFrame.maxX(), bottom = r.startFrame.maxY();
    if (r.edges & kEdgeLeft) left += dx;
    if (r.edges & kEdgeRight) right += dx;
    if (r.edges & kEdgeTop) top += dy;
    if (r.edges & kEdgeBottom) bottom += dy;
    ns::Rect f = constrainedFrame(*w, ns::Rect(left, top, std::max(1.0, right - left), std::max(1.0, bottom - top)));
    // The limits may have changed the size, so the origin is set again from the edge that must
    // stay. With a frame from 100 to 500, the left edge pulled to 450 and a least width of 200,
    // the origin becomes 500 - 200 = 300.
    if (r.edges & kEdgeLeft) f.origin.x = r.startFrame.maxX() - f.width();
    if (r.edges & kEdgeTop) f.origin.y = r.startFrame.maxY() - f.height();
    setWindowFrame(r.window, f);
}

ListenerToken Desktop::addInputListener(InputListener listener) {
    // The last member is a shared flag. Copies of the listener made during a delivery point to the
    // same one, so a removal reaches them too.
    Listener l{nextListener_++, std::move(listener), {}, std::make_shared<bool>(true)};
    listeners_.push_back(l);
    return {l.id};
}

ListenerToken Desktop::addInputFilter(InputFilter filter, bool atHead) {
    Listener l{nextListener_++, {}, std::move(filter), std::make_shared<bool>(true)};
    if (atHead) listeners_.insert(listeners_.begin(), l);
    else listeners_.push_back(l);
    return {l.id};
}

void Desktop::removeInputListener(ListenerToken token) {
    // The flag is cleared before the erase, because a delivery under way works on its own copy of
    // the list and would otherwise still call this listener.
    for (auto& l : listeners_)
        if (l.id == token.id) *l.alive = false;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == token.id; }),
                     listeners_.end());
}

void Desktop::addHotKeyFilter(InputFilter filter) { hotKeyFilters_.push_back(std::move(filter)); }

void Desktop::disableEventTapsByUserInput() {
    InputEvent notice = makeEvent(EventType::TapDisabledByUserInput);
    // Sent straight to the filters, not through deliver: the notice doesn't count as input, hot
    // keys and plain listeners don't get it, and what a filter returns is ignored.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
        if (*l.alive && l.filter) l.filter(notice);
}

void Desktop::deliver(InputEvent event) {
    // Idle time and event number change even for an event that is then swallowed. So have pointer,
    // buttons and flags, which the callers set before delivery.
    lastInput_ = clock_.now();
    event.eventNumber = ++eventsDelivered_;
    const std::vector<InputFilter> hotKeys = hotKeyFilters_;
    for (const InputFilter& f : hotKeys)
        if (!f(event)) return;
    // A listener may add or remove listeners while it runs.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now) {
        if (!*l.alive) continue;
        if (l.filter) {
            // A filter may alter the event for those after it; false ends the delivery, and the
            // desktop doesn't act on it.
            if (!l.filter(event)) return;
        } else if (l.listener) {
            l.listener(event);
        }
    }
    serverHandle(event);
}

void Desktop::serverHandle(const InputEvent& e) {
    // An open menu takes every event; a status item its clicks.
    if (menuServer_->handleInput(e)) return;
    if (routeToProgram(e)) return;
    switch (e.type) {
    case EventType::LeftMouseDown: {
        // A new press ends whatever gesture was left over, for instance when a filter swallowed
        // the release.
        drag_.reset();
        resize_.reset();
        press_.reset();
        const std::optional<WindowNumber> n = windowAt(pointer_);
        if (!n) return;
        // The program decides itself whether a click makes its window key.
        if (keyWindow() != n && !isProgramWindow(*n)) focusWindow(*n);
        // Looked up after focusWindow, so that no pointer to a window is held across that call.
        const Window* w = window(*n);
        if (!w) return;
        // Edges are tested before parts, so the top few points of a resizable window's title bar
        // resize it rather than drag it.
        if (const unsigned edges = resizeEdgesAt(*w, pointer_)) {
            resize_ = EdgeResize{*n, edges, w->frame, pointer_};
            return;
        }
        const std::optional<PartRef> part = partAt(*w, pointer_);
        if (!part) return;
        const bool inTitleBar = part->part == WindowPart::Window || part->part == WindowPart::Title;
        // Exactly 2: a third quick press counts 3 and goes on to the ordinary handling below, so
        // it doesn't zoom or minimize again.
        if (inTitleBar && e.clickCount == 2 && titleBarShown(*w) &&
            titleBarDoubleClick_ != TitleBarDoubleClick::None) {
            if (titleBarDoubleClick_ == TitleBarDoubleClick::Zoom) zoomWindow(*n);
            else setMinimized(*n, true);
            return;
        }
        switch (part->part) {
        case WindowPart::CloseButton:
        case WindowPart::MinimizeButton:
        // A button only arms here; it acts on release.
        case WindowPart::GreenButton: press_ = ButtonPress{*n, static_cast<int>(part->part)}; break;
        case WindowPart::Window:
        case WindowPart::Title:
            // A press at (130, 60) in a window at (100, 50) keeps the offset (30, 10). With the
            // pointer later at (230, 160) the window goes to (200, 150).
            if (w->movable) drag_ = TitleBarDrag{*n, {pointer_.x - w->frame.minX(), pointer_.y - w->frame.minY()}};
            break;
        default: break;
        }
        return;
    }
    case EventType::MouseMoved: followPointerWithCursor(); return;
    case EventType::LeftMouseDragged: {
        if (resize_) {
            resizeFromEdges(*resize_);
            return;
        }
        if (!drag_) return;
        const Window* w = window(drag_->window);
        if (!w) {
            drag_.reset();
            return;
        }
        ns::Point origin{pointer_.x - drag_->grabOffset.x, pointer_.y - drag_->grabOffset.y};
        // The window server keeps a title bar from going under the menu bar.
        if (auto d = displayAt(pointer_)) origin.y = std::max(origin.y, display(*d)->frame.minY() + menuBarHeight(*d));
        setWindowFrame(drag_->window, ns::Rect(origin, w->frame.size));
        return;
    }
    case EventType::LeftMouseUp: {
        drag_.reset();
        resize_.reset();
        if (!press_) return;
        // Copied before the reset, since the handling below still needs the window and the part.
        const ButtonPress press = *press_;
        press_.reset();
        const Window* w = window(press.window);
        if (!w) return;
        const std::optional<PartRef> part = partAt(*w, pointer_);
        // Sliding off the button before letting go cancels the press.
        if (!part || static_cast<int>(part->part) != press.part) return;
        switch (part->part) {
        case WindowPart::CloseButton:
            pressCloseButton(press.window);
            break;
        case WindowPart::MinimizeButton: setMinimized(press.window, true); break;
        case WindowPart::GreenButton:
            if (w->fullScreenButton) setFullScreen(press.window, !w->fullScreen);
            else zoomWindow(press.window);
            break;
        default: break;
        }
        return;
    }
    default: return;
    }
}

} // namespace sim
