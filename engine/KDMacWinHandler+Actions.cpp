// The action engine: from a window action id to a window on its frame.
// The frame arithmetic lives in WindowActionFrames; this file chooses the
// window, asks the platform for what the arithmetic needs, places the window
// through Accessibility, reads it back and keeps the snapped-window record.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/WindowActionFrames.h"
#include "engine/WindowActionTable.h"
#include "engine/WindowElement.h"
#include "platform/foundation/Bundle.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>

namespace wa = WindowAction;

namespace {

constexpr double kMenuCheckDelay = 0.1;
// Limit for the messages to the window being acted on. It is set once in runWindowAction, before
// the first question to the window.
constexpr float kActedOnWindowTimeout = 3.5f;
// Between the delayed size and the position that follows it.
constexpr double kRetryPositionDelay = 0.2;

constexpr const char* kMenuCheckNotification = "MVLCheckMenuPositions";
// Written once the user has closed the warning, so that later runs can know of it.
constexpr const char* kWarningShownKey = "nextMonitorMoveWarningShowed";
constexpr const char* kWarningTitle = "Move to next monitor";
constexpr const char* kWarningText =
    "This move action does NOT resize the window in any way. So if you move it from a monitor with menubar "
    "shown the space for the menubar will not be filled on the other monitor. Also because of this it only "
    "works on monitors with the same resolution.";
constexpr const char* kWarningButton = "Ok, don't show this message again";

void postMenuCheckLater() {
    // The handler is not captured, so this notification goes out even if the handler is gone by
    // then.
    ns::dispatchAfter(kMenuCheckDelay, [] { ns::NotificationCenter::defaultCenter().post(kMenuCheckNotification); });
}

// What a placement needs besides the window: the target screen's frame
// (screen coordinates), the Dock side and the size parameter.
struct PlacementTarget {
    // The delayed blocks copy this struct, so it holds plain values and nothing that points into
    // the screen layout of the finished call.
    ns::Rect screenRect;
    int dockPosition = 0;
    QLNWindowActionID parameter = 0;
};

// The placement pattern: enhanced interface off, position, then either the
// position check's delayed retry or size, position and size again. Answers
// whether the size was left to the retry.
bool placeWindow(KDMacWinHandler& h, const ax::Element& w, const ns::Rect& frame, const PlacementTarget& t) {
    // Remembers whether this call changed the window's setting, so that the end restores only what
    // was switched off here. With the check disabled by the user, the window is not prepared at
    // all.
    const bool switchedOff = !h.settings.QLNDisableEnhancementCheck && h.prepareSnapForWindow(w);
    h.setPosition_forWindow(frame.origin, w);
    // Read right after the position request: if the window is not at the origin by then, the
    // application has not followed yet, and a size sent now could be lost or applied at the old
    // place.
    const bool deferred = h.settings.QLNBrokenAPICheckEnabled && !h.windowLandedAt(w, frame.origin);
    if (deferred) {
        // Everything is captured by value because the references of this call are gone when the
        // block runs. The handler comes in as an argument, so the block does not run for one that
        // no longer exists.
        h.performAfterDelay(h.settings.QLNBrokenAPICheckDelay, [w, frame, t](KDMacWinHandler& handler) {
            // The user may have closed the window during the delay; the inner block tests again
            // for the same reason.
            if (WindowElement(w).isGone()) return;
            handler.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(
                frame.size, w, t.screenRect, frame.origin, t.dockPosition, t.parameter);
            // Counts from the size request: with a check delay of 0.5 seconds the size goes out at
            // 0.5 and the position at 0.7.
            handler.performAfterDelay(kRetryPositionDelay, [w, frame](KDMacWinHandler& later) {
                if (WindowElement(w).isGone()) return;
                later.setPosition_forWindow(frame.origin, w);
            });
        });
    } else {
        h.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(frame.size, w, t.screenRect,
                                                                              frame.origin, t.dockPosition,
                                                                              t.parameter);
        // A change of size can shift the origin, and the new place can allow a size that was
        // refused before, hence the position and then the size once more.
        h.setPosition_forWindow(frame.origin, w);
        h.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(frame.size, w, t.screenRect,
                                                                              frame.origin, t.dockPosition,
                                                                              t.parameter);
    }
    if (switchedOff) h.cleanUpAfterSnap_restoreEnhancements(w, true);
    // The caller needs this because a frame read back now would be the old one if the retry is
    // still to come.
    return deferred;
}

// Placing again after the read-back: one size request, without a parameter,
// after the position; the delayed form sets only the size.
void placeWindowAgain(KDMacWinHandler& h, const ax::Element& w, const ns::Rect& frame, const PlacementTarget& t) {
    // Prepared anew, since placeWindow has already restored the setting at its end.
    const bool switchedOff = !h.settings.QLNDisableEnhancementCheck && h.prepareSnapForWindow(w);
    h.setPosition_forWindow(frame.origin, w);
    if (h.settings.QLNBrokenAPICheckEnabled && !h.windowLandedAt(w, frame.origin)) {
        h.performAfterDelay(h.settings.QLNBrokenAPICheckDelay, [w, frame, t](KDMacWinHandler& handler) {
            if (WindowElement(w).isGone()) return;
            handler.setSize_forWindow_atScreenRect_atPosition_dockPosition(frame.size, w, t.screenRect,
                                                                           frame.origin, t.dockPosition);
        });
    } else {
        h.setSize_forWindow_atScreenRect_atPosition_dockPosition(frame.size, w, t.screenRect, frame.origin,
                                                                 t.dockPosition);
    }
    if (switchedOff) h.cleanUpAfterSnap_restoreEnhancements(w, true);
}

// The record of the window the engine is about to snap, with how and from
// what it is snapped. It joins the list only once a new size is kept. A
// window given to the engine is filed under its own number; the dragged
// window's number is only for a call that was given none.
std::shared_ptr<APIWindow> recordForSnap(KDMacWinHandler& h, QLNWindowActionID action, bool isSmooth, int cycle,
                                         const WindowElement& window, bool windowGiven, const ns::Rect& start,
                                         bool titlebarMark) {
    std::shared_ptr<APIWindow> record;
    // The taskbar is looked for only in runs that are not smooth.
    const bool lookForTaskbar = !isSmooth && h.checkUbar();
    if (isSmooth && !h.settings.snapBack) {
        // With snap back off a drop is not kept, so such drops share one reserved number instead
        // of a record for each window.
        record = h.getApiWindowWithID(KDMacWinHandler::kUnrecordedDropWindowNumber);
    } else if (windowGiven) {
        // The taskbar strip is looked for with each shortcut all the same.
        if (lookForTaskbar) h.getWindowNumberUbar(true);
        // An existing record comes first because it still holds the frame from before the earlier
        // snaps; a record under the window's number is the fallback.
        record = h.getExistingApiWindowForWindow(window.element(), start.size);
        if (!record) record = h.getApiWindowWithID(h.getWindowNumberForAXUIElementRef(window.element(), start.size));
    } else {
        record = h.getApiWindowWithID(h.getWindowNumberUbar(lookForTaskbar));
    }
    record->element = window.element();
    record->snappedViaNormalDrag = h.grabStartedByDrag;
    record->snappedViaSynthDrag = false;
    if (titlebarMark) {
        // Consumes the mark, so the next action does not count as a title-bar snap too. A rerun
        // must therefore be given the mark as an argument.
        h.titlebarActionPending = false;
        record->snappedByTitlebar = true;
        h.tilebarSnapTime = ns::now();
        h.titlebarSnapPoint = KDApiAccess::mousePosition();
    } else {
        record->snappedByTitlebar = false;
    }
    // The cycle test matters because a rerun flips isSmooth: a shortcut run again arrives as
    // smooth with cycle 1 and must not count as a drag.
    record->dragSnapped = isSmooth && cycle == 0;
    // Successive snaps keep the frame from before the first one.
    if (record->newSize.width != start.width() && record->newSize.height != start.height()) {
        // Reached only when width and height both differ from the last snap. After a snap to 800
        // by 600, a start of 800 by 600 keeps the older frame, and so does 800 by 500; a start of
        // 1000 by 700 replaces it.
        record->oldSize = start.size;
        record->oldPosition = start.origin;
    }
    record->lastSnapPosition = action;
    return record;
}

void keepNewFrame(KDMacWinHandler& h, QLNWindowActionID action, const std::shared_ptr<APIWindow>& record,
                  ns::Size size, ns::Point position) {
    // Without snap back, or for an action that keeps no size, the record is left unchanged and
    // does not join the list.
    if (!h.settings.snapBack || !engine::recordsNewSize(action)) return;
    record->newSize = size;
    record->resizedPosition = position;
    // Runs up to twice in one action with the same record, first with the planned frame and then
    // with the one read back, so adding must cope with a record already in the list.
    h.addWindowToList(record);
}

} // namespace

