// Further operations of the handler: the Dock's items, the front-most
// windows side by side, every window to the pointer's screen, and the
// window or application under the pointer.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/WindowElement.h"
#include "platform/appkit/Workspace.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace {

namespace wa = WindowAction;

// Works on other applications through their accessibility elements and treats whatever cannot be
// read as absent, so an operation without a target does nothing. Dock operations walk from the
// Dock's process down to its items and match them by URL. The side by side operations pair a fixed
// list of actions with the sorted windows. Operations at the pointer start from the element under
// it and go up to its window or across to its process.
constexpr std::string_view kDockBundleIdentifier = "com.apple.dock";
// A busy application's button must not hold the pointer's operation up.
constexpr float kUnderCursorTimeout = 1.0f;

// An attribute without a value and a value that is no list of elements both give an empty list, so
// callers can loop without a test of their own.
std::vector<ax::Element> childrenOf(const std::optional<ax::Element>& element) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Children, element);
    return v ? v->asElements().value_or(std::vector<ax::Element>{}) : std::vector<ax::Element>{};
}

// The Dock's items: the children of the first child of the Dock process's
// application element; none while the Dock does not run.
std::vector<ax::Element> dockItems() {
    for (const ns::RunningApplication& app : ns::Workspace::shared().runningApplications()) {
        if (app.bundleIdentifier() != kDockBundleIdentifier) continue;
        const auto top = childrenOf(ax::application(app.processIdentifier()));
        // Calling front() on an empty vector is undefined, so a Dock whose children cannot be read
        // must end here.
        if (top.empty()) return {};
        return childrenOf(top.front());
    }
    return {};
}

void performOnDockItemsWithURL(const std::string& url, std::string_view action) {
    for (const ax::Element& item : dockItems()) {
        const auto value = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::URL, item);
        const auto itemURL = value ? value->asURL() : std::nullopt;
        if (itemURL && itemURL->text == url) KDApiAccess::performAction(item, action);
    }
}

// The window's own button, or every child with the button's subrole for
// applications that show their buttons only among the children.
void pressButton(const ax::Element& window, std::string_view attribute) {
    if (const auto button = WindowElement::elementAttribute(attribute, window)) {
        KDApiAccess::performAction(*button, axname::Press);
        return;
    }
    for (const ax::Element& child : childrenOf(window)) {
        const auto subrole = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Subrole, child);
        if (subrole && subrole->asString() == attribute) KDApiAccess::performAction(child, axname::Press);
    }
}

// The window of an element, or the element itself when it lies in none.
ax::Element windowOfElement(const ax::Element& element) {
    return WindowElement(element).owningWindow().value_or(element);
}

// Empty when the element's process cannot be determined or no running application is found for it,
// so callers need a single test.
std::optional<ns::RunningApplication> applicationOf(const ax::Element& element) {
    const auto pid = ax::getPid(element);
    if (!pid.ok()) return std::nullopt;
    return ns::RunningApplication::withProcessIdentifier(pid.value);
}

// Pairs actions and windows by position and stops at the shorter list: four actions with two
// windows open apply only the first two.
template <std::size_t N>
void arrangeFrontWindows(KDMacWinHandler& handler, const std::array<QLNWindowActionID, N>& actions) {
    // The list is taken once, before a window is changed, so that changes made in the loop cannot
    // reorder it halfway.
    const std::vector<cg::WindowInfo> windows = handler.normalWindowsSorted();
    for (std::size_t i = 0; i < actions.size() && i < windows.size(); ++i) {
        // A window without an element is left alone: the action engine
        // would otherwise act on the focused window in its place.
        const auto window = handler.getAXWindowForWindow(windows[i]);
        // A skipped window still uses up its action, which keeps the others in place: if the
        // second of three has no element, the first and third still go to the outer thirds and the
        // middle stays free.
        if (window) handler.changeWindowSize_forWindow(actions[i], window);
    }
}

