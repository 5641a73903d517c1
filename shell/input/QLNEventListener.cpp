/*
 * Turns system-wide mouse and modifier events into window drags, modifier moves and resizes, and
 * title-bar button actions. Quartz hands events to a static callback, which finds the live
 * listener through a global pointer and passes them to processMouseEvent; that method advances a
 * small set of flags and counters and lets KDMacWinHandler do the window work. A drag goes from
 * press to a counted grab, then to repeated highlight checks, and ends shortly after the release.
 * Settings are cached in fields and re-read whenever the user defaults change, so they must be
 * loaded before the taps are created. Delayed steps look the listener up again or hold a weak
 * token, since it may be gone by the time they run.
 */
#include "shell/input/QLNEventListener.h"

#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/EventSource.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNApp.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/QLNDragPointCenter.h"

#include <cmath>

namespace {

using cg::EventType;

// The taps are created without user info, so this pointer is the callback's only way to an
// instance.
QLNEventListener* gCurrent = nullptr;

// The device-independent modifier bits, which have the same positions in Quartz event flags and in
// AppKit's modifier flags.
constexpr std::uint64_t kShift = 0x20000;
constexpr std::uint64_t kControl = 0x40000;
constexpr std::uint64_t kOption = 0x80000;
constexpr std::uint64_t kCommand = 0x100000;
constexpr std::uint64_t kFunction = 0x800000;

constexpr cg::EventMask mask(std::initializer_list<EventType> types) {
    cg::EventMask m = 0;
    for (EventType t : types) m |= cg::eventMaskBit(t);
    return m;
}

constexpr cg::EventMask kMoveMask = mask({EventType::MouseMoved});
// Dragged events are in this mask and not in the click mask, so each is delivered once and
// dragEventCount counts real events. Left presses and releases are in both.
constexpr cg::EventMask kDragMask =
    mask({EventType::LeftMouseDown, EventType::LeftMouseUp, EventType::LeftMouseDragged});
constexpr cg::EventMask kClickMask =
    mask({EventType::LeftMouseDown, EventType::LeftMouseUp, EventType::RightMouseDown, EventType::RightMouseUp,
          EventType::FlagsChanged, EventType::OtherMouseDown, EventType::OtherMouseUp});

// The snap-back runs on these counts of dragged events after a grab.
constexpr std::uint32_t kSnapBackCounts = 0x40C;

// Null until the delegate and its dragPointWC exist, so callers test the result.
QLNDragPointCenter* coordinator() {
    QuillaneAppDelegate* d = QuillaneAppDelegate::shared();
    return d ? d->dragPointWC.get() : nullptr;
}

// With no observer or no record for the current application, snapping counts as enabled.
bool snappingDisabledForFrontmost() {
    const QLNSwitchObserver* o = QLNSwitchObserver::current();
    return o && o->currentQLNApplication && o->currentQLNApplication->windowSnappingDisabled;
}

void schedule(const cg::MachPortRef& tap) {
    // The common modes include the event-tracking mode, so the taps keep delivering while a menu
    // or a control tracks the mouse.
    if (tap) ns::RunLoop::main().addSource(cg::machPortCreateRunLoopSource(tap, 0), ns::RunLoopMode::Common);
}

void enable(const cg::MachPortRef& tap, bool on) {
    if (tap) cg::eventTapEnable(tap, on);
}

// The listener of the delegate: the one the delayed steps go back to.
QLNEventListener* delegateListener() {
    QuillaneAppDelegate* d = QuillaneAppDelegate::shared();
    if (d && d->mouseListener) return d->mouseListener.get();
    return QLNEventListener::current();
}

std::int64_t userData(const cg::Event& e) {
    return cg::eventGetIntegerValueField(e, cg::EventField::EventSourceUserData);
}

} // namespace