// Runs the block later only if the handler still exists. The weak pointer does not prolong its
// life, and the block receives the handler as an argument, so callers should capture values and
// not this.
void KDMacWinHandler::performAfterDelay(double seconds, std::function<void(KDMacWinHandler&)> block) {
    std::weak_ptr<KDMacWinHandler*> alive = lifetime_;
    ns::dispatchAfter(seconds, [alive, block = std::move(block)] {
        if (const auto self = alive.lock()) block(**self);
    });
}

// ---- Entries ---------------------------------------------------------------

void KDMacWinHandler::moveWindow(QLNWindowActionID action) {
    const KDApiAccess::ActionScope scope;
    if (!isAPIActivated()) return;
    const auto window = getCurrentlyFocusedWindow();
    if (!window) return;
    if (action == wa::RestoreOldSize) resizeWindowToOldSizeIfNecessary_restoreOldPosition(window, true);
    changeWindowSize_forWindow(action, window);
}

void KDMacWinHandler::changeWindowSize(QLNWindowActionID action) {
    const KDApiAccess::ActionScope scope;
    // Any nonzero setting selects the window under the pointer; zero selects the focused one.
    const auto window = settings.windowToMove != 0 ? windowUnderPointer() : getCurrentlyFocusedWindow();
    if (!window) return;
    changeWindowSize_forWindow(action, window);
}

