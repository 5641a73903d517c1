// The primitives every placement uses: position, size with read-back and at
// most one corrective intermediate size, the enhanced interface switched off
// for the placement, and the check whether the window landed.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "shell/input/QLNApp.h"

#include <cmath>

namespace {

// Every position or size request waits this long for the application.
constexpr float kFrameRequestTimeout = 2.5f;
// A window counts as landed this close to the requested position.
constexpr double kLandedTolerance = 3;

// Size parameters with a meaning of their own.
constexpr int kSkipFullScreenGuard = 16;
constexpr int kNoKick = 1337;

} // namespace

void KDMacWinHandler::setPosition_forWindow(ns::Point position, const std::optional<ax::Element>& window) {
    if (!window) return;
    ax::setMessagingTimeout(*window, kFrameRequestTimeout);
    KDApiAccess::setAttributeValue(*window, axname::Position, ax::Value(position));
}

void KDMacWinHandler::setSize_forWindow_atScreenRect_atPosition_dockPosition(ns::Size size,
                                                                            const std::optional<ax::Element>& window,
                                                                            const ns::Rect& screenRect, ns::Point position,
                                                                            int dockPosition) {
    setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(size, window, screenRect, position, dockPosition, -1);
}

// Applications that keep an old size for a request close to it are pushed
// with a small intermediate size first, after which the wanted size takes.
void KDMacWinHandler::setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(
    ns::Size size, const std::optional<ax::Element>& window, const ns::Rect& screenRect, ns::Point,
    int, int parameter) {
    if (!window) return;
    const double w = size.width;
    const double h = size.height;
    ax::setMessagingTimeout(*window, kFrameRequestTimeout);
    const bool settable = KDApiAccess::accessibilityAttribute_isSettableForElement(axname::Size, window);
    if (settable) KDApiAccess::setAttributeValue(*window, axname::Size, ax::Value(size));

    const auto readBack = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Size, window);
    const ns::Size current = readBack ? readBack->asSize().value_or(ns::Size{}) : ns::Size{};

    // A window as wide as the screen, or taller than it while narrower, is
    // full screen or about to be; a kick would only fight the system. A
    // request that leaves exactly the room of a Dock on the right is fine.
    if (parameter != kSkipFullScreenGuard) {
        const bool fillsScreen = current.width >= screenRect.width() || (w < screenRect.width() && h > screenRect.height());
        if (fillsScreen && std::fabs(w - screenRect.width()) != dockWidthRight) return;
    }

    const double dx = std::fabs(current.width - w);
    const double dy = std::fabs(current.height - h);
    const std::shared_ptr<QLNApp> app = currentApp();
    const double mw = app->minSize.width;
    const double mh = app->minSize.height;
    const bool noMinWidth = mw < 1;
    const bool noMinHeight = mh < 1;

    ns::Size kick;
    if (dx > 8 && (noMinWidth || w - mw > 8) && dy > 13 && (noMinHeight || h - mh > 13)) {
        kick = {w / 10, h / 10};
    } else if (dx > 8 && std::fabs(mw - w) > 8 && dy < 13 && (noMinHeight || h - mh < 13)) {
        // Mail answers a narrow intermediate size by closing its sidebar.
        if (app->appIdentifier == "com.apple.mail") return;
        kick = {w / 10, h};
    } else if (dx < 8 && (noMinWidth || w - mw < 8) && dy > 13 && (noMinHeight || h - mh > 13)) {
        kick = {w, h / 1.3};
    } else if (settings.QLNLeaveGapAboveDock && settings.QLNGapAboveDock > 0.4f &&
               dy == static_cast<double>(settings.QLNGapAboveDock) && (noMinHeight || h - mh > 13)) {
        kick = {w, h / 1.1};
    } else {
        return;
    }

    // The snap-back restore wants the old size exactly, never a detour.
    if (parameter == kNoKick || !settable) return;
    KDApiAccess::setAttributeValue(*window, axname::Size, ax::Value(kick));
    KDApiAccess::setAttributeValue(*window, axname::Size, ax::Value(size));
}

bool KDMacWinHandler::prepareSnapForWindow(const std::optional<ax::Element>& window) {
    if (!window) return false;
    const auto pid = ax::getPid(*window);
    if (!pid.ok()) return false;
    const ax::Element app = ax::application(pid.value);
    const auto enhanced = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::EnhancedUserInterface, app);
    if (!enhanced || !enhanced->asBool().value_or(false)) return false;
    KDApiAccess::setAttributeValue(app, axname::EnhancedUserInterface, ax::Value(false));
    return true;
}

void KDMacWinHandler::cleanUpAfterSnap_restoreEnhancements(const std::optional<ax::Element>& window, bool) {
    if (settings.QLNDisableEnhancementRestore || !window) return;
    const auto pid = ax::getPid(*window);
    if (!pid.ok()) return;
    KDApiAccess::setAttributeValue(ax::application(pid.value), axname::EnhancedUserInterface, ax::Value(true));
}

bool KDMacWinHandler::windowLandedAt(const std::optional<ax::Element>& window, ns::Point requested) {
    const std::int64_t number = getWindowNumberForAXUIElementRef(window);
    const ns::Rect bounds = getPositionForWindowID(static_cast<std::int32_t>(number));
    return std::fabs(bounds.minX() - requested.x) <= kLandedTolerance &&
           std::fabs(bounds.minY() - requested.y) <= kLandedTolerance;
}