bool QLNEventListener::ModifierSet::matches(std::uint64_t flags) const {
    // Equality on every key, not just presence: a set of command alone matches 0x100000 but not
    // 0x120000, where shift is held as well.
    return shift == ((flags & kShift) != 0) && control == ((flags & kControl) != 0) &&
           option == ((flags & kOption) != 0) && command == ((flags & kCommand) != 0) &&
           function == ((flags & kFunction) != 0);
}

QLNEventListener::QLNEventListener() {
    gCurrent = this;
    KDMoveListener::setCurrent(this);
    // The settings come before the taps because createEventTaps ends by choosing a click tap from
    // clickBlocking. The applyClickBlocking call inside this first read finds no taps and does
    // nothing.
    userDefaultsChanged();
    createEventTaps();
    ns::NotificationCenter::defaultCenter().addObserver(
        this, std::string(ns::UserDefaults::kDidChangeNotification), nullptr,
        [this](const ns::Notification&) { userDefaultsChanged(); });
}

QLNEventListener::~QLNEventListener() {
    // The observer's block captures this, so it must be gone before the object is.
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    for (const cg::MachPortRef* tap : {&moveTap, &dragTap, &activeClickTap, &passiveClickTap})
        if (*tap) cg::machPortInvalidate(*tap);
    // Cleared only if still ours: a listener made later has already put itself here and must stay
    // registered.
    if (gCurrent == this) gCurrent = nullptr;
    if (KDMoveListener::current() == this) KDMoveListener::setCurrent(nullptr);
}

QLNEventListener* QLNEventListener::current() { return gCurrent; }

void QLNEventListener::performAfter(double seconds, std::function<void(QLNEventListener&)> block) {
    // The token is owned by the listener alone, so once the listener is destroyed lock() fails and
    // the block is dropped. The lock keeps the token alive, not the listener, so destruction and
    // the block must share a thread.
    std::weak_ptr<QLNEventListener*> alive = lifetime_;
    ns::dispatchAfter(seconds, [alive, block = std::move(block)] {
        if (const auto self = alive.lock()) block(**self);
    });
}

// ---- Settings ----------------------------------------------------------------

void QLNEventListener::userDefaultsChanged() {
    ns::UserDefaults& d = ns::UserDefaults::standard();
    const auto threshold = static_cast<std::int64_t>(std::trunc(d.floatForKey("QLNTopMissionControlTreshold")));
    // The value is cut to a whole number first, so 4.7 gives 4, while 0.9, a negative value or a
    // missing key gives the default of 3.
    topMissionControlThreshold = threshold <= 0 ? 3 : threshold;
    leftHalfBlock = d.boolForKey("QLNLeftHalfBlock");
    rightHalfBlock = d.boolForKey("QLNRightHalfBlock");
    preventTopMissionControl = d.boolForKey("QLNPreventTopMissionControl");
    dontSnapSet = {d.boolForKey("dontShift"), d.boolForKey("dontCtrl"), d.boolForKey("dontOpt"),
                   d.boolForKey("dontCmd"), d.boolForKey("dontFN")};
    clickBlocking = d.boolForKey("QLNBlockRightClick") || d.boolForKey("QLNBlockOtherClick");
    // Must follow the line above, since it acts on the new clickBlocking; this is how a changed
    // setting reaches the taps without recreating them.
    applyClickBlocking();
    titlebarDoubleclick = static_cast<QLNWindowActionID>(d.integerForKey("QLNTitlebarDoubleclick"));
    greenButton = static_cast<QLNWindowActionID>(d.integerForKey("greenButton"));
    redButton = static_cast<QLNWindowActionID>(d.integerForKey("redButton"));
    yellowButton = static_cast<QLNWindowActionID>(d.integerForKey("yellowButton"));
    greenButtonOther = static_cast<QLNWindowActionID>(d.integerForKey("greenButtonOther"));
    redButtonOther = static_cast<QLNWindowActionID>(d.integerForKey("redButtonOther"));
    yellowButtonOther = static_cast<QLNWindowActionID>(d.integerForKey("yellowButtonOther"));
    moveSet = {d.boolForKey("shiftMove"), d.boolForKey("controlMove"), d.boolForKey("optMove"),
               d.boolForKey("cmdMove"), d.boolForKey("functionMove")};
    resizeSet = {d.boolForKey("shiftResize"), d.boolForKey("controlResize"), d.boolForKey("optResize"),
                 d.boolForKey("cmdResize"), d.boolForKey("functionResize")};
    // An empty set matches whenever no modifier is held. These flags keep an unconfigured mode
    // from starting each time the keys are let go.
    anyMoveSet = moveSet.any();
    anyResizeSet = resizeSet.any();
    snapTop = d.boolForKey("snapTop");
}

