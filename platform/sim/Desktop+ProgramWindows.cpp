// This program's own windows: the window server backend. They are windows
// of the desktop owned by the program's process, ordered by level with the
// others; input meant for them goes to the program's client instead of the
// desktop's own handling.

#include "platform/sim/Desktop.h"

#include "platform/sim/Keyboard.h"
#include "platform/sim/WindowParts.h"

#include <algorithm>

namespace sim {

namespace {

// Keeps the program's windows in the same windows_ and order_ as those of other applications, told
// apart by the programWindow flag. Calls that change a window do nothing when the number is not
// one of the program's, while several queries answer for any window. A window is created hidden
// and appears once orderWindow puts it in. Input passes through routeToProgram, which picks the
// target window, remembers a pressed one in programGrab_ and hands the event to deliverToProgram.
// News in the other direction, such as a frame the desktop changed itself, reaches the client
// through noteProgramFrameChange and noteProgramActivation.
ns::ServerEventType serverType(EventType t) {
    switch (t) {
    case EventType::LeftMouseDown: return ns::ServerEventType::LeftMouseDown;
    case EventType::LeftMouseUp: return ns::ServerEventType::LeftMouseUp;
    case EventType::RightMouseDown: return ns::ServerEventType::RightMouseDown;
    case EventType::RightMouseUp: return ns::ServerEventType::RightMouseUp;
    case EventType::OtherMouseDown: return ns::ServerEventType::OtherMouseDown;
    case EventType::OtherMouseUp: return ns::ServerEventType::OtherMouseUp;
    case EventType::LeftMouseDragged: return ns::ServerEventType::LeftMouseDragged;
    case EventType::RightMouseDragged: return ns::ServerEventType::RightMouseDragged;
    case EventType::OtherMouseDragged: return ns::ServerEventType::OtherMouseDragged;
    case EventType::ScrollWheel: return ns::ServerEventType::ScrollWheel;
    case EventType::KeyDown: return ns::ServerEventType::KeyDown;
    case EventType::KeyUp: return ns::ServerEventType::KeyUp;
    case EventType::FlagsChanged: return ns::ServerEventType::FlagsChanged;
    default: return ns::ServerEventType::MouseMoved;
    }
}

bool isPress(EventType t) {
    return t == EventType::LeftMouseDown || t == EventType::RightMouseDown || t == EventType::OtherMouseDown;
}

bool isRelease(EventType t) {
    return t == EventType::LeftMouseUp || t == EventType::RightMouseUp || t == EventType::OtherMouseUp;
}

bool isDrag(EventType t) {
    return t == EventType::LeftMouseDragged || t == EventType::RightMouseDragged || t == EventType::OtherMouseDragged;
}

} // namespace

// Looks in windows_ directly instead of through window(), so the test does not itself apply
// pending frame changes. noteProgramFrameChange depends on that, being called while such changes
// are applied.
bool Desktop::isProgramWindow(WindowNumber number) const {
    auto it = windows_.find(number);
    return it != windows_.end() && it->second.programWindow;
}

double Desktop::titleBarHeight() const { return kTitleBarHeight; }

// Returns 0 when addWindow refuses because the program's own process is not among the
// applications. Otherwise the window has its place in order_ but stays hidden until orderWindow
// shows it.
ns::ServerWindowNumber Desktop::createWindow(const ns::ServerWindowAttributes& a) {
    WindowSpec spec;
    spec.title = a.title;
    spec.frame = a.frame;
    spec.layer = a.level;
    spec.alpha = a.alpha;
    spec.ignoresMouse = a.ignoresMouse;
    spec.hasTitleBar = a.hasTitleBar;
    spec.closeButton = a.closeButton;
    spec.minimizeButton = a.minimizeButton;
    spec.zoomButton = a.zoomButton;
    spec.fullScreenButton = false;
    spec.movable = a.movable;
    // Being resizable follows the zoom button: without one, requestSize turns down every request,
    // while setProgramWindowFrame can still change the size.
    spec.resizable = a.zoomButton;
    spec.accessible = a.accessible;
    spec.subrole = a.subrole;
    spec.visible = false;
    const WindowNumber n = addWindow(ownPid_, spec);
    // addWindow takes just a WindowSpec, so these are set on the stored record. Until
    // programWindow is set, the other calls here would ignore the number.
    if (Window* w = window(n)) {
        w->programWindow = true;
        w->hasShadow = a.hasShadow;
        w->opaque = a.opaque;
    }
    return n;
}

// closeWindow also closes the windows that have this one as parent and clears its focus, drag and
// press state.
void Desktop::destroyWindow(ns::ServerWindowNumber n) {
    if (!isProgramWindow(n)) return;
    if (programGrab_ == n) programGrab_ = 0;
    closeWindow(n);
}

bool Desktop::windowExists(ns::ServerWindowNumber n) const { return isProgramWindow(n); }

void Desktop::orderWindow(ns::ServerWindowNumber n, ns::WindowOrderingMode mode, ns::ServerWindowNumber relativeTo) {
    Window* w = window(n);
    if (!w || !w->programWindow) return;
    if (mode == ns::WindowOrderingMode::Out) {
        // Ordering out leaves the number in order_ and only clears the flag. Without the grab,
        // later drags and releases are no longer sent to the hidden window.
        w->visible = false;
        if (programGrab_ == n) programGrab_ = 0;
        return;
    }
    w->visible = true;
    // Taken out before the position is searched, because erasing would invalidate the iterators
    // found below. It also means a window ordered relative to itself is not found and goes to the
    // edge of its level.
    order_.erase(std::remove(order_.begin(), order_.end(), n), order_.end());
    ++orderGeneration_;
    const int layer = w->layer;
    auto layerOf = [&](WindowNumber m) { return windows_.at(m).layer; };
    // Relative to a window of the same level; any other window gives the
    // edge of the level.
    auto rel = std::find(order_.begin(), order_.end(), relativeTo);
    const bool useRelative = relativeTo != 0 && rel != order_.end() && layerOf(*rel) == layer;
    decltype(order_)::iterator at;
    if (useRelative) {
        // The front of order_ is the frontmost window, so above means before. With 5, 7, 9 on one
        // level, placing 3 above 7 gives 5, 3, 7, 9, and below 7 gives 5, 7, 3, 9.
        at = mode == ns::WindowOrderingMode::Above ? rel : rel + 1;
    } else if (mode == ns::WindowOrderingMode::Above) {
        // Stops at the first window that is not on a higher level. With levels 8, 3, 3, 0 and a
        // window of level 3, this gives index 1, and the search for the back of the level gives
        // index 3.
        at = std::find_if(order_.begin(), order_.end(), [&](WindowNumber m) { return layerOf(m) <= layer; });
    } else {
        at = std::find_if(order_.begin(), order_.end(), [&](WindowNumber m) { return layerOf(m) < layer; });
    }
    order_.insert(at, n);
    ++orderGeneration_;
    // A hidden window may have been placed under the menu bar, since the rule skips windows that
    // are not visible; it is enforced when the window appears.
    if (keepTitleBarBelowMenuBar(*w)) noteProgramFrameChange(n);
}

// Reads the visible flag alone: a minimized window, or one of a hidden application, still counts
// as ordered in, unlike in isOnScreen.
bool Desktop::isWindowOrderedIn(ns::ServerWindowNumber n) const {
    auto it = windows_.find(n);
    return it != windows_.end() && it->second.visible;
}

// A new level moves the window to the front of that level, as ordering
// it again would.
void Desktop::setWindowLevel(ns::ServerWindowNumber n, int level) {
    Window* w = window(n);
    // Setting the level it already has leaves the window where it is within that level.
    if (!w || !w->programWindow || w->layer == level) return;
    w->layer = level;
    order_.erase(std::remove(order_.begin(), order_.end(), n), order_.end());
    ++orderGeneration_;
    auto at = std::find_if(order_.begin(), order_.end(), [&](WindowNumber m) { return windows_.at(m).layer <= level; });
    order_.insert(at, n);
    ++orderGeneration_;
}

void Desktop::setWindowParent(ns::ServerWindowNumber child, ns::ServerWindowNumber parent) {
    Window* w = window(child);
    if (!w || !w->programWindow) return;
    // A zero number, a window of another application or the child itself clears the parent. A
    // window that was its own parent would make closeWindow call itself without end, as it closes
    // children first.
    if (parent && isProgramWindow(parent) && parent != child) w->parent = parent;
    else w->parent.reset();
}

void Desktop::setProgramWindowFrame(ns::ServerWindowNumber n, const ns::Rect& frame) {
    Window* w = window(n);
    if (!w || !w->programWindow) return;
    // The frame is stored as given, without the size limits of constrainedFrame. The client hears
    // of it only when the title bar rule then moves the window.
    w->frame = frame;
    if (keepTitleBarBelowMenuBar(*w)) noteProgramFrameChange(n);
}

// As the system's window server does, a titled window on screen keeps its
// title bar on its display below the menu bar: one placed higher up is
// moved down.
bool Desktop::keepTitleBarBelowMenuBar(Window& w) const {
    if (!w.hasTitleBar || !w.visible) return false;
    std::optional<DisplayID> id = displayOfRect(w.frame);
    if (!id) {
        // Wholly above the displays: the one beneath the title bar's middle.
        const double x = w.frame.midX();
        // Of the displays that span x and begin at or below the window's bottom edge, the topmost
        // wins. For a window from y -500 to -100 and displays starting at 0 and 900, that is the
        // one at 0.
        for (const Display* d : displays())
            if (x >= d->frame.minX() && x < d->frame.maxX() && w.frame.maxY() <= d->frame.minY() &&
                (!id || d->frame.minY() < display(*id)->frame.minY()))
                id = d->id;
    }
    const Display* d = id ? display(*id) : nullptr;
    // A window beside or below all displays is left where it is.
    if (!d) return false;
    // Global y grows downward. On a display starting at 0 with a menu bar of 24, a window at y 10
    // moves to 24 and keeps its size; one at 30 is not touched.
    const double top = d->frame.minY() + menuBarHeight(*id);
    if (w.frame.minY() >= top) return false;
    w.frame.origin.y = top;
    return true;
}

// Goes through window(), so changes that are due are applied before the frame is read. An unknown
// number gives an empty rectangle.
ns::Rect Desktop::windowFrame(ns::ServerWindowNumber n) const {
    const Window* w = window(n);
    return w ? w->frame : ns::Rect{};
}

// At 0 or less, windowAt passes over the window, but topTrackingWindowAt still finds it.
void Desktop::setWindowAlpha(ns::ServerWindowNumber n, double alpha) {
    if (Window* w = window(n); w && w->programWindow) w->alpha = alpha;
}

void Desktop::setWindowIgnoresMouse(ns::ServerWindowNumber n, bool ignores) {
    if (Window* w = window(n); w && w->programWindow) w->ignoresMouse = ignores;
}

void Desktop::setProgramWindowTitle(ns::ServerWindowNumber n, const std::string& title) {
    if (Window* w = window(n); w && w->programWindow) w->title = title;
}

void Desktop::setWindowHasShadow(ns::ServerWindowNumber n, bool on) {
    if (Window* w = window(n); w && w->programWindow) w->hasShadow = on;
}

void Desktop::setWindowOpaque(ns::ServerWindowNumber n, bool on) {
    if (Window* w = window(n); w && w->programWindow) w->opaque = on;
}

// Turned off, focusedWindow no longer returns the window, but focusedProgramWindow does not look
// at this flag, so it can still receive keys.
void Desktop::setWindowAccessible(ns::ServerWindowNumber n, bool on) {
    if (Window* w = window(n); w && w->programWindow) w->accessible = on;
}

// Restoring also brings the window to the front of its level and makes it the focused one of the
// process.
void Desktop::setWindowMinimized(ns::ServerWindowNumber n, bool minimized) {
    if (isProgramWindow(n)) setMinimized(n, minimized);
}

bool Desktop::isWindowMinimized(ns::ServerWindowNumber n) const {
    const Window* w = window(n);
    return w && w->minimized;
}

std::optional<ns::ServerPid> Desktop::windowOwner(ns::ServerWindowNumber n) const {
    const Window* w = window(n);
    if (!w) return std::nullopt;
    return w->owner;
}

// Just records the choice: it neither raises the window nor activates the program, as focusWindow
// does.
void Desktop::setFocusedProgramWindow(ns::ServerWindowNumber n) {
    if (isProgramWindow(n)) focused_[ownPid_] = n;
}

// Falls back on no other window, unlike focusedWindow: if the recorded one is hidden or minimized,
// there is none.
std::optional<ns::ServerWindowNumber> Desktop::focusedProgramWindow() const {
    auto f = focused_.find(ownPid_);
    if (f == focused_.end() || !isProgramWindow(f->second)) return std::nullopt;
    const Window& w = windows_.at(f->second);
    if (!w.visible || w.minimized) return std::nullopt;
    return f->second;
}

void Desktop::setSystemCursor(const std::string& name, ns::Point hotSpot, ns::Size imageSize) {
    cursor_ = CursorSpec{name, hotSpot, imageSize};
}

// ------------------------------------------------------------------- input

void Desktop::deliverToProgram(WindowNumber window, const InputEvent& e) const {
    ns::WindowServerClient* client = ns::windowServerClient();
    if (!client) return;
    ns::ServerEvent se;
    se.type = serverType(e.type);
    se.location = e.location;
    se.modifierFlags = e.flags & kDeviceIndependentFlagsMask;
    se.clickCount = e.clickCount;
    se.buttonNumber = e.buttonNumber;
    se.keyCode = e.keyCode;
    se.scrollDeltaX = e.scrollDeltaX;
    se.scrollDeltaY = e.scrollDeltaY;
    se.timestamp = e.timestamp;
    // A negative key code stands for no key to look up, so both strings stay empty, as they do for
    // FlagsChanged.
    if ((e.type == EventType::KeyDown || e.type == EventType::KeyUp) && e.keyCode >= 0) {
        const KeyCode code = static_cast<KeyCode>(e.keyCode);
        const bool shift = (e.flags & kFlagShift) != 0;
        // A key for which the layout has no characters gives an empty string. Shift is the one
        // modifier that affects characters here.
        se.charactersIgnoringModifiers = currentKeyboardLayout().characters(code, false).value_or("");
        se.characters = currentKeyboardLayout().characters(code, shift).value_or("");
    }
    // A window number of 0 tells the client that the event belongs to none of its windows.
    client->serverDeliverEvent(window, se);
}

// Apart from the types returned at once, each event is passed to the client, even one for another
// application. The result says whether it belongs to the program, or whether the desktop still has
// to handle it.
bool Desktop::routeToProgram(const InputEvent& e) {
    const EventType t = e.type;
    // Passed on, these would reach the client as mouse moves, the default of serverType.
    if (t == EventType::TapDisabledByTimeout || t == EventType::TapDisabledByUserInput || t == EventType::Null)
        return false;
    if (t == EventType::KeyDown || t == EventType::KeyUp || t == EventType::FlagsChanged) {
        const bool programs = programIsActive() || programGrabsKeyboard_;
        const std::optional<ns::ServerWindowNumber> key = programs ? focusedProgramWindow() : std::nullopt;
        // An active program without a usable focused window still receives the key, under window
        // 0, and still claims it.
        deliverToProgram(key.value_or(0), e);
        return programs;
    }
    if (isPress(t)) {
        const std::optional<WindowNumber> n = windowAt(pointer_);
        if (!n || !isProgramWindow(*n)) {
            programGrab_ = 0;
            deliverToProgram(0, e);
            return false;
        }
        // Drags and the release that follow go to this window even when the pointer has left it.
        programGrab_ = *n;
        deliverToProgram(*n, e);
        // The title bar of a titled program window is the server's: it drags
        // the window and presses its buttons.
        return t != EventType::LeftMouseDown;
    }
    if (isDrag(t) || isRelease(t)) {
        // The window may have been closed since the press, so the number is tested again.
        const WindowNumber grab = programGrab_ && isProgramWindow(programGrab_) ? programGrab_ : 0;
        // The grab ends with the button last pressed: if that was 1, releasing 0 keeps it. A
        // negative lastDownButton_ counts as button 0. The local copy still sends this release to
        // the window.
        if (isRelease(t) && e.buttonNumber == (lastDownButton_ < 0 ? 0 : lastDownButton_)) programGrab_ = 0;
        deliverToProgram(grab, e);
        // Left drags and releases are left to the desktop too, matching the left press, so that a
        // title bar drag can go on and end.
        return grab != 0 && t != EventType::LeftMouseDragged && t != EventType::LeftMouseUp;
    }
    // Moves and the scroll wheel go to the window under the pointer.
    const std::optional<WindowNumber> n = windowAt(pointer_);
    // Where another application's window lies on top, the target is 0 and the desktop handles the
    // event.
    const WindowNumber target = n && isProgramWindow(*n) ? *n : 0;
    deliverToProgram(target, e);
    return target != 0;
}

// Callers may pass any window; those of other applications are dropped here. The client gets the
// number, not the new frame.
void Desktop::noteProgramFrameChange(WindowNumber n) const {
    if (!isProgramWindow(n)) return;
    if (ns::WindowServerClient* client = ns::windowServerClient()) client->serverFrameChanged(n);
}

void Desktop::noteProgramActivation() const {
    if (ns::WindowServerClient* client = ns::windowServerClient()) client->serverActivationChanged(programIsActive());
}

// The deltas go in unscaled, with their signs as given, and deliverToProgram copies them
// unchanged.
void Desktop::scrollWheel(double deltaX, double deltaY) {
    InputEvent e = makeEvent(EventType::ScrollWheel);
    e.scrollDeltaX = deltaX;
    e.scrollDeltaY = deltaY;
    deliver(e);
}

} // namespace sim
