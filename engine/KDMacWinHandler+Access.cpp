// Reaching other applications' windows: the focused window, the window of a
// window number, raising, the title-bar buttons, the permission check and
// two answers about the user's system settings.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/WindowElement.h"
#include "platform/appkit/Workspace.h"
#include "platform/carbon/ProcessManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "engine/KDHandlerHost.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace {

// How long closing waits for the application; the close button of a busy
// application must not hold the shortcut up for long.
constexpr float kCloseTimeout = 1.0f;
// Longest wait for one application in hideAllApplications, which asks the running applications one
// after another, so each slow one adds to the total.
constexpr float kHideTimeout = 0.4f;
// Seconds for which isDockOnLeft repeats its last answer before it reads the settings and the
// screens again.
constexpr double kDockCheckInterval = 10;
// Upper bound on the list from normalWindowsSorted; its caller here needs only the second entry.
constexpr std::size_t kMaxNormalWindows = 11;

std::optional<ax::Element> elementValue(std::string_view attribute, const std::optional<ax::Element>& element) {
    return WindowElement::elementAttribute(attribute, element);
}

// A missing attribute and a value that is not a list both come back as an empty vector, so callers
// loop over the result without a test of their own.
std::vector<ax::Element> elementsValue(std::string_view attribute, const std::optional<ax::Element>& element) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement(attribute, element);
    return v ? v->asElements().value_or(std::vector<ax::Element>{}) : std::vector<ax::Element>{};
}

// False stands for a missing attribute as well as for a real false. Callers cannot tell the two
// apart, so makeFullScreen asks for full screen when the attribute cannot be read.
bool boolValue(std::string_view attribute, const std::optional<ax::Element>& element) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement(attribute, element);
    return v && v->asBool().value_or(false);
}

// The window's own button, or, for applications that show their buttons
// only among the children, every child with the button's subrole.
void pressButton(const ax::Element& window, std::string_view attribute) {
    // The attribute name serves twice: here as the attribute that holds the button, and in the
    // loop below as the subrole a child must have.
    if (const auto button = elementValue(attribute, window)) {
        KDApiAccess::performAction(*button, axname::Press);
        return;
    }
    for (const ax::Element& child : elementsValue(axname::Children, window)) {
        const auto subrole = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Subrole, child);
        // The loop does not stop at the first match, and a child whose subrole is missing or not a
        // text never equals the name.
        if (subrole && subrole->asString() == attribute) KDApiAccess::performAction(child, axname::Press);
    }
}

// Brings the element's process to the front with only its front window,
// then raises the element itself.
void frontAndRaise(const ax::Element& window) {
    const auto pid = ax::getPid(window);
    carbon::ProcessSerialNumber psn;
    // When the process cannot be found, the raise below is still asked for. The element then comes
    // up within its own application, which may itself stay behind others.
    if (pid.ok() && carbon::getProcessForPID(pid.value, &psn) == carbon::noErr)
        carbon::setFrontProcessWithOptions(psn, carbon::kSetFrontProcessFrontWindowOnly);
    KDApiAccess::performAction(window, axname::Raise);
}

// A text another program keeps in its settings domain; none when the domain,
// the key or a text is missing.
std::optional<std::string> otherDomainString(std::string_view domain, std::string_view key) {
    const auto values = ns::UserDefaults::standard().persistentDomainForName(domain);
    if (!values) return std::nullopt;
    const auto it = values->find(key);
    // The value must be a text; a number or a list under the same key counts as missing.
    if (it == values->end() || !it->second.asString()) return std::nullopt;
    return *it->second.asString();
}

void askForPermissionWindow() {
    // Without a host there is nobody to show the window, and the request is dropped silently.
    if (KDHandlerHost* host = KDMacWinHandler::host()) host->showAccessibilityConfiguration();
}

} // namespace

std::optional<ax::Element> KDMacWinHandler::getCurrentlyFocusedWindow() { return getCurrentlyFocusedWindowForApp(std::nullopt); }

std::optional<ax::Element> KDMacWinHandler::getCurrentlyFocusedWindowForApp(const std::optional<ax::Element>& app) {
    const float timeout = settings.QLNWindowSnappingTimeout;
    // The timeout is set before the first question, because a hung application would otherwise
    // hold the caller for the system's default wait.
    ax::setMessagingTimeout(systemWide, timeout);
    std::optional<ax::Element> application = app;
    if (!application) application = elementValue(axname::FocusedApplication, systemWide);
    if (!application) return std::nullopt;
    // The application element gets the limit of its own before it is asked for its window.
    ax::setMessagingTimeout(*application, timeout);
    return elementValue(axname::FocusedWindow, application);
}