void QLNEventListener::applyClickBlocking() {
    // The two taps are alternatives with the same event mask, so the choice is made only when both
    // exist. Exactly one is then on, and a click is not handled by both.
    if (!activeClickTap || !passiveClickTap) return;
    // Only this tap can hold an event back; Quartz ignores what the callback of a listen-only tap
    // returns.
    cg::eventTapEnable(activeClickTap, clickBlocking);
    cg::eventTapEnable(passiveClickTap, !clickBlocking);
}

void QLNEventListener::resetEventTaps() {
    // All or nothing: if any of these taps is missing, for instance while the permission is still
    // awaited, no tap is touched.
    if (!activeClickTap || !passiveClickTap || !moveTap) return;
    applyClickBlocking();
    cg::eventTapEnable(moveTap, false);
}

void QLNEventListener::enableMainTap() { applyClickBlocking(); }

// ---- The taps ------------------------------------------------------------------

void QLNEventListener::createEventTaps() {
    // False asks without showing the system prompt. The retry goes through performAfter, so the
    // polling stops when the listener is destroyed.
    if (!ax::isProcessTrustedWithOptions(false)) {
        ns::log(kAccessibilityMessage);
        performAfter(kTapRetryDelay, [](QLNEventListener& self) { self.createEventTaps(); });
        return;
    }
    using cg::EventTapLocation;
    using cg::EventTapOptions;
    using cg::EventTapPlacement;
    auto create = [](EventTapPlacement placement, EventTapOptions options, cg::EventMask events) {
        return cg::eventTapCreate(EventTapLocation::SessionEventTap, placement, options, events,
                                  &QLNEventListener::mouseEventTapCallback, nullptr);
    };
    moveTap = create(EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMoveMask);
    dragTap = create(EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kDragMask);
    activeClickTap = create(EventTapPlacement::HeadInsertEventTap, EventTapOptions::Default, kClickMask);
    passiveClickTap = create(EventTapPlacement::HeadInsertEventTap, EventTapOptions::ListenOnly, kClickMask);
    // A tap delivers nothing until its source is on the run loop, so returning here leaves the
    // other three silent.
    if (!dragTap) return;
    cg::eventTapEnable(dragTap, true);
    schedule(dragTap);
    // From here on only the drag tap runs if the passive click tap could not be made: drags work,
    // clicks on title-bar buttons do not.
    if (!passiveClickTap) return;
    schedule(passiveClickTap);
    schedule(activeClickTap);
    schedule(moveTap);
    // Quartz creates taps enabled, so both click taps are on until this call picks one.
    applyClickBlocking();
    // Plain mouse movement is frequent and matters only in the modifier modes, which switch this
    // tap on themselves.
    enable(moveTap, false);
}

std::optional<cg::Event> QLNEventListener::mouseEventTapCallback(cg::EventTapProxy, cg::EventType type,
                                                                 const cg::Event& event, void*) {
    QLNEventListener* self = current();
    // When the system reports the taps disabled by user input they are left off; only the time-out
    // below is repaired.
    if (!self || type == EventType::TapDisabledByUserInput) return event;
    // A time-out is mended whatever the frontmost application: nothing else
    // would switch the taps on again.
    if (type == EventType::TapDisabledByTimeout) {
        if (!cg::eventTapIsEnabled(self->dragTap)) enable(self->dragTap, true);
        if (self->activeClickTap && self->passiveClickTap) {
            // Only the tap that clickBlocking selects is revived. Reviving both would deliver each
            // click through two click taps.
            const cg::MachPortRef& chosen = self->clickBlocking ? self->activeClickTap : self->passiveClickTap;
            if (!cg::eventTapIsEnabled(chosen)) cg::eventTapEnable(chosen, true);
        }
        // A time-out notice carries no real mouse event, so there is nothing to pass on.
        return std::nullopt;
    }
    if (snappingDisabledForFrontmost()) return event;
    return self->processMouseEvent(event);
}

