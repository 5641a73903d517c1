// The title-bar double-click: whether a click hit a window's title bar or
// its draggable top area, and then the restore of a window an earlier
// double-click snapped, the system's own double-click warning, or the
// configured window action.

#include "engine/APIWindow.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/OSVersion.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kWarningTitle = "Doubleclick to minimize enabled";
constexpr const char* kWarningText13 =
    "It seems like you have enabled doubleclick to minimize or doubleclick to zoom in your System Settings => "
    "Desktop & Dock. You should deactivate this if you want to use the doubleclick feature.";
constexpr const char* kWarningTextOlder =
    "It seems like you have enabled doubleclick to minimize or doubleclick to zoom in your System Preferences => "
    "Dock. You should deactivate this if you want to use the doubleclick feature.";
constexpr const char* kWarningOpenButton = "OK, open the Dock settings for me";
constexpr const char* kWarningCancelButton = "Cancel";
constexpr const char* kDockPane = "/System/Library/PreferencePanes/Dock.prefPane";
constexpr double kShallowTopArea = 40;

std::optional<std::string> role(const std::optional<ax::Element>& e) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXRole", e);
    return v ? v->asString() : std::nullopt;
}

std::optional<ax::Element> elementAt(const ax::Element& systemWide, ns::Point p) {
    auto e = KDApiAccess::elementAtPosition_forSystemWide(p, systemWide);
    if (e && e->isNull()) return std::nullopt;
    return e;
}

} // namespace

bool KDMacWinHandler::titlebarAtPosition(ns::Point p) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const auto e = elementAt(systemWide, p);
    if (!e) return true;
    const auto r = role(e);
    return !(r == "AXButton" || r == "AXPopupButton" || r == "AXRadioButton" || r == "AXCheckBox" ||
             r == "AXTextField");
}

bool KDMacWinHandler::draggableAtPosition_distanceFromTop(ns::Point p, double d) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const auto e = elementAt(systemWide, p);
    if (!e) return false;
    const auto r = role(e);
    std::optional<std::string> parentRole;
    if (r == "AXGroup" || r == "AXStaticText") {
        const auto parent = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXParent", e);
        if (parent && parent->asElement()) parentRole = role(parent->asElement());
    }
    const auto front = ns::Workspace::shared().frontmostApplication();
    const std::string b = front ? front->bundleIdentifier().value_or("") : "";
    if (d <= kShallowTopArea && r == "AXWindow") return true;
    if (d > kShallowTopArea && b.starts_with("com.apple") && r == "AXWindow") return true;
    if (b == "org.eclipse.eclipse") return false;
    auto bar = [](const std::optional<std::string>& x) { return x == "AXToolbar" || x == "AXTabGroup"; };
    return bar(r) || bar(parentRole);
}

bool KDMacWinHandler::doesWindowHaveStandardButtons(const std::optional<ax::Element>& window) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXRoleDescription", window);
    std::string text = v && v->asString() ? *v->asString() : "";
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find("dialog") == std::string::npos;
}

void KDMacWinHandler::showMinimizeOnDoubleClickWarningMT() {
    const ns::Bundle& bundle = ns::Bundle::mainBundle();
    ns::Alert alert;
    alert.setAlertStyle(ns::AlertStyle::Informational);
    alert.setMessageText(bundle.localizedStringForKey(kWarningTitle));
    alert.setInformativeText(bundle.localizedStringForKey(engine::runningOnAtLeast(13) ? kWarningText13
                                                                                       : kWarningTextOlder));
    alert.addButtonWithTitle(bundle.localizedStringForKey(kWarningOpenButton));
    alert.addButtonWithTitle(bundle.localizedStringForKey(kWarningCancelButton));
    if (alert.runModal() == ns::AlertFirstButtonReturn) ns::Workspace::shared().openURL(std::string("file://") + kDockPane);
}

// Both taps deliver each release, so one click is asked about twice at the
// same moment and pointer: the second answer repeats the first and acts on
// nothing, so no action runs twice and no close, hide or minimize reaches
// the window that comes up under the pointer after the first.
bool KDMacWinHandler::checkTitlebarAndPerformAction(QLNWindowActionID action) {
    const ns::Point p = KDApiAccess::mousePosition();
    const ns::AbsoluteTime t = ns::now();
    if (lastTitlebarCheck_ && lastTitlebarCheck_->time == t && lastTitlebarCheck_->pointer == p)
        return lastTitlebarCheck_->answer;
    const bool answer = checkTitlebarOnce(action, p);
    lastTitlebarCheck_ = TitlebarCheck{t, p, answer};
    // The title names the dragged window only while a drag runs.
    if (!relativeMovingActive) movingWindowTitle.reset();
    return answer;
}

bool KDMacWinHandler::checkTitlebarOnce(QLNWindowActionID action, ns::Point p) {
    const auto w = getWindowAtPosition(p);
    if (!isThisAStandardWindow(w)) return false;

    movingWindowTitle = windowNameForElement(w);
    const std::int64_t n = getWindowNumber();
    const ns::Rect f = getPositionForWindowID(static_cast<std::int32_t>(n));
    if (f.width() < kSmallestDoubleClickWindow || f.height() < kSmallestDoubleClickWindow) return false;
    if (!titlebarAtPosition(p)) return false;
    const double d = p.y - f.minY();
    const double mb = menubarHeight;

    // Restore candidates; records older than the restore window go. The
    // list is walked over a copy, as the walk removes from it.
    bool restoreCandidate = false;
    if (settings.doubleclickTitlebarRestore) {
        const std::vector<std::shared_ptr<APIWindow>> records = windowList;
        for (const auto& record : records) {
            if (!record || record->windowNumber != n || !record->snappedByTitlebar) continue;
            const double age = ns::now() - tilebarSnapTime;
            if (age < kTitlebarRestoreWindow && !(p == titlebarSnapPoint && age <= kSamePointRestoreBlock)) {
                titlebarRestorePointer = p;
                restoreCandidate = true;
            }
            if (age > kTitlebarRestoreWindow) removeWindowFromList(record);
        }
    }

    const bool inBar = 0 < d && d < mb;
    if (!inBar && !(mb < d && d < kDraggableAreaDepth && draggableAtPosition_distanceFromTop(p, d))) return false;

    if (restoreCandidate && resizeWindowToOldSizeIfNecessary_restoreOldPosition(w, true)) return true;
    if (titlebarRestorePointer && p == *titlebarRestorePointer) return true;
    if (getMinimizeOnDoubleclick()) {
        performAfterDelay(0, [](KDMacWinHandler& h) { h.showMinimizeOnDoubleClickWarningMT(); });
        return true;
    }
    if (action == WindowAction::QuitApplication) {
        // A quit repeated within 0.3 s would reach the application whose
        // window comes up under the pointer next; it counts as handled.
        if (ns::now() - lastQuitTime <= kQuitRepeatBlock) return true;
        lastQuitTime = ns::now();
        if (w)
            if (const auto pid = ax::getPid(*w); pid.ok())
                if (auto app = ns::RunningApplication::withProcessIdentifier(pid.value)) app->terminate();
        return true;
    }
    titlebarActionPending = true;
    moveWindowAtPosition_toPosition(p, action);
    return true;
}