std::optional<ax::Element> KDMacWinHandler::getAXWindowWithWindowID(std::int64_t windowNumber) {
    // An owner of -1 means unknown, which makes the lookup go through the window list first.
    return getAXWindowWithWindowID_ownerPID(windowNumber, -1);
}

// Finds the Accessibility element in two steps: the window number gives the owning process, and
// that process's windows are compared by number. A positive ownerPID skips the first step, so a
// caller that passes the wrong one gets nothing, even if the window exists.
std::optional<ax::Element> KDMacWinHandler::getAXWindowWithWindowID_ownerPID(std::int64_t windowNumber, ax::Pid ownerPID) {
    ax::Pid pid = ownerPID;
    // The upper bound keeps the cast below from wrapping: with a 32-bit window id, 4294967301
    // would turn into 5 and could name a different window.
    if (pid <= 0 && windowNumber > 0 && windowNumber <= std::numeric_limits<cg::WindowID>::max()) {
        const auto number = static_cast<cg::WindowID>(windowNumber);
        for (const cg::WindowInfo& entry : cg::windowListCreateDescriptionFromArray({number}))
            if (entry.number == number) {
                pid = entry.ownerPID;
                break;
            }
    }
    // Without an owner there is nobody to ask.
    if (pid <= 0) return std::nullopt;
    // Each candidate is asked for its number, so the cost grows with the number of windows the
    // application has open.
    for (const ax::Element& window : elementsValue(axname::Windows, ax::application(pid)))
        if (getWindowNumberForAXUIElementRef(window) == windowNumber) return window;
    return std::nullopt;
}

// Uses the plain apiEnabled test and not isAPIActivated, so a missing permission makes this do
// nothing and does not bring up the configuration window.
void KDMacWinHandler::bringAXUIElementToFront(const std::optional<ax::Element>& window) {
    if (!window || !ax::apiEnabled()) return;
    frontAndRaise(*window);
    // Tells raiseMovingWindowOnce that the raise is done, so a modifier move in progress does not
    // repeat it at its next step. endDrag clears the flag.
    movingWindowRaised = true;
}

void KDMacWinHandler::bringToFrontWindowUnderCursor() {
    if (!ax::apiEnabled()) return;
    const auto window = windowUnderPointer();
    if (!window) return;
    frontAndRaise(*window);
    movingWindowRaised = true;
}

bool KDMacWinHandler::isDockOnLeft() {
    const ns::AbsoluteTime now = ns::now();
    // For example, after a check at second 100 the calls up to second 110 get the stored answer,
    // so a Dock moved meanwhile is noticed only by a later call.
    if (now - dockCheckTime < kDockCheckInterval) return dockOnLeftAnswer;
    // Stamped before the work, so both ways out below start a new interval.
    dockCheckTime = now;
    // The setting decides only when it says left. For another value or none the screens are asked,
    // so a differently placed Dock does not give false by itself.
    if (otherDomainString("com.apple.dock", "orientation") == "left") {
        dockOnLeftAnswer = true;
        return dockOnLeftAnswer;
    }
    // Something takes the left edge of some screen.
    const auto screens = ns::Screen::screens();
    dockOnLeftAnswer = std::any_of(screens.begin(), screens.end(), [](const ns::Screen& s) {
        // Works in each screen's own coordinates: a frame starting at 1440 with a visible frame
        // starting at 1510 has 70 points taken on its left. A bottom or right Dock leaves both
        // values equal.
        return s.frame().minX() != s.visibleFrame().minX();
    });
    return dockOnLeftAnswer;
}

void KDMacWinHandler::closeWindow(const std::optional<ax::Element>& window) {
    isAPIActivated();
    if (!window) return;
    // Must come before the press, since the timeout limits only the messages sent after it.
    ax::setMessagingTimeout(*window, kCloseTimeout);
    pressButton(*window, axname::CloseButton);
}

void KDMacWinHandler::minimizeWindow(const std::optional<ax::Element>& window) {
    // The window is tested first, so a call without one does not bring up the permission window.
    if (!window || !isAPIActivated()) return;
    pressButton(*window, axname::MinimizeButton);
}