// ---- The handling of one event -------------------------------------------------

std::optional<cg::Event> QLNEventListener::processMouseEvent(const cg::Event& event) {
    const EventType type = cg::eventGetType(event);
    // Drops the device-dependent low bits, leaving the bits that the modifier sets compare.
    const std::uint64_t flags = cg::eventGetFlags(event) & ns::kEventModifierFlagDeviceIndependentFlagsMask;
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();

    // Clicks on the title-bar buttons with the other buttons.
    if (type == EventType::RightMouseDown && titlebarButtonAction(event, true)) {
        // The press was consumed, so the matching release must be too, or the application would
        // see a release without its press.
        swallowRightUp = true;
        return std::nullopt;
    }
    if (type == EventType::OtherMouseDown && titlebarButtonAction(event, false)) {
        swallowOtherUp = true;
        return std::nullopt;
    }
    if (type == EventType::RightMouseUp && swallowRightUp) {
        swallowRightUp = false;
        return std::nullopt;
    }
    if (type == EventType::OtherMouseUp && swallowOtherUp) {
        swallowOtherUp = false;
        return std::nullopt;
    }

    if (type == EventType::FlagsChanged)
        if (QLNDragPointCenter* c = coordinator()) c->flagsChanged();

    // The don't-snap set: the press snaps nothing, and a drag snaps nothing
    // while the keys are held.
    const bool ownDown = type == EventType::LeftMouseDown && userData(event) == kOwnLeftDownMarker;
    // The any() test matters: an empty set matches when no modifier is down, and every plain press
    // would then count as held.
    const bool dontSnapHeld = dontSnapSet.any() && dontSnapSet.matches(flags);
    // Lifts an earlier hold as soon as a modifier change or a real press shows that the set is no
    // longer held. The program's own marked presses do not count.
    if ((type == EventType::FlagsChanged || (type == EventType::LeftMouseDown && !ownDown)) && !dontSnapHeld &&
        handler.snappingHeldOff)
        handler.holdOffSnapping(false);
    if ((type == EventType::FlagsChanged || type == EventType::MouseMoved ||
         (type == EventType::LeftMouseDown && !ownDown)) &&
        dontSnapHeld) {
        handler.deleteMovingWindow();
        if (type == EventType::FlagsChanged) handler.holdOffSnapping(true);
        if (QLNDragPointCenter* c = coordinator()) c->forceEndEditing();
        // Returning here skips the press handling below, so leftButtonDown is not set and the grab
        // test refuses the drag that follows such a press.
        return event;
    }

    // The modifier move and resize modes.
    if (type == EventType::FlagsChanged && (anyMoveSet || anyResizeSet)) {
        // The move block must come before the resize block. Going from move to resize, the stop
        // here is followed by the start below; going from resize to move, the start here clears
        // modifierResizing, so the block below does not stop the handler again.
        if (anyMoveSet) {
            if (moveSet.matches(flags)) {
                handler.startRelativeWindowMoving();
                restoreSizeOnFirstMove = true;
                enable(moveTap, true);
                // The baseline for the first delta; without it the window would jump by the
                // distance travelled since the last mode ended.
                lastPointerLocation = ns::Event::mouseLocation();
                modifierMoving = true;
                modifierResizing = false;
            } else if (modifierMoving) {
                handler.stopRelativeWindowMoving();
                modifierMoving = false;
                enable(moveTap, false);
                if (QLNDragPointCenter* c = coordinator()) c->checkInsideView(nullptr);
            }
        }
        if (anyResizeSet) {
            if (resizeSet.matches(flags)) {
                handler.startRelativeWindowMoving();
                enable(moveTap, true);
                lastPointerLocation = ns::Event::mouseLocation();
                modifierResizing = true;
                modifierMoving = false;
            } else if (modifierResizing) {
                handler.stopRelativeWindowMoving();
                modifierResizing = false;
                enable(moveTap, false);
            }
        }
    }

    if (type == EventType::MouseMoved) {
        if (modifierMoving) {
            // The old size is restored on the first movement rather than when the keys go down, so
            // merely pressing them does not resize the window.
            if (restoreSizeOnFirstMove) {
                restoreSizeOnFirstMove = false;
                handler.resizeWindowUnderCursorToOldSizeIfNecessary();
                handler.performAfterDelay(kSecondRestoreDelay, [](KDMacWinHandler& h) {
                    h.resizeWindowUnderCursorToOldSizeIfNecessary();
                });
            }
            const ns::Point p = ns::Event::mouseLocation();
            const double dx = p.x - lastPointerLocation.x;
            // Screen y grows upwards, so the difference is reversed to make downward movement
            // positive: from 500 to 490 gives 10.
            const double dy = lastPointerLocation.y - p.y;
            lastPointerLocation = p;
            handler.changeWindowPositionRelativeToX_andY(dx, dy);
            return event;
        }
        if (modifierResizing) {
            const ns::Point p = ns::Event::mouseLocation();
            // Resizing works in whole points, cut towards zero: 3.7 becomes 3 and -0.6 becomes 0.
            const double dx = std::trunc(p.x - lastPointerLocation.x);
            const double dy = std::trunc(lastPointerLocation.y - p.y);
            lastPointerLocation = p;
            handler.changeWindowSizeRelativeToX_andY(dx, dy);
            return event;
        }
    }

    // A press posted by the program carries a marker and must not restart the state machine. A
    // real one arrives through two taps, which is harmless because both deliveries set the same
    // values.
    if (type == EventType::LeftMouseDown && !ownDown) {
        leftButtonDown = true;
        grabAttempted = false;
        return event;
    }

    if (type == EventType::LeftMouseUp && userData(event) != kOwnLeftUpMarker) {
        // Both taps hand over every release: the second delivery of the same
        // event acts no more.
        const std::int64_t number = cg::eventGetIntegerValueField(event, cg::EventField::MouseEventNumber);
        // Number 0 does not identify an event, so such releases are always handled.
        if (number != 0 && number == lastReleaseHandled_) return event;
        lastReleaseHandled_ = number;
        // Exactly 2, so the action runs on the second release of a double-click and not again on a
        // third click.
        if (cg::eventGetIntegerValueField(event, cg::EventField::MouseEventClickState) == 2 &&
            titlebarDoubleclick != QLNNoAction)
            handler.checkTitlebarAndPerformAction(titlebarDoubleclick);
        // Cleared at once, while windowGrabbed stays set until the delayed stop.
        // isStopDraggingActive therefore turns false immediately, and a pending checkAgain gives
        // up.
        leftButtonDown = false;
        topWarpCount = 0;
        dragEventCount = 0;
        if (windowGrabbed) {
            ns::dispatchAfter(kReleaseDelay, [] {
                // Looked up when the block runs, not captured, so a listener destroyed in the
                // meantime is not touched.
                if (QLNEventListener* l = delegateListener()) l->stopDragMoveStuff();
            });
            ns::dispatchAfter(kReleaseDelay, [] {
                if (QLNDragPointCenter* c = coordinator()) c->checkInsideView(nullptr);
            });
        }
        return event;
    }

    if (type == EventType::LeftMouseDragged) {
        ++dragEventCount;
        if (snapTop && preventTopMissionControl && windowGrabbed) topEdgeGuard(event);
        // The fourth dragged event of a press tries the grab; fewer are treated as a shaky click.
        // grabAttempted then blocks further tries here until the next press.
        if (!grabAttempted && dragEventCount >= kGrabAfterDragEvents) {
            // No recorded press, so no grab. The attempt is not marked as used, and later dragged
            // events test again.
            if (!leftButtonDown) return event;
            grabAttempted = true;
            if (handler.fetchWindowUnderCursorStartedByDrag()) {
                handler.startRelativeWindowMoving();
                windowGrabbed = true;
                snapBackEventCount = 0;
                handler.performAfterDelay(kFirstCheckDelay, [](KDMacWinHandler& h) {
                    h.checkMousePositionAndCreateHighlightWindowIfNecessary();
                });
            } else {
                ns::dispatchAfter(kGrabRetryDelay, [] {
                    if (QLNEventListener* l = delegateListener()) l->checkAgain();
                });
            }
        } else if (windowGrabbed && grabAttempted) {
            // 0x40C has bits 2, 3 and 10 set. The range test keeps the shift defined for any
            // count. A restore advances the count twice, so after the one at 2 the next event sees
            // 4; counting from 0, the third and the tenth dragged events after the grab restore
            // the size.
            if (snapBackEventCount >= 0 && snapBackEventCount <= 10 && ((kSnapBackCounts >> snapBackEventCount) & 1)) {
                handler.resizeWindowToOldSizeIfNecessary();
                ++snapBackEventCount;
            }
            ++snapBackEventCount;
            handler.checkMousePositionAndCreateHighlightWindowIfNecessary();
        }
        return event;
    }
    return event;
}

