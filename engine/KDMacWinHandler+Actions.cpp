// The action engine: from a window action id to a window on its frame.
// The frame arithmetic lives in WindowActionFrames; this file chooses the
// window, asks the platform for what the arithmetic needs, places the window
// through Accessibility, reads it back and keeps the snapped-window record.

#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/Bundle.h"
#include "engine/WindowActionFrames.h"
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
constexpr float kActedOnWindowTimeout = 3.5f;
// Between the delayed size and the position that follows it.
constexpr double kRetryPositionDelay = 0.2;

constexpr const char* kMenuCheckNotification = "MVLCheckMenuPositions";
constexpr const char* kWarningShownKey = "nextMonitorMoveWarningShowed";
constexpr const char* kWarningTitle = "Move to next monitor";
constexpr const char* kWarningText =
    "This move action does NOT resize the window in any way. So if you move it from a monitor with menubar "
    "shown the space for the menubar will not be filled on the other monitor. Also because of this it only "
    "works on monitors with the same resolution.";
constexpr const char* kWarningButton = "Ok, don't show this message again";

// The ids the engine gives a frame, or handles before the frame (the
// application and window commands, the cycle, the restore). Other ids
// that reach it (menus, layouts, floating copies, no action) do nothing.
bool engineHandles(QLNWindowActionID a) {
    if (a >= wa::Maximize && a <= wa::RightThird) return true;
    switch (a) {
    case wa::TopLeftWithoutResizing:
    case wa::TopRightWithoutResizing:
    case wa::LeftTwoThirds:
    case wa::RightTwoThirds:
    case wa::Cycle:
    case wa::QuitApplication:
    case wa::HideApplication:
    case wa::CloseWindow:
    case wa::MinimizeWindow:
        return true;
    default:
        return false;
    }
}

std::optional<ns::Size> sizeOf(const std::optional<ax::Element>& w) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", w);
    return v ? v->asSize() : std::nullopt;
}

std::optional<ns::Point> positionOf(const std::optional<ax::Element>& w) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXPosition", w);
    return v ? v->asPoint() : std::nullopt;
}

// A delayed retry may find its window closed; it then does nothing rather
// than send requests that can only fail.
bool isGone(const ax::Element& w) { return ax::copyAttributeNames(w).error == ax::Error::invalidUIElement; }

// Three keys are read from the user defaults at each use rather than by the
// settings reader; the arithmetic reads them from the settings value.
void readPointOfUseSettings(KDSettings& s) {
    auto& d = ns::UserDefaults::standard();
    s.windowToMove = d.integerForKey("windowToMove");
    s.cycle_quarters = d.boolForKey("cycle_quarters");
    s.nextMonitorMoveWarningShowed = d.boolForKey(kWarningShownKey);
}

void postMenuCheckLater() {
    ns::dispatchAfter(kMenuCheckDelay, [] { ns::NotificationCenter::defaultCenter().post(kMenuCheckNotification); });
}

// What a placement needs besides the window: the target screen's frame
// (screen coordinates), the Dock side and the size parameter.
struct PlacementTarget {
    ns::Rect screenRect;
    int dockPosition = 0;
    QLNWindowActionID parameter = 0;
};

// The placement pattern: enhanced interface off, position, then either the
// position check's delayed retry or size, position and size again. Answers
// whether the size was left to the retry.
bool placeWindow(KDMacWinHandler& h, const ax::Element& w, const ns::Rect& frame, const PlacementTarget& t) {
    const bool switchedOff = !h.settings.QLNDisableEnhancementCheck && h.prepareSnapForWindow(w);
    h.setPosition_forWindow(frame.origin, w);
    const bool deferred = h.settings.QLNBrokenAPICheckEnabled && !h.windowLandedAt(w, frame.origin);
    if (deferred) {
        h.performAfterDelay(h.settings.QLNBrokenAPICheckDelay, [w, frame, t](KDMacWinHandler& handler) {
            if (isGone(w)) return;
            handler.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(
                frame.size, w, t.screenRect, frame.origin, t.dockPosition, t.parameter);
            handler.performAfterDelay(kRetryPositionDelay, [w, frame](KDMacWinHandler& later) {
                if (isGone(w)) return;
                later.setPosition_forWindow(frame.origin, w);
            });
        });
    } else {
        h.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(frame.size, w, t.screenRect,
                                                                              frame.origin, t.dockPosition,
                                                                              t.parameter);
        h.setPosition_forWindow(frame.origin, w);
        h.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(frame.size, w, t.screenRect,
                                                                              frame.origin, t.dockPosition,
                                                                              t.parameter);
    }
    if (switchedOff) h.cleanUpAfterSnap_restoreEnhancements(w, true);
    return deferred;
}