// The window list has one entry per window, and each entry adds all windows of its owner. An
// application with three windows on screen is asked three times and contributes nine elements, so
// callers must expect duplicates.
std::vector<ax::Element> KDMacWinHandler::getAllVisibleWindows() {
    std::vector<ax::Element> all;
    for (const cg::WindowInfo& entry : cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, cg::kNullWindowID)) {
        const auto windows = elementsValue(axname::Windows, ax::application(entry.ownerPID));
        all.insert(all.end(), windows.begin(), windows.end());
    }
    return all;
}

std::vector<ax::Element> KDMacWinHandler::getAllVisibleWindowsOnce() {
    std::vector<ax::Element> all;
    std::unordered_set<ax::Pid> asked;
    for (const cg::WindowInfo& entry : cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, cg::kNullWindowID)) {
        // insert answers false for a process already in the set, so each application is asked once
        // and its windows are added once.
        if (!asked.insert(entry.ownerPID).second) continue;
        const auto windows = elementsValue(axname::Windows, ax::application(entry.ownerPID));
        all.insert(all.end(), windows.begin(), windows.end());
    }
    return all;
}

// More than a question: each call without the permission also asks the host to show its
// configuration window. Callers use it at the start of a user's action.
bool KDMacWinHandler::isAPIActivated() {
    if (ax::isProcessTrustedWithOptions(false)) return true;
    askForPermissionWindow();
    return false;
}

bool KDMacWinHandler::getMinimizeOnDoubleclick() {
    const auto action = otherDomainString(ns::UserDefaults::kGlobalDomain, "AppleActionOnDoubleClick");
    return action == "Minimize" || action == "Maximize";
}

// ---- Focus, full screen, stacking and hiding ------------------------------

std::int64_t KDMacWinHandler::getCurrentlyFocusedWindowNumber() {
    return getWindowNumberForAXUIElementRef(getCurrentlyFocusedWindow());
}

std::optional<ax::Element> KDMacWinHandler::getCurrentlyFocusedUIElementForApp(const std::optional<ax::Element>& app) {
    // No application means no answer here, unlike getCurrentlyFocusedWindowForApp, which turns to
    // the focused application.
    if (!app) return std::nullopt;
    ax::setMessagingTimeout(*app, settings.QLNWindowSnappingTimeout);
    return elementValue(axname::FocusedUIElement, app);
}

void KDMacWinHandler::showMenuForSelectedElement() {
    const auto element = getCurrentlyFocusedUIElementForApp(elementValue(axname::FocusedApplication, systemWide));
    if (element) KDApiAccess::performAction(*element, axname::ShowMenu);
}

void KDMacWinHandler::makeFullScreen() {
    const auto window = getCurrentlyFocusedWindow();
    if (!window) return;
    // Toggles by writing the opposite of the value just read.
    KDApiAccess::setAttributeValue(*window, axname::FullScreen, ax::Value(!boolValue(axname::FullScreen, window)));
}

bool KDMacWinHandler::isFullscreen() { return boolValue(axname::FullScreen, getCurrentlyFocusedWindow()); }

bool KDMacWinHandler::isCurrentlyFocusedWindowOnFullScreenSpace() {
    return isWindowOnFullScreenSpaceWithRef_orWindowNumber(std::nullopt, -1);
}

// The entry already names its owner, so this goes straight to the application without the window
// list lookup that getAXWindowWithWindowID needs.
std::optional<ax::Element> KDMacWinHandler::getAXWindowForWindow(const cg::WindowInfo& entry) {
    for (const ax::Element& window : elementsValue(axname::Windows, ax::application(entry.ownerPID)))
        if (getWindowNumberForAXUIElementRef(window) == static_cast<std::int64_t>(entry.number)) return window;
    return std::nullopt;
}

std::vector<cg::WindowInfo> KDMacWinHandler::normalWindowsSorted() {
    std::vector<cg::WindowInfo> normal;
    for (const cg::WindowInfo& entry : cg::windowListCopyWindowInfo(
             cg::kWindowListOptionOnScreenOnly | cg::kWindowListExcludeDesktopElements, cg::kNullWindowID)) {
        // Keeps ordinary windows and drops panels, menus and slivers. Both limits are exclusive:
        // 30 by 400 is skipped, 31 by 51 is kept.
        if (entry.layer != 0 || entry.bounds.width() <= 30 || entry.bounds.height() <= 50) continue;
        normal.push_back(entry);
        if (normal.size() == kMaxNormalWindows) break;
    }
    return normal;
}