void QLNEventListener::checkAgain() {
    // Both can change during the 0.1 s wait: the button may be up again, or the window may have
    // been grabbed already.
    if (!leftButtonDown || windowGrabbed) return;
    // A new press during the wait clears this flag; setting it again keeps the dragged-event path
    // from making a second grab.
    grabAttempted = true;
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    // After this failure nothing tries again until the next press, because grabAttempted stays set
    // and no further retry is queued.
    if (!handler.fetchWindowUnderCursorStartedByDrag()) return;
    handler.startRelativeWindowMoving();
    windowGrabbed = true;
    snapBackEventCount = 0;
    handler.performAfterDelay(kRetryCheckDelay, [](KDMacWinHandler& h) {
        h.checkMousePositionAndCreateHighlightWindowIfNecessary();
    });
}

void QLNEventListener::stopDragMoveStuff() {
    KDMacWinHandler::sharedInstance().stopRelativeWindowMoving();
    // With this cleared, later dragged events do nothing until another grab succeeds.
    // leftButtonDown and grabAttempted are left to the next press.
    windowGrabbed = false;
    topWarpCount = 0;
    dragEventCount = 0;
}

// ---- The title-bar buttons ------------------------------------------------------

bool QLNEventListener::titlebarButtonAction(const cg::Event& event, bool rightButton) {
    const ns::Point at = cg::eventGetLocation(event);
    const ax::Element systemWide = ax::systemWide();
    // The hit test waits for another process inside a tap callback, and the system disables a tap
    // whose callback stalls. This bounds the wait to 0.4 s.
    ax::setMessagingTimeout(systemWide, 0.4f);
    const auto hit = ax::copyElementAtPosition(systemWide, static_cast<float>(at.x), static_cast<float>(at.y));
    // This and the other false results let the click continue to the application as usual.
    if (hit.error != ax::Error::success || !hit.value) return false;
    const ax::Element element = hit.value;
    const auto subroleValue = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSubrole", element);
    const std::optional<std::string> subrole = subroleValue ? subroleValue->asString() : std::nullopt;
    if (!subrole) return false;
    QLNWindowActionID action = QLNNoAction;
    // The green button reports either subrole, so both lead to the same setting.
    if (*subrole == "AXZoomButton" || *subrole == "AXFullScreenButton") action = rightButton ? greenButton : greenButtonOther;
    else if (*subrole == "AXCloseButton") action = rightButton ? redButton : redButtonOther;
    else if (*subrole == "AXMinimizeButton") action = rightButton ? yellowButton : yellowButtonOther;
    // A negative value stands for no action, including when the element is not one of the three
    // buttons.
    if (action < 0) return false;
    // These two codes are not window positions. They go to the process that owns the button, which
    // need not be the frontmost one.
    if (action == kTerminateAction || action == kHideAction) {
        const auto pid = ax::getPid(element);
        if (pid.error == ax::Error::success)
            if (auto app = ns::RunningApplication::withProcessIdentifier(pid.value)) {
                if (action == kTerminateAction) app->terminate();
                else app->hide();
            }
    } else {
        KDMacWinHandler::sharedInstance().moveWindowAtPosition_toPosition(cg::eventGetLocation(event), action);
    }
    return true;
}