void KDMacWinHandler::changeWindowSize_forWindow(QLNWindowActionID action, const std::optional<ax::Element>& window) {
    if (action == wa::RestoreOldSize) {
        resizeWindowToOldSizeIfNecessary_restoreOldPosition(window, true);
        return;
    }
    // The zero point is only a filler: for a run that is not smooth, runWindowAction reads the
    // pointer itself.
    changeWindowSize_forWindow_isSmooth_mousePosition_cycle(action, window, false, {0, 0}, 0);
}

void KDMacWinHandler::changeWindowSize_forWindow_isSmooth_mousePosition(QLNWindowActionID action,
                                                                       const std::optional<ax::Element>& window,
                                                                       bool isSmooth, ns::Point mousePosition) {
    changeWindowSize_forWindow_isSmooth_mousePosition_cycle(action, window, isSmooth, mousePosition, 0);
}

void KDMacWinHandler::moveWindowAtPosition_toPosition(ns::Point globalPoint, QLNWindowActionID action) {
    if (action == wa::OverviewMenu) {
        showOverviewMenu(globalPoint);
        return;
    }
    // Not around the menu: it waits for the user, and the windows may change meanwhile.
    const KDApiAccess::ActionScope scope;
    // If no window is found at the point, the engine receives none and turns to the active window.
    changeWindowSize_forWindow(action, getWindowAtPosition(globalPoint));
}

void KDMacWinHandler::moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
    ns::Point screenPoint, QLNWindowActionID action, bool smooth, bool useActiveWindow, bool mouseSnapped) {
    if (!isAPIActivated()) return;
    if (action == wa::OverviewMenu) {
        sharedInstance().showOverviewMenu(screenPoint);
        return;
    }
    const KDApiAccess::ActionScope scope;
    // The window is looked up under the real pointer, while screenPoint goes on to the engine as
    // the place of the drop. The two can differ.
    auto window = useActiveWindow ? activeWindow() : getWindowAtPosition(KDApiAccess::mousePosition());
    // The dragged window comes next, and the active window is tried last unless it was already the
    // first choice.
    if (!window) window = theMovingWindow;
    if (!window && !useActiveWindow) window = activeWindow();
    mouseSnappedPending = mouseSnapped;
    // For these two actions setting the flag above is the whole effect; it waits for the next
    // planned action, which clears it.
    if (action == wa::MarkPointerScreenOnly || action == wa::MarkPointerScreenOnlyAlternate) return;
    changeWindowSize_forWindow_isSmooth_mousePosition_cycle(action, window, smooth, screenPoint, 0);
}

// Answers none only when the lookup itself fails. A lookup that succeeds without an element, or
// with one that belongs to no window, gives the focused window.
std::optional<ax::Element> KDMacWinHandler::getWindowAtPosition(ns::Point globalPoint) {
    const ax::Element lookup = ax::systemWide();
    ax::setMessagingTimeout(lookup, settings.QLNWindowSnappingTimeout);
    const auto hit =
        ax::copyElementAtPosition(lookup, static_cast<float>(globalPoint.x), static_cast<float>(globalPoint.y));
    if (!hit.ok()) return std::nullopt;
    if (hit.value.isNull()) return getCurrentlyFocusedWindow();
    if (auto window = WindowElement(hit.value).windowOrOwner()) return window;
    return getCurrentlyFocusedWindow();
}