void KDMacWinHandler::activateSecondWindowInStack() {
    const auto windows = normalWindowsSorted();
    // The list runs from front to back, so index 1 is the window right behind the front one; with
    // a single window there is nothing to switch to.
    if (windows.size() < 2) return;
    bringAXUIElementToFront(getAXWindowForWindow(windows[1]));
}

void KDMacWinHandler::hideWindowWithID(std::int64_t windowNumber) {
    // Comes before the minimizing: while the window to hide is still in front, the second entry is
    // the one behind it. Afterwards the second entry would be one window further back.
    activateSecondWindowInStack();
    if (const auto window = getAXWindowWithWindowID(windowNumber))
        KDApiAccess::setAttributeValue(*window, axname::Minimized, ax::Value(true));
}

bool KDMacWinHandler::unhideWindowWithID(std::int64_t windowNumber) {
    const auto window = getAXWindowWithWindowID(windowNumber);
    // Also the guard for the dereference below, which relies on false when the number matched no
    // window.
    if (!boolValue(axname::Minimized, window)) return false;
    KDApiAccess::setAttributeValue(*window, axname::Minimized, ax::Value(false));
    // The window is on screen only once the application has restored it.
    ns::dispatchMain([window] { KDMacWinHandler::sharedInstance().bringAXUIElementToFront(window); });
    // True means that the window was minimized and the request was sent, not that it is already
    // back on screen.
    return true;
}

void KDMacWinHandler::closeWindowWithID(std::int64_t windowNumber) { closeWindow(getAXWindowWithWindowID(windowNumber)); }

void KDMacWinHandler::activateWindowWithTitle_belongsToApp(const std::string&, const std::string&) {
    activateWindowWithNumber_raise_appID_completionBlock(0, true, -1, {});
}

void KDMacWinHandler::activateWindowWithNumber(std::int64_t windowNumber) {
    activateWindowWithNumber_raise_appID_completionBlock(windowNumber, true, -1, {});
}

void KDMacWinHandler::activatePreviousWindow() { activateWindowWithNumber_raise_appID_completionBlock(0, true, -1, {}); }

std::optional<std::string> KDMacWinHandler::getAttributeNameAtMousePosition() {
    const auto element = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    if (!element) return std::nullopt;
    ax::setMessagingTimeout(*element, kCloseTimeout);
    const auto role = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Role, element);
    return role ? role->asString() : std::nullopt;
}

void KDMacWinHandler::zoomWindowUnderCursor() {
    const auto window = windowUnderPointer();
    auto button = elementValue(axname::ZoomButton, window);
    // The full screen button is the second choice, for windows that offer no zoom button.
    if (!button) button = elementValue(axname::FullScreenButton, window);
    if (button) KDApiAccess::performAction(*button, axname::ZoomWindow);
}

void KDMacWinHandler::hideAllApplications() {
    for (const ns::RunningApplication& app : ns::Workspace::shared().runningApplications()) {
        const ax::Element element = ax::application(app.processIdentifier());
        // Set on each application element before the write, so one that does not answer cannot
        // stop the rest from being hidden.
        ax::setMessagingTimeout(element, kHideTimeout);
        KDApiAccess::setAttributeValue(element, axname::Hidden, ax::Value(true));
    }
}

void KDMacWinHandler::enableAccessibility() {
    if (!ax::isProcessTrusted()) askForPermissionWindow();
}

// Window management across spaces and stacking that the system keeps to
// itself; these stay without effect.
void KDMacWinHandler::moveWindowToCurrentSpace(std::int64_t) {}
void KDMacWinHandler::sendToBack(std::int64_t) {}
void KDMacWinHandler::activatePreviousApp(bool) {}
void KDMacWinHandler::activateWindowWithNumber_raise_appID_completionBlock(std::int64_t, bool, ax::Pid,
                                                                          std::function<void()>) {}
bool KDMacWinHandler::isScreenFullScreen(const ns::Screen&) { return false; }
bool KDMacWinHandler::isWindowOnFullScreenSpaceWithRef_orWindowNumber(const std::optional<ax::Element>&, std::int64_t) {
    return false;
}