// ---- The top-edge guard ----------------------------------------------------------

void QLNEventListener::topEdgeGuard(const cg::Event& event) {
    // Two coordinate systems are in use here: p is global with y growing downwards, m is in screen
    // coordinates with y growing upwards. The screen is found with m, the edge distance is
    // measured with p.
    const ns::Point p = cg::eventGetLocation(event);
    const ns::Point m = ns::Event::mouseLocation();
    std::optional<ns::Rect> screen;
    for (const ns::Screen& s : ns::Screen::screens()) {
        if (ns::mouseInRect(m, s.frame())) {
            screen = s.frame();
            break;
        }
    }
    if (screen) {
        const ns::Rect& f = *screen;
        // The screen's upper edge in global coordinates. With a first screen 1080 high, a
        // neighbour at minY 0 and 1440 high has its top at 1080 - 1440 = -360.
        const double top = menuScreenHeight() - (f.minY() + f.height());
        const double mid = f.minX() + 0.5 * f.width();
        // Each setting guards its own half of the screen. With both on, any vertical movement
        // since the last dragged event also qualifies, which covers a pointer exactly on the
        // middle line.
        const bool half = (leftHalfBlock && m.x < mid) || (rightHalfBlock && mid < m.x && m.x < f.maxX()) ||
                          (leftHalfBlock && rightHalfBlock && p.y != previousDragLocation.y);
        // Leaves 2 % free at each side so that the corners stay reachable: on a screen 2000 wide
        // starting at 0, only x between 40 and 1960 is guarded.
        const bool applies = m.x > f.minX() && p.x > f.minX() + 0.02 * f.width() &&
                             p.x < f.minX() + f.width() - 0.02 * f.width() && half;
        if (applies) {
            // With a threshold of 3, three dragged events at the edge are counted and the next may
            // stay there. Moving more than 8 points below the edge starts the count afresh;
            // between 1 and 8 points nothing changes, so jitter does not reset it.
            if (topWarpCount < topMissionControlThreshold && p.y < top + 1) {
                // Moves the pointer only when it has just jumped to the edge. From y 12 to 0 with
                // top 0 it is put back to 1; a second event at 0 is only counted.
                if (std::abs(previousDragLocation.y - p.y) > 1) cg::warpMouseCursorPosition({p.x, top + 1});
                ++topWarpCount;
            } else if (p.y > top + 8) {
                topWarpCount = 0;
            }
        }
    }
    // Stored even when the guard did not apply, and as reported rather than as warped, so the next
    // event compares against where the pointer really arrived.
    previousDragLocation = p;
}

// ---- Coordinates -----------------------------------------------------------------

float QLNEventListener::menuScreenHeight() {
    const auto screens = ns::Screen::screens();
    // The first screen has its origin at zero in both coordinate systems, so its height alone
    // converts between them for every screen.
    return screens.empty() ? 0.0f : static_cast<float>(screens.front().frame().height());
}

// The flip is its own inverse, hence the identical bodies: with a height of 1080, y 100 becomes
// 980 and 980 becomes 100 again.
ns::Point QLNEventListener::carbonPointFrom(ns::Point p) { return {p.x, menuScreenHeight() - p.y}; }
ns::Point QLNEventListener::cocoaPointFrom(ns::Point p) { return {p.x, menuScreenHeight() - p.y}; }
