// The drag and the modifier move as the event listener drives them: their
// start and end, the check on every drag event, the steps of a modifier
// move or resize, and the title-bar double-click.

#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"

#include <cmath>

void KDMacWinHandler::startRelativeWindowMoving() { startRelativeWindowMovingSynth(false); }

void KDMacWinHandler::startRelativeWindowMovingSynth(bool) {
    if (!isAPIActivated()) return;
    relativeMoveJustStarted = true;
    relativeMovingActive = true;
}

// The drop. No preview is shown while the drag decision builds none, so the
// drop snaps nothing; it ends the drag and forgets what the grab recorded.
void KDMacWinHandler::stopRelativeWindowMoving() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    relativeMovingActive = false;
    theMovingWindow.reset();
    theStageFocusedWindow.reset();
    grabDeferred = false;
    tabTearOff = false;
    stripStartSuppressedRight = stripStartSuppressedLeft = false;
    // The title names the dragged window only while it is dragged.
    movingWindowTitle.reset();
    firstRelativeMove = true;
    firstRelativeResize = true;
    movingWindowRaised = false;
}

// The drag check: whether the held window has really moved.
void KDMacWinHandler::checkMousePositionAndCreateHighlightWindowIfNecessary() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    checkIfMoved();
}

// One step of a modifier move: the first grabs the window under the
// pointer, the others move it by the pointer's travel in whole points.
void KDMacWinHandler::changeWindowPositionRelativeToX_andY(double dx, double dy) {
    if (firstRelativeMove) {
        pendingDX = pendingDY = 0;
        movingWindowRaised = false;
        firstRelativeMove = false;
        theMovingWindow.reset();
        if (!fetchWindowUnderCursorNOTStartedByDrag()) {
            if (relativeMoveJustStarted) firstRelativeMove = true;
            theMovingWindow.reset();
        }
        return;
    }
    if (!theMovingWindow) return;
    const auto position = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXPosition", theMovingWindow);
    if (!position || !position->asPoint()) return;
    pendingDX += dx;
    pendingDY += dy;
    if (std::abs(pendingDX) < 1 && std::abs(pendingDY) < 1) return;
    ns::Point q = *position->asPoint();
    if (std::abs(pendingDX) >= 1) {
        q.x += pendingDX;
        pendingDX = 0;
    }
    if (std::abs(pendingDY) >= 1) {
        q.y += pendingDY;
        pendingDY = 0;
    }
    ax::setAttributeValue(*theMovingWindow, "AXPosition", ax::Value(q));
    if (relativeMoveJustStarted) {
        relativeMoveJustStarted = false;
        pendingDX = pendingDY = 0;
        if (settings.snapBack) resizeWindowToOldSizeIfNecessary();
    }
}

// One step of a modifier resize: the first grabs, the others resize by the
// pointer's travel in whole points.
void KDMacWinHandler::changeWindowSizeRelativeToX_andY(double dx, double dy) {
    if (firstRelativeResize) {
        pendingDX = pendingDY = 0;
        movingWindowRaised = false;
        firstRelativeResize = false;
        if (!fetchWindowUnderCursorNOTStartedByDrag()) {
            firstRelativeResize = true;
            return;
        }
        theResizingWindow = theMovingWindow;
    }
    if (!theResizingWindow) return;
    const auto size = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", theResizingWindow);
    if (!size || !size->asSize()) return;
    pendingDX += dx;
    pendingDY += dy;
    if (std::abs(pendingDX) < 1 && std::abs(pendingDY) < 1) return;
    ns::Size s = *size->asSize();
    if (std::abs(pendingDX) >= 1) {
        s.width = std::max(1.0, s.width + pendingDX);
        pendingDX = 0;
    }
    if (std::abs(pendingDY) >= 1) {
        s.height = std::max(1.0, s.height + pendingDY);
        pendingDY = 0;
    }
    ax::setAttributeValue(*theResizingWindow, "AXSize", ax::Value(s));
}

// A double-click: when it hit the title bar of a standard window, the
// configured action runs on that window.
bool KDMacWinHandler::checkTitlebarAndPerformAction(QLNWindowActionID action) {
    const ns::Point p = KDApiAccess::mousePosition();
    const auto window = getWindowAtPosition(p);
    if (!window) return false;
    const auto full = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXFullScreen", window);
    if (full && full->asBool() && *full->asBool()) return false;
    if (!KDApiAccess::valueOfExistingAttribute_ofUIElement("AXCloseButton", window)) return false;
    const ns::Rect f = KDApiAccess::frameForAXUIElement(window);
    if (f.width() < 20 || f.height() < 20) return false;
    const double depth = p.y - f.minY();
    if (depth <= 0 || depth >= kTitlebarDepth) return false;
    titlebarActionPending = true;
    moveWindowAtPosition_toPosition(p, action);
    return true;
}