// Placing again after the read-back: one size request, without a parameter,
// after the position; the delayed form sets only the size.
void placeWindowAgain(KDMacWinHandler& h, const ax::Element& w, const ns::Rect& frame, const PlacementTarget& t) {
    const bool switchedOff = !h.settings.QLNDisableEnhancementCheck && h.prepareSnapForWindow(w);
    h.setPosition_forWindow(frame.origin, w);
    if (h.settings.QLNBrokenAPICheckEnabled && !h.windowLandedAt(w, frame.origin)) {
        h.performAfterDelay(h.settings.QLNBrokenAPICheckDelay, [w, frame, t](KDMacWinHandler& handler) {
            if (isGone(w)) return;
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
// what it is snapped. It joins the list only once a new size is kept.
// A window other than the focused one (the one under the overview menu's
// point, say) is recorded under its own number: under the frontmost
// window's, a later restore of either would take the other's frame.
std::shared_ptr<APIWindow> recordForSnap(KDMacWinHandler& h, QLNWindowActionID action, bool isSmooth, int cycle,
                                         const ns::Rect& window, const std::optional<ax::Element>& element) {
    std::int64_t number;
    if (isSmooth && !h.settings.snapBack) number = -2;
    else if (const auto focused = isSmooth ? element : h.getCurrentlyFocusedWindow(); element && focused && !(*element == *focused))
        number = h.getWindowNumberForAXUIElementRef(element);
    else number = h.getWindowNumberUbar(isSmooth ? false : h.checkUbar());
    auto record = h.getApiWindowWithID(number);
    record->snappedViaNormalDrag = h.grabStartedByDrag;
    record->snappedViaSynthDrag = false;
    if (h.titlebarActionPending) {
        h.titlebarActionPending = false;
        record->snappedByTitlebar = true;
        h.tilebarSnapTime = ns::now();
        h.titlebarSnapPoint = KDApiAccess::mousePosition();
    } else {
        record->snappedByTitlebar = false;
    }
    record->dragSnapped = isSmooth && cycle == 0;
    // Successive snaps keep the frame from before the first one.
    if (record->newSize.width != window.width() && record->newSize.height != window.height()) {
        record->oldSize = window.size;
        record->oldPosition = window.origin;
    }
    record->lastSnapPosition = action;
    return record;
}

void keepNewFrame(KDMacWinHandler& h, QLNWindowActionID action, const std::shared_ptr<APIWindow>& record,
                  ns::Size size, ns::Point position) {
    if (!h.settings.snapBack || !wa::recordsNewSize(action)) return;
    record->newSize = size;
    record->resizedPosition = position;
    h.addWindowToList(record);
}

} // namespace

void KDMacWinHandler::performAfterDelay(double seconds, std::function<void(KDMacWinHandler&)> block) {
    std::weak_ptr<KDMacWinHandler*> alive = lifetime_;
    ns::dispatchAfter(seconds, [alive, block = std::move(block)] {
        if (const auto self = alive.lock()) block(**self);
    });
}

// ---- Entries ---------------------------------------------------------------

void KDMacWinHandler::moveWindow(QLNWindowActionID action) {
    if (!isAPIActivated()) return;
    const auto window = getCurrentlyFocusedWindow();
    if (!window) return;
    if (action == wa::RestoreOldSize) resizeWindowToOldSizeIfNecessary_restoreOldPosition(window, true);
    changeWindowSize_forWindow(action, window);
}

void KDMacWinHandler::changeWindowSize(QLNWindowActionID action) {
    readPointOfUseSettings(settings);
    std::optional<ax::Element> window;
    if (settings.windowToMove != 0) {
        const ns::Point p = KDApiAccess::mousePosition();
        window = KDApiAccess::elementAtPosition_forSystemWide(p, systemWide);
        if (window) {
            const auto owner = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXWindow", window);
            if (const auto e = owner ? owner->asElement() : std::nullopt; e && !e->isNull()) window = e;
        }
    } else {
        window = getCurrentlyFocusedWindow();
    }
    if (!window) return;
    changeWindowSize_forWindow(action, window);
}

void KDMacWinHandler::changeWindowSize_forWindow(QLNWindowActionID action, const std::optional<ax::Element>& window) {
    if (action == wa::RestoreOldSize) {
        resizeWindowToOldSizeIfNecessary_restoreOldPosition(window, true);
        return;
    }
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
    changeWindowSize_forWindow(action, getWindowAtPosition(globalPoint));
}

void KDMacWinHandler::moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
    ns::Point screenPoint, QLNWindowActionID action, bool smooth, bool useActiveWindow, bool mouseSnapped) {
    if (!isAPIActivated()) return;
    if (action == wa::OverviewMenu) {
        // The menu's items act on the window at the point, which the menu
        // takes in global coordinates.
        showOverviewMenu(carbonPointFrom(screenPoint));
        return;
    }
    auto window = useActiveWindow ? activeWindow() : getWindowAtPosition(KDApiAccess::mousePosition());
    if (!window) window = theMovingWindow;
    if (!window && !useActiveWindow) window = activeWindow();
    mouseSnappedPending = mouseSnapped;
    // These two ids place no window: the call only leaves the pending flag set.
    if (action == 2010 || action == 2011) return;
    changeWindowSize_forWindow_isSmooth_mousePosition_cycle(action, window, smooth, screenPoint, 0);
}

std::optional<ax::Element> KDMacWinHandler::getWindowAtPosition(ns::Point globalPoint) {
    const ax::Element lookup = ax::systemWide();
    ax::setMessagingTimeout(lookup, settings.QLNWindowSnappingTimeout);
    const auto hit =
        ax::copyElementAtPosition(lookup, static_cast<float>(globalPoint.x), static_cast<float>(globalPoint.y));
    if (!hit.ok()) return std::nullopt;
    if (hit.value.isNull()) return getCurrentlyFocusedWindow();
    const auto role = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXRole", hit.value);
    if (role && role->asString() == "AXWindow") return hit.value;
    const auto owner = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXWindow", hit.value);
    if (const auto e = owner ? owner->asElement() : std::nullopt; e && !e->isNull()) return e;
    return getCurrentlyFocusedWindow();
}

std::optional<ax::Element> KDMacWinHandler::activeWindow() { return getCurrentlyFocusedWindow(); }

void KDMacWinHandler::movingWindowTo(QLNWindowActionID action) {
    if (!isAPIActivated()) return;
    changeWindowSize_forWindow(action, activeWindow());
}

void KDMacWinHandler::snapWithDraggingArea(int) {}

void KDMacWinHandler::loopThrough() {
    readPointOfUseSettings(settings);
    changeWindowSize(engine::nextCycleAction(lastWindowAction, settings.cycle_quarters));
}

int KDMacWinHandler::careForDrawer_position(const std::optional<ax::Element>& window, ns::Point) {
    if (!window) return 0;
    const auto children = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXChildren", window);
    const auto list = children ? children->asElements() : std::nullopt;
    if (!list) return 0;
    for (const ax::Element& child : *list) {
        const auto role = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXRole", child);
        if (!role || role->asString() != "AXDrawer") continue;
        const auto size = sizeOf(child);
        const int width = static_cast<int>(size ? size->width : 0);
        const ns::Point drawerAt = positionOf(child).value_or(ns::Point{});
        const ns::Point windowAt = positionOf(window).value_or(ns::Point{});
        return drawerAt.x > windowAt.x ? width : -width;
    }
    return 0;
}

void KDMacWinHandler::showMoveToNextMonitorWarningMT() {
    if (moveWarningShown) return;
    moveWarningShown = true;
    ns::Alert alert;
    alert.setAlertStyle(ns::AlertStyle::Informational);
    const ns::Bundle& bundle = ns::Bundle::mainBundle();
    alert.setMessageText(bundle.localizedStringForKey(kWarningTitle));
    alert.setInformativeText(bundle.localizedStringForKey(kWarningText));
    alert.addButtonWithTitle(bundle.localizedStringForKey(kWarningButton));
    alert.runModal();
    ns::UserDefaults::standard().setBool_forKey(true, kWarningShownKey);
    settings.nextMonitorMoveWarningShowed = true;
}

// ---- The engine ------------------------------------------------------------

void KDMacWinHandler::changeWindowSize_forWindow_isSmooth_mousePosition_cycle(
    QLNWindowActionID action, const std::optional<ax::Element>& givenWindow, bool isSmooth,
    ns::Point mousePosition, int cycle) {
    postMenuCheckLater();
    if (!engineHandles(action) && action != wa::RestoreOldSize) return;

    std::optional<ax::Element> window = givenWindow;
    if (!window) window = activeWindow();
    if (!window) window = theMovingWindow;
    if (window) ax::setMessagingTimeout(*window, kActedOnWindowTimeout);

    if (const auto fullScreen = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXFullScreen", window);
        fullScreen && fullScreen->asBool().value_or(false))
        return;

    switch (action) {
    case wa::QuitApplication:
    case wa::HideApplication:
        if (window)
            if (const auto pid = ax::getPid(*window); pid.ok())
                if (auto app = ns::RunningApplication::withProcessIdentifier(pid.value)) {
                    if (action == wa::QuitApplication) app->terminate();
                    else app->hide();
                }
        return;
    case wa::CloseWindow: closeWindow(window); return;
    case wa::MinimizeWindow: minimizeWindow(window); return;
    case wa::Cycle: loopThrough(); return;
    case wa::RestoreOldSize: resizeWindowToOldSizeIfNecessary_restoreOldPosition(window, true); return;
    default: break;
    }

    lastWindowAction = action;
    if (cycle > 1) return;
    if (!isSmooth) mousePosition = ns::Event::mouseLocation();

    const auto size = sizeOf(window);
    if (!size) return;
    const ns::Point position = positionOf(window).value_or(ns::Point{});
    const ns::Rect start{position, *size};

    const auto record = recordForSnap(*this, action, isSmooth, cycle, start, window);

    readPointOfUseSettings(settings);
    const engine::ScreenLayout layout = currentScreenLayout();
    const ns::Point centre = engine::windowCentreForAction(layout, settings, start);
    const auto choice = engine::chooseSourceScreen(layout.screens, action, isSmooth, centre, mousePosition,
                                                   mouseSnappedPending, settings);
    if (choice.queueMoveWarning && !moveWarningQueued) {
        moveWarningQueued = true;
        performAfterDelay(0, [](KDMacWinHandler& h) { h.showMoveToNextMonitorWarningMT(); });
    }
    action = choice.action;
    if (!choice.source) {
        changeWindowSize_forWindow_isSmooth_mousePosition_cycle(action, window, !isSmooth, mousePosition, cycle + 1);
        return;
    }

    mouseSnappedPending = false;
    const auto target = engine::targetScreenFor(layout.screens.size(), *choice.source, action);
    action = target.action;
    const auto screens = engine::resolveActionScreens(layout, settings, *choice.source, target.target);
    const auto dock = engine::dockPositionFor(layout.screens[target.target], screens.usable);
    if (dock.dockWidthRight) dockWidthRight = *dock.dockWidthRight;

    if (action == wa::MoveToNextMonitor &&
        !engine::nextMonitorKeepsSize(layout.screens, screens.source, screens.target)) {
        changeWindowSize_forWindow_isSmooth_mousePosition(wa::CenterOnNextMonitor, window, false, {-1, -1});
        return;
    }

    const AppSnapValues app = currentAppSnapValues();
    const double drawer = careForDrawer_position(window, position);
    const bool sizeSettable = KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", window);
    const auto frames = engine::targetFramesForAction(layout, settings, app, action, start, screens, sizeSettable,
                                                      drawer);
    if (!frames) return;
    keepNewFrame(*this, action, record, frames->recorded.size, frames->recorded.origin);

    const PlacementTarget placement{layout.screens[target.target].frame, dock.position, action};
    const bool deferred = placeWindow(*this, *window, frames->placed, placement);

    const auto landedSize = sizeOf(window);
    const auto landedPosition = positionOf(window);
    if (!landedSize || !landedPosition) return;
    const auto correction = engine::correctReadBack(layout, settings, app, action, screens,
                                                    ns::Rect{*landedPosition, *landedSize});
    if (correction.placeAgain) {
        if (!sizeSettable) return;
        placeWindowAgain(*this, *window, ns::Rect{correction.position, frames->placed.size}, placement);
    }

    // A window whose placement waits for the retry still shows its old
    // frame: recording that as the snapped frame would make snap back take
    // the snap for a resize by hand. The frame asked for stays recorded.
    if (deferred) return;
    keepNewFrame(*this, action, record, sizeOf(window).value_or(frames->placed.size), correction.position);
}