// Asks for a change of both position and size. The position is given as absolute zeros with the
// relative switches off, the size as 100 for width and height with the relative switches on.
ns::Dictionary toPointerScreenAtFullSize() {
    ns::Dictionary d;
    for (const auto& [key, number] : std::initializer_list<std::pair<const char*, int>>{
             {"MVLActiveOrHoveredWindow", 0},  {"MVLScreensToMove", -1},         {"MVLDirectionToMove", 1},
             {"MVLOriginDisplay", 3},          {"MVLUseVisibleFrame", 1},        {"MVLChangeXOrigin", 1},
             {"MVLChangeYOrigin", 1},          {"MVLChangeXOriginRelative", 0},  {"MVLChangeYOriginRelative", 0},
             {"MVLNewXRelative", 0},           {"MVLNewYRelative", 0},           {"MVLNewXAbsolute", 0},
             {"MVLNewYAbsolute", 0},           {"MVLOriginToUse", 0},            {"MVLScreenOrigin", 0},
             {"MVLChangeWindowWidth", 1},      {"MVLChangeWindowHeight", 1},     {"MVLChangeWidthRelative", 1},
             {"MVLChangeHeightRelative", 1},   {"MVLNewWindowWidthRelative", 100},
             {"MVLNewWindowHeightRelative", 100}})
        d[key] = ns::Value(number);
    return d;
}

} // namespace

void KDMacWinHandler::showDockExposeForItemWithURL(const std::string& url) {
    performOnDockItemsWithURL(url, axname::ShowExpose);
}

void KDMacWinHandler::pressDockItemWithURL(const std::string& url) { performOnDockItemsWithURL(url, axname::Press); }

void KDMacWinHandler::sideBySideTwoLastWindows() {
    // The count is spelled out because a braced list gives the template nothing to deduce N from.
    arrangeFrontWindows<2>(*this, {wa::LeftHalf, wa::RightHalf});
}

// This and the other variants ending in Right hold the same areas in reverse order, so the first
// window of the sorted list lands on the right, or at the bottom right with four.
void KDMacWinHandler::sideBySideTwoLastWindowsLastRight() {
    arrangeFrontWindows<2>(*this, {wa::RightHalf, wa::LeftHalf});
}

void KDMacWinHandler::sideBySideThreeLastWindows() {
    arrangeFrontWindows<3>(*this, {wa::LeftThird, wa::MiddleThird, wa::RightThird});
}

void KDMacWinHandler::sideBySideThreeLastWindowsLastRight() {
    arrangeFrontWindows<3>(*this, {wa::RightThird, wa::MiddleThird, wa::LeftThird});
}

void KDMacWinHandler::sideBySideFourLastWindows() {
    arrangeFrontWindows<4>(*this,
                           {wa::TopLeftQuarter, wa::TopRightQuarter, wa::BottomLeftQuarter, wa::BottomRightQuarter});
}

void KDMacWinHandler::sideBySideFourLastWindowsLastBottomRight() {
    arrangeFrontWindows<4>(*this,
                           {wa::BottomRightQuarter, wa::BottomLeftQuarter, wa::TopRightQuarter, wa::TopLeftQuarter});
}

void KDMacWinHandler::saveActiveWindow() {}

void KDMacWinHandler::restoreActiveWindow() {}

void KDMacWinHandler::moveAllWindowsToMouseMonitor() {
    const ns::Dictionary settings = toPointerScreenAtFullSize();
    // Each window is placed once, though the visible windows repeat an
    // application's windows for each of them on screen.
    const std::vector<ax::Element> windows = getAllVisibleWindowsOnce();
    const WindowNumberScope numbers(*this, windows);
    for (const ax::Element& window : windows) customMoveAndResize_useWindow(settings, window);
}

void KDMacWinHandler::minimizeWindowUnderCursor() {
    if (!isAPIActivated()) return;
    const auto element = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    if (!element) return;
    // Set before the window is looked up, because that lookup already sends messages through this
    // element.
    ax::setMessagingTimeout(*element, kUnderCursorTimeout);
    pressButton(windowOfElement(*element), axname::MinimizeButton);
}

void KDMacWinHandler::closeWindowUnderCursor() {
    const auto element = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    if (!element) return;
    ax::setMessagingTimeout(*element, kUnderCursorTimeout);
    pressButton(windowOfElement(*element), axname::CloseButton);
}

// Hiding needs only the process, so no window is looked up and an element outside any window
// serves as well.
void KDMacWinHandler::hideAppUnderCursor() {
    const auto element = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    if (!element) return;
    if (auto app = applicationOf(*element)) app->hide();
}

void KDMacWinHandler::quitAppUnderCursor() {
    const auto element = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    if (!element) return;
    // This is a request to quit: the application may delay or refuse it, for instance over unsaved
    // documents, and nothing here waits for the outcome.
    if (auto app = applicationOf(*element)) app->terminate();
}