std::optional<ax::Element> KDMacWinHandler::windowUnderPointer() {
    const auto element = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    if (!element) return std::nullopt;
    if (auto window = WindowElement(element).owningWindow()) return window;
    // An element without an owning window is returned as it is, so the result need not be a
    // window.
    return element;
}

std::optional<ax::Element> KDMacWinHandler::activeWindow() { return getCurrentlyFocusedWindow(); }

void KDMacWinHandler::movingWindowTo(QLNWindowActionID action) {
    if (!isAPIActivated()) return;
    changeWindowSize_forWindow(action, activeWindow());
}

void KDMacWinHandler::snapWithDraggingArea(int) {}

void KDMacWinHandler::loopThrough() {
    // Continues from the last action that reached placement. Cycle itself is handled before
    // lastWindowAction is set, so repeated calls move on step by step.
    changeWindowSize(engine::nextCycleAction(lastWindowAction, settings.cycle_quarters));
}

int KDMacWinHandler::careForDrawer_position(const std::optional<ax::Element>& window, ns::Point) {
    return WindowElement(window).drawerWidth();
}

void KDMacWinHandler::showMoveToNextMonitorWarningMT() {
    if (moveWarningShown) return;
    // Set before the modal alert, which keeps handling events while it is open; a second call in
    // that time returns at once.
    moveWarningShown = true;
    ns::Alert alert;
    alert.setAlertStyle(ns::AlertStyle::Informational);
    const ns::Bundle& bundle = ns::Bundle::mainBundle();
    alert.setMessageText(bundle.localizedStringForKey(kWarningTitle));
    alert.setInformativeText(bundle.localizedStringForKey(kWarningText));
    alert.addButtonWithTitle(bundle.localizedStringForKey(kWarningButton));
    alert.runModal();
    ns::UserDefaults::standard().setBool_forKey(true, kWarningShownKey);
}

// ---- The engine ------------------------------------------------------------

void KDMacWinHandler::changeWindowSize_forWindow_isSmooth_mousePosition_cycle(
    QLNWindowActionID action, const std::optional<ax::Element>& givenWindow, bool isSmooth,
    ns::Point mousePosition, int cycle) {
    // No title-bar mark from here; a pending one is still picked up inside.
    runWindowAction(action, givenWindow, isSmooth, mousePosition, cycle, false);
}

