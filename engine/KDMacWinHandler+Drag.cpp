// The drag and the modifier move as the event listener drives them: their
// start, the drop that ends them, and the steps of a modifier move or resize.

#include "engine/DBOverlayWindowBkgrnd.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"
#include "engine/OSVersion.h"
#include "engine/WindowElement.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "engine/KDHandlerHost.h"
#include "engine/KDSnapAreaDragTarget.h"
#include "shell/input/QLNApp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kDragEndedNotification = "MVLDragEnded";
constexpr double kDeferredDropRetryDelay = 0.5;
// The drop point sits this far inside the preview's corner, so that the
// action engine finds the preview's screen under it.
constexpr double kDropPointInset = 5;

KDSnapAreaDragTarget* snapAreas() {
    KDHandlerHost* host = KDMacWinHandler::host();
    return host ? host->snapAreaDragTarget() : nullptr;
}

bool highPerformanceMode() { return ns::UserDefaults::standard().boolForKey("MVLWindowSnappingHighPerformanceMode"); }

bool isFullScreen(const std::optional<ax::Element>& w) {
    const auto full = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXFullScreen", w);
    return full && full->asBool() && *full->asBool();
}

} // namespace

void KDMacWinHandler::startRelativeWindowMoving() { startRelativeWindowMovingSynth(false); }

void KDMacWinHandler::startRelativeWindowMovingSynth(bool) {
    if (!isAPIActivated()) return;
    relativeMoveJustStarted = true;
    relativeMovingActive = true;
}

// ---- The drop ------------------------------------------------------------------

// One drag ends once: a second call for the same release (both taps deliver
// it) finds nothing in progress and posts nothing.
void KDMacWinHandler::stopRelativeWindowMoving() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!relativeMovingActive && !grabDeferred) {
        movingWindowTitle.reset();
        return;
    }
    ns::NotificationCenter::defaultCenter().post(kDragEndedNotification);
    stopRelativeWindowMovingWithoutNotice();
}

void KDMacWinHandler::stopRelativeWindowMovingWithoutNotice() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (grabDeferred) {
        theMovingWindow = getCurrentlyFocusedWindow();
        grabDeferred = false;
        if (theStageFocusedWindow && !tabTearOff && theMovingWindow == theStageFocusedWindow) {
            // No other window came out of the strip: nothing to snap, and the
            // drag ends here as any other does.
            closeHighlightWindow();
            relativeMovingActive = false;
            endDrag();
            return;
        }
        performAfterDelay(kDeferredDropRetryDelay, [](KDMacWinHandler& h) {
            if (engine::runningOnAtLeast(13) && MVLStageManagerUtility::stageManagerEnabled()) {
                const auto s = h.screenWithMouseCursor();
                h.stageManagerLeftGap = h.stageManagerLeftGapForScreen(s);
                h.stageManagerSnappingIncrease = h.stageManagerSnappingIncreaseForScreen(s);
            }
            if (h.tabTearOff) {
                h.theMovingWindow = h.getCurrentlyFocusedWindow();
                h.theStageFocusedWindow.reset();
            }
            h.stopRelativeWindowMovingWithoutNotice();
        });
        return;
    }

    tabTearOff = false;
    if (!relativeMovingActive) return;
    relativeMovingActive = false;
    // A drop inside a Snap Area is the coordinator's; its view closed the
    // edge preview when the pointer went in.
    if (KDSnapAreaDragTarget* c = snapAreas()) c->checkInsideView(nullptr);
    if (highlightWindow) {
        const ns::Point p{highlightWindow->finalFrame.minX() + kDropPointInset,
                          highlightWindow->frame().minY() + kDropPointInset};
        const QLNHighlightPosition position = highlightPosition;
        highlightWindow->close();
        highlightWindow.reset();
        if (!highPerformanceMode()) previousHighlightWindows.clear();
        previewRequested = false;
        highlightPosition = HighlightPosition::None;
        if (const auto action = actionForHighlightPosition(position))
            changeWindowSize_forWindow_isSmooth_mousePosition(*action, theMovingWindow, true, p);
    }
    highlightPosition = HighlightPosition::None;
    endDrag();
}

// What every drag and modifier move leaves behind at its end.
void KDMacWinHandler::endDrag() {
    if (stageManagerIndicatorWindow) stageManagerIndicatorWindow->close();
    stageManagerIndicatorWindow.reset();
    if (delayTimer) delayTimer->invalidate();
    delayTimer.reset();
    previewRequested = false;
    firstRelativeMove = true;
    movingWindowRaised = false;
    firstRelativeResize = true;
    theMovingWindow.reset();
    theResizingWindow.reset();
    theStageFocusedWindow.reset();
    tabTearOff = false;
    stripStartSuppressedRight = stripStartSuppressedLeft = false;
    // The title names the dragged window only while it is dragged.
    movingWindowTitle.reset();
}

