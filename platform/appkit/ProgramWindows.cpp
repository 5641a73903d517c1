/*
 * Links the program's windows to the window server. Calls from the server arrive with a window
 * number, which is looked up in entries_ and turned into a Window before the call goes on. Pointer
 * events first refresh tracking areas and the cursor; an event for the program then passes the
 * local monitors and the key equivalents before it reaches its window. Windows report ordering in
 * and out here, which decides who is kept alive in retained_ and who inherits the key and main
 * parts. Window code and handlers can run in the middle of most of this, so state is changed
 * before they are called and strong references are held across the calls.
 */
#include "platform/appkit/ProgramWindows.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/TrackingArea.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <algorithm>

namespace ns {

namespace {

// Either flag is enough, since the test is for a nonzero overlap: Command with Shift qualifies,
// Shift alone does not.
constexpr EventModifierFlags kKeyEquivalentFlags = kEventModifierFlagCommand | kEventModifierFlagControl;

EventType eventType(ServerEventType t) {
    switch (t) {
    case ServerEventType::LeftMouseDown: return EventType::LeftMouseDown;
    case ServerEventType::LeftMouseUp: return EventType::LeftMouseUp;
    case ServerEventType::RightMouseDown: return EventType::RightMouseDown;
    case ServerEventType::RightMouseUp: return EventType::RightMouseUp;
    case ServerEventType::OtherMouseDown: return EventType::OtherMouseDown;
    case ServerEventType::OtherMouseUp: return EventType::OtherMouseUp;
    case ServerEventType::MouseMoved: return EventType::MouseMoved;
    case ServerEventType::LeftMouseDragged: return EventType::LeftMouseDragged;
    case ServerEventType::RightMouseDragged: return EventType::RightMouseDragged;
    case ServerEventType::OtherMouseDragged: return EventType::OtherMouseDragged;
    case ServerEventType::ScrollWheel: return EventType::ScrollWheel;
    case ServerEventType::KeyDown: return EventType::KeyDown;
    case ServerEventType::KeyUp: return EventType::KeyUp;
    case ServerEventType::FlagsChanged: return EventType::FlagsChanged;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new type is left out.
    return EventType::MouseMoved;
}

// Scroll events count with the keys here, so they refresh neither tracking areas nor the cursor,
// and without a window they still go to sendEvent while the program is active.
bool isPointerType(ServerEventType t) {
    switch (t) {
    case ServerEventType::ScrollWheel:
    case ServerEventType::KeyDown:
    case ServerEventType::KeyUp:
    case ServerEventType::FlagsChanged: return false;
    default: return true;
    }
}

// Parents come before their children and earlier siblings before later ones; updateCursorRects
// relies on this order. A hidden view takes its whole subtree out.
void collectViews(View* v, std::vector<std::shared_ptr<View>>& out) {
    if (!v || v->isHidden()) return;
    out.push_back(v->sharedFromThis());
    for (const auto& s : v->subviews()) collectViews(s.get(), out);
}

// A view without areas is left out itself, but its subviews are still searched.
void collectViewsWithTrackingAreas(View* v, std::vector<std::shared_ptr<View>>& out) {
    if (!v || v->isHidden()) return;
    if (!v->trackingAreas().empty()) out.push_back(v->sharedFromThis());
    for (const auto& s : v->subviews()) collectViewsWithTrackingAreas(s.get(), out);
}

struct AnimationTimer {
    std::shared_ptr<Timer> timer;
};

// Returns the slot itself, so that startAnimationTicks can replace the timer in it and closeAll
// can empty it.
std::shared_ptr<Timer>& animationTimer() { return processState("AppKit").piece<AnimationTimer>().timer; }

} // namespace

ProgramWindows::ProgramWindows() { setWindowServerClient(this); }

ProgramWindows::~ProgramWindows() {
    // Another client may have been set in the meantime; it must not be cleared along with this
    // object.
    if (windowServerClient() == this) setWindowServerClient(nullptr);
}

ProgramWindows& ProgramWindows::shared() { return processState("AppKit").piece<ProgramWindows>(); }

// ---------------------------------------------------------------- registry

void ProgramWindows::registerWindow(Window* window, ServerWindowNumber number) {
    // The number is stored with the server generation it belongs to. Registering a window again
    // overwrites its entry, so a window has one entry, with its latest number.
    const std::uint64_t g = windowServerGeneration();
    for (auto& e : entries_)
        if (e.window == window) {
            e.number = number;
            e.generation = g;
            ++entriesGeneration_;
            return;
        }
    entries_.push_back({window, number, g});
    ++entriesGeneration_;
}

void ProgramWindows::unregisterWindow(Window* window) {
    // The entry goes first, and the generation moves on, so that the search for the next key
    // window below works on a freshly built order without this window.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.window == window; }),
                   entries_.end());
    ++entriesGeneration_;
    if (!hidingForDeactivation_) forgetHidden(window);
    passOnKeyAndMain(window);
    retained_.erase(std::remove_if(retained_.begin(), retained_.end(), [&](const auto& w) { return w.get() == window; }),
                    retained_.end());
}

// As the system does: when the key or main window goes, the frontmost
// other visible window of the program that can take the part takes it, so
// that the keyboard keeps reaching the program's windows. Windows hidden
// because the program was deactivated come back with their key window.
void ProgramWindows::passOnKeyAndMain(Window* leaving) {
    // Closing a window that holds neither part changes nothing.
    if (key_ != leaving && main_ != leaving) return;
    Window* nextKey = nullptr;
    Window* nextMain = nullptr;
    if (!hidingForDeactivation_)
        for (Window* w : orderedWindows()) {
            if (w == leaving || w->isMiniaturized()) continue;
            // The two parts are looked for separately and may go to different windows. With a
            // panel in front of an ordinary window, the panel becomes key, as it accepts that, and
            // the window behind it becomes main, as a panel refuses that.
            if (!nextKey && w->canBecomeKeyWindow()) nextKey = w;
            if (!nextMain && w->canBecomeMainWindow()) nextMain = w;
        }
    // setKey and setMain still call into the leaving window and its delegate, so it has to be
    // usable at this point.
    if (key_ == leaving) setKey(nextKey);
    if (main_ == leaving) setMain(nextMain);
}

void ProgramWindows::noteOrderedIn(Window* window) {
    // Ordering in a window that is already in must not add a second reference.
    if (std::any_of(retained_.begin(), retained_.end(), [&](const auto& w) { return w.get() == window; })) return;
    // A window that no shared pointer owns gives an empty lock and is not kept alive from here.
    if (auto strong = window->weak_from_this().lock()) retained_.push_back(std::move(strong));
}

// A window the program orders out or closes itself stays out when the
// program is active again.
void ProgramWindows::forgetHidden(Window* window) {
    hiddenOnDeactivate_.erase(std::remove_if(hiddenOnDeactivate_.begin(), hiddenOnDeactivate_.end(),
                                             [&](const auto& w) { return w.get() == window; }),
                              hiddenOnDeactivate_.end());
}

void ProgramWindows::noteOrderedOut(Window* window) {
    if (!hidingForDeactivation_) forgetHidden(window);
    // This comes before the reference is dropped, because handing on the key calls the leaving
    // window.
    passOnKeyAndMain(window);
    // The window may go with its last reference here; its caller holds one.
    retained_.erase(std::remove_if(retained_.begin(), retained_.end(), [&](const auto& w) { return w.get() == window; }),
                    retained_.end());
}

Window* ProgramWindows::windowWithNumber(std::int64_t number) const {
    if (number <= 0) return nullptr;
    // Entries of an earlier server generation are passed over, so a number that the server hands
    // out again cannot lead to the window that had it before.
    const std::uint64_t g = windowServerGeneration();
    for (const auto& e : entries_)
        if (e.generation == g && e.number == static_cast<ServerWindowNumber>(number)) return e.window;
    return nullptr;
}

// Every pointer event asks for the program's windows in order; walking the
// whole desktop's order for them each time would cost as much as the
// desktop has windows. The answer holds until the order or the program's
// windows change.
std::vector<Window*> ProgramWindows::windows() const {
    const WindowServerBackend& server = windowServerBackend();
    // A change in any of the three numbers rebuilds the list. With an answer stored for {1, 7, 3},
    // registering a window makes the key {1, 7, 4}, and the server is asked again.
    const OrderKey key{windowServerGeneration(), server.orderGeneration(), entriesGeneration_};
    if (orderKnown_ && key == orderKey_) return order_;
    std::vector<Window*> out;
    if (!entries_.empty())
        for (ServerWindowNumber n : server.orderedWindowNumbers())
            if (Window* w = windowWithNumber(n)) out.push_back(w);
    order_ = out;
    orderKey_ = key;
    orderKnown_ = true;
    // Callers get a copy, so order_ may be rebuilt while they loop over theirs. The pointers in it
    // do not keep the windows alive.
    return out;
}

std::vector<Window*> ProgramWindows::orderedWindows() const {
    std::vector<Window*> out;
    // Visibility is asked afresh each time, since it is not part of the key that the stored order
    // is held under.
    for (Window* w : windows())
        if (w->isVisible()) out.push_back(w);
    return out;
}

Window* ProgramWindows::keyWindow() const {
    if (!key_ || !windowServerBackend().programIsActive()) return nullptr;
    return key_;
}

void ProgramWindows::setKey(Window* window) {
    // Making the key window key again only repeats the focus to the server; the window gets no
    // second resign or become call.
    if (key_ == window) {
        if (window) windowServerBackend().setFocusedProgramWindow(window->serverWindow());
        return;
    }
    Window* old = key_;
    // Changed before the calls below, so that code run by resignKeyWindow already finds the new
    // window in key_. With a null window the server's focus is left as it was.
    key_ = window;
    if (old) old->resignKeyWindow();
    if (window) {
        windowServerBackend().setFocusedProgramWindow(window->serverWindow());
        window->becomeKeyWindow();
    }
}

void ProgramWindows::setMain(Window* window) {
    if (main_ == window) return;
    Window* old = main_;
    // As with the key, main_ is new before anyone is told. The old window's delegate and observers
    // hear first, then the new one's.
    main_ = window;
    if (old) {
        if (auto* d = old->delegate()) d->windowDidResignMain({kWindowDidResignMainNotification, old, {}});
        NotificationCenter::defaultCenter().post(Notification{kWindowDidResignMainNotification, old, {}});
    }
    if (window) {
        if (auto* d = window->delegate()) d->windowDidBecomeMain({kWindowDidBecomeMainNotification, window, {}});
        NotificationCenter::defaultCenter().post(Notification{kWindowDidBecomeMainNotification, window, {}});
    }
}

void ProgramWindows::closeAll() {
    // Nor does the key pass from window to window while they all close.
    key_ = main_ = nullptr;
    // A copy, because closing a window can take it out of retained_ during the loop; the copy also
    // keeps each window alive until its close has returned.
    const auto retained = retained_;
    for (const auto& w : retained) {
        // Cleared before close, so that closing calls no delegate or controller that may already
        // be gone.
        w->setDelegate(nullptr);
        w->setWindowController(nullptr);
        w->close();
    }
    retained_.clear();
    entries_.clear();
    key_ = main_ = nullptr;
    keyEquivalents_ = nullptr;
    cursorRectCursorShown_ = false;
    hiddenOnDeactivate_.clear();
    endKeyboardGrab();
    if (auto& t = animationTimer()) {
        t->invalidate();
        t.reset();
    }
}

// ---------------------------------------------------------------- animation

// The server shows a window's frame and alpha as they were at the last
// tick, sixty times a second, while any window animates.
void ProgramWindows::startAnimationTicks() {
    auto& timer = animationTimer();
    // One timer serves all windows. A timer that has stopped itself is no longer valid, so the
    // next animation gets a new one.
    if (timer && timer->isValid()) return;
    timer = Timer::timer(1.0 / 60, true, [this](Timer& t) {
        bool any = false;
        for (Window* w : windows()) {
            const bool animating = (w->frameAnimation_ && !w->frameAnimation_->finishedAt(now())) ||
                                   (w->alphaAnimation_ && !w->alphaAnimation_->finishedAt(now()));
            if (!animating) continue;
            any = true;
            w->pushFrameToServer();
            w->pushAlphaToServer();
        }
        // The first tick that finds nothing animating ends the timer.
        if (!any) t.invalidate();
    });
    RunLoop::main().addTimer(timer, RunLoopMode::Common);
}

// ------------------------------------------------------------------ events

void ProgramWindows::serverDeliverEvent(ServerWindowNumber number, const ServerEvent& se) {
    Event e(eventType(se.type), {}, se.modifierFlags);
    e.setClickCount(se.clickCount);
    e.setButtonNumber(se.buttonNumber);
    e.setKeyCode(se.keyCode);
    e.setCharacters(se.characters, se.charactersIgnoringModifiers);
    e.setScrollingDeltas(se.scrollDeltaX, se.scrollDeltaY);
    e.setTimestamp(se.timestamp);
    const double height = windowServerBackend().primaryDisplayHeight();
    // The server measures y down from the top of the primary display, windows measure it up from
    // the bottom. On a display 900 high, a server y of 200 becomes 700.
    const Point screen{se.location.x, height - se.location.y};
    Window* window = windowWithNumber(number);
    // Holds the window until the event is done, as a handler may close it.
    std::shared_ptr<Window> keep = window ? window->weak_from_this().lock() : nullptr;
    if (window) {
        e.setWindow(keep);
        e.setLocationInWindow(window->convertPointFromScreen(screen));
    } else {
        // Without a window the location is in screen coordinates.
        e.setLocationInWindow(screen);
    }
    if (isPointerType(se.type)) {
        // Done for pointer events over other programs' windows too; otherwise an area would not
        // learn that the pointer has left it.
        updateTrackingAreas(e, screen, window != nullptr);
        updateCursorRects(screen);
    }
    // Without a window, a key still belongs to the program while it is active or holds the
    // keyboard. Everything else without a window, such as a click on another program, goes to the
    // global monitors alone.
    const bool programsKey = !isPointerType(se.type) &&
                             (windowServerBackend().programIsActive() || windowServerBackend().programGrabsKeyboard());
    if (!window && !programsKey) {
        EventMonitor::runGlobalMonitors(e);
        return;
    }
    sendEvent(e);
}

// Keys without a key window still reach the local monitors and the key
// equivalents (the main menu's), as they do on the platform.
void ProgramWindows::sendEvent(const Event& event) {
    // A monitor may swallow the event or put another in its place, so from here on only the
    // returned event counts, its window included.
    const std::optional<Event> e = EventMonitor::runLocalMonitors(event);
    if (!e) return;
    Window* window = e->window();
    const std::shared_ptr<Window> keep = window ? window->weak_from_this().lock() : nullptr;
    // The event's window is asked first, then the handler, and the first to take the key ends the
    // matter. A key that neither takes goes on to the window as ordinary input.
    if (e->type() == EventType::KeyDown && (e->eventModifierFlags() & kKeyEquivalentFlags)) {
        if (window && window->performKeyEquivalent(*e)) return;
        if (keyEquivalents_ && keyEquivalents_(*e)) return;
    }
    if (window) window->sendEvent(*e);
}

void ProgramWindows::beginKeyboardGrab() {
    windowServerBackend().setProgramGrabsKeyboard(true);
}

void ProgramWindows::endKeyboardGrab() {
    windowServerBackend().setProgramGrabsKeyboard(false);
}

// Entered, exited and moved for every area of every window ordered in. An
// area has the pointer when the pointer is in its rectangle and its window
// is the topmost window under the pointer that takes the mouse (a fully
// transparent one included: it lets clicks through, not the pointer). A
// drag that began in another application's window is the window server's
// business: areas follow the pointer through it; only the program's own
// drags hold them unless they ask to be told.
void ProgramWindows::updateTrackingAreas(const Event& pointerEvent, Point screen, bool forProgramWindow) {
    WindowServerBackend& server = windowServerBackend();
    // Only views with tracking areas matter, and with none the window under
    // the pointer need not be looked for among every window on the desktop.
    std::vector<std::pair<Window*, std::vector<std::shared_ptr<View>>>> tracked;
    for (Window* w : orderedWindows()) {
        std::vector<std::shared_ptr<View>> views;
        collectViewsWithTrackingAreas(w->contentView().get(), views);
        if (!views.empty()) tracked.emplace_back(w, std::move(views));
    }
    if (tracked.empty()) return;
    // Back to the server's downward y for its hit test: 700 on a display 900 high is 200 again.
    const Point global{screen.x, server.primaryDisplayHeight() - screen.y};
    const std::optional<ServerWindowNumber> top = server.topTrackingWindowAt(global);
    // Only the two lowest button bits hold areas back, and only when the event is for one of the
    // program's windows.
    const bool buttonDown = forProgramWindow && (server.mouseButtonsDown() & 3u) != 0;
    const bool active = server.programIsActive();

    // Events are gathered first and sent after the loops, because an owner may change views, areas
    // or windows while handling one. The view is held weakly, so that one removed by an earlier
    // handler can be noticed.
    struct Delivery {
        std::shared_ptr<TrackingArea> area;
        std::weak_ptr<View> view;
        std::shared_ptr<Window> window;
        EventType type;
        Point inWindow;
    };
    std::vector<Delivery> deliveries;
    for (const auto& [w, views] : tracked) {
        const Point inWindow = w->convertPointFromScreen(screen);
        const bool topmost = top && *top == w->serverWindow();
        for (const auto& v : views) {
            for (const auto& a : v->trackingAreas()) {
                const TrackingAreaOptions o = a->options();
                const Rect rect = (o & kTrackingInVisibleRect) ? v->visibleRect() : a->rect();
                const Point p = v->convertPoint_fromView(inWindow, nullptr);
                // In a window that is not topmost no area has the pointer, so an area that gets
                // covered receives its exit.
                const bool in = topmost && (v->isFlipped() ? pointInRect(p, rect) : mouseInRect(p, rect));
                bool enabled = false;
                // The first matching option decides, from the widest to the narrowest; an area
                // with none of them stays disabled. A skipped area keeps its inside flag, so a
                // missed entry or exit is made up for at the first pointer event after it is
                // enabled again.
                if (o & kTrackingActiveAlways) enabled = true;
                else if (o & kTrackingActiveInActiveApp) enabled = active;
                else if (o & kTrackingActiveInKeyWindow) enabled = active && w->isKeyWindow();
                else if (o & kTrackingActiveWhenFirstResponder)
                    enabled = active && w->isKeyWindow() && w->firstResponder() == v.get();
                if (!enabled) continue;
                if (buttonDown && !(o & kTrackingEnabledDuringMouseDrag)) continue;
                const bool was = a->isInside();
                auto keepWindow = w->weak_from_this().lock();
                // The inside flag changes when the event is queued, so each crossing is reported
                // once. An entry takes the place of a move for that event.
                if ((o & kTrackingMouseEnteredAndExited) && !was && in) {
                    a->setInside(true);
                    deliveries.push_back({a, v, keepWindow, EventType::MouseEntered, inWindow});
                } else if ((o & kTrackingMouseEnteredAndExited) && was && !in) {
                    a->setInside(false);
                    deliveries.push_back({a, v, keepWindow, EventType::MouseExited, inWindow});
                } else if (o & kTrackingMouseMoved) {
                    // For an area that asks for moves alone, the first event inside only sets the
                    // flag. With the pointer going from outside to A and then to B within the
                    // area, the move is reported at B; a repeat of B reports nothing.
                    if (in && !was) a->setInside(true);
                    else if (!in && was) a->setInside(false);
                    else if (in && pointerEvent.type() != EventType::LeftMouseDown && p != a->lastMovedPoint()) {
                        a->setLastMovedPoint(p);
                        deliveries.push_back({a, v, keepWindow, EventType::MouseMoved, inWindow});
                    }
                }
            }
        }
    }
    for (const Delivery& d : deliveries) {
        // An earlier delivery in this loop may have freed the view or taken away the area's owner.
        if (d.view.expired() || !d.area->owner()) continue;
        Event e(d.type, d.inWindow, 0);
        e.setWindow(d.window);
        e.setTimestamp(pointerEvent.timestamp());
        if (d.type != EventType::MouseMoved) e.setTrackingArea(d.area);
        Responder* owner = d.area->owner();
        switch (d.type) {
        case EventType::MouseEntered: owner->mouseEntered(e); break;
        case EventType::MouseExited: owner->mouseExited(e); break;
        default: owner->mouseMoved(e); break;
        }
    }
}

void ProgramWindows::updateCursorRects(Point screen) {
    WindowServerBackend& server = windowServerBackend();
    const Point global{screen.x, server.primaryDisplayHeight() - screen.y};
    std::optional<Cursor> wanted;
    // The topmost window may belong to another program; its number finds no window here, and the
    // cursor is treated as outside all rectangles.
    if (const std::optional<ServerWindowNumber> top = server.topTrackingWindowAt(global)) {
        if (Window* w = windowWithNumber(static_cast<std::int64_t>(*top))) {
            std::vector<std::shared_ptr<View>> views;
            collectViews(w->contentView().get(), views);
            const Point inWindow = w->convertPointFromScreen(screen);
            // The loop does not stop at a match, so a subview's rectangle overrides that of the
            // view it lies in.
            for (const auto& v : views) {
                const Point p = v->convertPoint_fromView(inWindow, nullptr);
                for (const auto& r : v->cursorRects())
                    if (v->isFlipped() ? pointInRect(p, r.rect) : mouseInRect(p, r.rect)) wanted = r.cursor;
            }
        }
    }
    if (wanted) {
        wanted->set();
        cursorRectCursorShown_ = true;
    } else if (cursorRectCursorShown_) {
        // The arrow is set once on leaving. Without the flag, each pointer event outside the
        // rectangles would overwrite a cursor that the program had set by other means.
        Cursor::arrowCursor().set();
        cursorRectCursorShown_ = false;
    }
}

// ------------------------------------------------------------- server calls

void ProgramWindows::serverDrawWindow(ServerWindowNumber number, GraphicsContext& context) {
    if (Window* w = windowWithNumber(number)) w->drawContent(context);
}

void ProgramWindows::serverCloseRequested(ServerWindowNumber number) {
    if (Window* w = windowWithNumber(number)) {
        // Closing may drop the last other reference while performClose is still running.
        const auto keep = w->weak_from_this().lock();
        w->performClose(nullptr);
    }
}

void ProgramWindows::serverActivationChanged(bool active) {
    if (!active) {
        // Called directly rather than through setKey(nullptr), so that key_ still names a window
        // that stays on screen and can be given the key on activation.
        if (key_) key_->resignKeyWindow();
        // While this is set, noteOrderedOut leaves hiddenOnDeactivate_ alone; otherwise the
        // windows listed below would be struck off as they go out.
        hidingForDeactivation_ = true;
        for (Window* w : orderedWindows())
            if (w->hidesOnDeactivate()) {
                // The reference is taken before orderOut, since going out ends the one in
                // retained_.
                if (auto strong = w->weak_from_this().lock()) hiddenOnDeactivate_.push_back(std::move(strong));
                w->orderOut();
            }
        hidingForDeactivation_ = false;
        return;
    }
    // The list is emptied before any window is shown, so the loop runs over its own copy. If A was
    // in front of B, the list holds A, B; B is ordered front first and then A, which ends up in
    // front again.
    const auto hidden = std::move(hiddenOnDeactivate_);
    hiddenOnDeactivate_.clear();
    // Back in their order: the frontmost was hidden first, so it comes last.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) (*it)->orderFront();
    // setKey would see no change here and would not call becomeKeyWindow, so both steps are taken
    // directly.
    if (key_) {
        windowServerBackend().setFocusedProgramWindow(key_->serverWindow());
        key_->becomeKeyWindow();
    }
}

void ProgramWindows::serverFrameChanged(ServerWindowNumber number) {
    if (Window* w = windowWithNumber(number)) w->serverFrameChanged();
}

} // namespace ns