// Chooses the window, lets the planner compute the frames, places the window, reads it back and
// records the result. When the planner finds no source for the action, the function calls itself
// with the action the planner chose, the opposite isSmooth and a higher cycle. The cycle check
// ends this after the second run.
void KDMacWinHandler::runWindowAction(QLNWindowActionID action, const std::optional<ax::Element>& givenWindow,
                                      bool isSmooth, ns::Point mousePosition, int cycle, bool titlebarMark) {
    const KDApiAccess::ActionScope scope;
    postMenuCheckLater();
    // The menu check above is already posted, so it follows an action the engine does not handle
    // as well.
    if (!engine::engineHandles(action)) return;

    // Noted before the fallbacks below fill in a window, because recordForSnap files a given
    // window differently. A null element counts as none.
    const bool windowGiven = givenWindow && !givenWindow->isNull();
    WindowElement window(givenWindow);
    if (!window) window = activeWindow();
    if (!window) window = theMovingWindow;
    window.setMessagingTimeout(kActedOnWindowTimeout);

    // A full screen window is left as it is for every action below, including close and quit.
    if (window.isFullScreen()) return;

    // These actions finish here and do not change lastWindowAction, so cycling later resumes from
    // the last placement.
    switch (action) {
    case wa::QuitApplication:
    case wa::HideApplication:
        if (window)
            if (const auto pid = ax::getPid(*window.element()); pid.ok())
                if (auto app = ns::RunningApplication::withProcessIdentifier(pid.value)) {
                    if (action == wa::QuitApplication) app->terminate();
                    else app->hide();
                }
        return;
    case wa::CloseWindow: closeWindow(window.element()); return;
    case wa::MinimizeWindow: minimizeWindow(window.element()); return;
    case wa::Cycle: loopThrough(); return;
    case wa::RestoreOldSize: resizeWindowToOldSizeIfNecessary_restoreOldPosition(window.element(), true); return;
    default: break;
    }

    lastWindowAction = action;
    // Allows cycles 0 and 1. A rerun that again finds no source calls with cycle 2 and stops here.
    if (cycle > 1) return;
    // A rerun of a shortcut is smooth and so keeps the pointer read in its first run; a rerun of a
    // drop is not, and takes the current pointer.
    if (!isSmooth) mousePosition = ns::Event::mouseLocation();

    const auto size = window.size();
    // Without a size nothing can be planned. A missing position is tolerated below and counts as
    // zero.
    if (!size) return;
    const ns::Point position = window.position().value_or(ns::Point{});
    const ns::Rect start{position, *size};

    const auto record = recordForSnap(*this, action, isSmooth, cycle, window, windowGiven, start,
                                      titlebarMark || titlebarActionPending);

    const engine::ScreenLayout layout = currentScreenLayout();
    const AppSnapValues app = currentAppSnapValues();
    engine::ActionRequest request;
    request.action = action;
    request.window = start;
    request.isSmooth = isSmooth;
    request.pointer = mousePosition;
    request.mouseSnappedPending = mouseSnappedPending;
    // Passed as functions so that the planner can ask the application when it needs the answer.
    // They refer to the local window, so the request must not outlive this call.
    request.drawerWidth = [&window, x = position.x] { return static_cast<double>(window.drawerWidth(x)); };
    request.sizeSettable = [&window] { return window.sizeSettable(); };
    const engine::ActionPlan plan = engine::planWindowAction(layout, settings, app, request);

    if (plan.choice.queueMoveWarning && !moveWarningQueued) {
        moveWarningQueued = true;
        // A delay of zero lets this action finish first; shown directly, the modal alert would
        // hold up the placement.
        performAfterDelay(0, [](KDMacWinHandler& h) { h.showMoveToNextMonitorWarningMT(); });
    }
    if (!plan.choice.source) {
        // The record's mark is handed on because recordForSnap has cleared the pending one.
        runWindowAction(plan.choice.action, window.element(), !isSmooth, mousePosition, cycle + 1,
                        record->snappedByTitlebar);
        return;
    }

    // Cleared only after a source was found, so the rerun above still sees the flag.
    mouseSnappedPending = false;
    if (plan.dock.dockWidthRight) dockWidthRight = *plan.dock.dockWidthRight;
    if (plan.centerOnNextMonitorInstead) {
        // This run is not smooth, so kNoPointer is replaced by the current pointer before it is
        // used.
        changeWindowSize_forWindow_isSmooth_mousePosition(wa::CenterOnNextMonitor, window.element(), false,
                                                          kNoPointer);
        return;
    }
    if (!plan.frames) return;
    // The planner may have changed the action. Placement and recording follow its choice, while
    // lastWindowAction and the record's lastSnapPosition keep the requested one.
    action = plan.action;
    const engine::TargetFrames& frames = *plan.frames;
    // Recorded before the placement, so the snap is known even if the frame cannot be read back
    // below. The recorded frame is the planner's own and may differ from the placed one.
    keepNewFrame(*this, action, record, frames.recorded.size, frames.recorded.origin);

    const ax::Element& w = *window.element();
    const PlacementTarget placement{layout.screens[plan.screens.target].frame, plan.dock.position, action};
    const bool deferred = placeWindow(*this, w, frames.placed, placement);

    const auto landed = window.frame();
    if (!landed) return;
    const auto correction =
        engine::correctReadBack(layout, settings, app, action, plan.screens, *landed);
    // Applications may refuse a size: asked for 700 wide, one with a minimum of 800 stays at 800.
    // Recording 800 lets the next snap recognize the window as untouched.
    ns::Size finalSize = landed->size;
    if (correction.placeAgain) {
        // A window of fixed size is not placed again, and the record keeps the planned frame from
        // above.
        if (!plan.sizeSettable) return;
        placeWindowAgain(*this, w, ns::Rect{correction.position, frames.placed.size}, placement);
        // Read again because the second placement may have changed the size; if that fails, the
        // requested size is taken.
        finalSize = window.size().value_or(frames.placed.size);
    }

    // A window whose placement waits for the retry still shows its old
    // frame, and recording that would make snap back take the snap for a
    // resize by hand. The frame the retry places it at is recorded instead:
    // after the drawer and fixed-size corrections, and with the window's own
    // size when that cannot be set.
    if (deferred) {
        keepNewFrame(*this, action, record, plan.sizeSettable ? frames.placed.size : start.size,
                     frames.placed.origin);
        return;
    }
    keepNewFrame(*this, action, record, finalSize, correction.position);
}