void KDMacWinHandler::stopRelativeWindowResizing() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (highlightWindow) {
        highlightWindow->close();
        highlightWindow.reset();
        if (!highPerformanceMode()) previousHighlightWindows.clear();
        highlightPosition = HighlightPosition::None;
    }
    movingWindowRaised = false;
    firstRelativeMove = true;
    firstRelativeResize = true;
}

// ---- Modifier move and resize ------------------------------------------------------

// The pending travel is applied once its magnitude reaches a whole point,
// after the threshold has been passed once; true when anything is to move.
bool KDMacWinHandler::takePendingTravel(double dx, double dy, double& outX, double& outY) {
    pendingDX += dx;
    pendingDY += dy;
    if (!relativeThresholdPassed) {
        const double t = settings.QLNMoveTreshold;
        if (std::abs(pendingDX) < t && std::abs(pendingDY) < t) return false;
        relativeThresholdPassed = true;
    }
    if (std::abs(pendingDX) < 1 && std::abs(pendingDY) < 1) return false;
    outX = outY = 0;
    if (std::abs(pendingDX) >= 1) {
        outX = pendingDX;
        pendingDX = 0;
    }
    if (std::abs(pendingDY) >= 1) {
        outY = pendingDY;
        pendingDY = 0;
    }
    return true;
}

void KDMacWinHandler::raiseMovingWindowOnce(const std::optional<ax::Element>& w) {
    if (!settings.bringMovingWindowToFront || movingWindowRaised || !w) return;
    KDApiAccess::performAction(*w, "AXRaise");
    if (const auto pid = ax::getPid(*w); pid.ok())
        if (auto app = ns::RunningApplication::withProcessIdentifier(pid.value))
            app->activateWithOptions(ns::kApplicationActivateIgnoringOtherApps);
    movingWindowRaised = true;
}

void KDMacWinHandler::changeWindowPositionRelativeToX_andY(double dx, double dy) {
    windowDidMove = true;
    checkMousePositionAndCreateHighlightWindowIfNecessary();
    grabStartedByDrag = false;
    if (firstRelativeMove) {
        relativeThresholdPassed = false;
        if (highlightWindow) {
            highlightWindow->close();
            highlightWindow.reset();
            if (!highPerformanceMode()) previousHighlightWindows.clear();
            highlightPosition = HighlightPosition::None;
            return;
        }
        movingWindowRaised = false;
        firstRelativeMove = false;
        theMovingWindow.reset();
        const bool grabbed = fetchWindowUnderCursorNOTStartedByDrag();
        if (!grabbed && relativeMoveJustStarted) {
            pendingDX = pendingDY = 0;
            firstRelativeMove = true;
        }
        if (!grabbed || isFullScreen(theMovingWindow)) theMovingWindow.reset();
        return;
    }
    const auto w = theMovingWindow;
    if (!w) return;
    const auto position = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXPosition", w);
    if (!position || !position->asPoint()) return;
    double mx = 0, my = 0;
    if (!takePendingTravel(dx, dy, mx, my)) return;
    ns::Point q = *position->asPoint();
    q.x += mx;
    q.y += my;
    KDApiAccess::setAttributeValue(*w, "AXPosition", ax::Value(q));
    if (relativeMoveJustStarted) {
        relativeMoveJustStarted = false;
        pendingDX = pendingDY = 0;
        if (settings.snapBack) resizeWindowToOldSizeIfNecessary();
    }
    raiseMovingWindowOnce(w);
}

// Never below one point, nor below the size the application says it
// needs, in either dimension.
void KDMacWinHandler::changeWindowSizeRelativeToX_andY(double dx, double dy) {
    if (firstRelativeResize) {
        pendingDX = pendingDY = 0;
        relativeThresholdPassed = false;
        if (highlightWindow) {
            highlightWindow->close();
            highlightWindow.reset();
            if (!highPerformanceMode()) previousHighlightWindows.clear();
            highlightPosition = HighlightPosition::None;
        }
        movingWindowRaised = false;
        firstRelativeResize = false;
        if (!fetchWindowUnderCursorNOTStartedByDrag()) {
            firstRelativeResize = true;
            movingWindowRaised = false;
            return;
        }
        theResizingWindow = theMovingWindow;
    }
    const auto w = theResizingWindow;
    if (!w || isFullScreen(theMovingWindow)) return;
    const auto size = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", w);
    if (!size || !size->asSize()) return;
    double sx = 0, sy = 0;
    if (!takePendingTravel(dx, dy, sx, sy)) return;
    ns::Size s = *size->asSize();
    // A size of zero or less is no window: the resize stops at one point.
    if (sx != 0) s.width = std::max(1.0, s.width + sx);
    if (sy != 0) s.height = std::max(1.0, s.height + sy);
    KDApiAccess::setAttributeValue(*w, "AXSize", ax::Value(s));
    raiseMovingWindowOnce(w);
}
