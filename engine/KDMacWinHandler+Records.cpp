// The records of snapped windows and snap back: a window snapped by an
// action keeps its size from before the first snap, and gets it back when
// it is dragged away from its snapped place or restored by action 10.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/WindowElement.h"
#include "engine/KDFrontmostApplication.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/EventSource.h"

#include <algorithm>

#include <fnmatch.h>

namespace {

constexpr double kIdleLimit = 20;
constexpr float kSnapBackTimeout = 2.0f;
// No size kick: the old size is what the user had, not a snap to force.
constexpr int kRestoreParameter = 1337;
constexpr const char* kSavedRecordsKey = "savedWindowInformation";

bool startsWith(const std::optional<std::string>& s, std::string_view prefix) {
    return s && std::string_view(*s).substr(0, prefix.size()) == prefix;
}

// The frontmost application's bundle path, as the switch observer keeps it;
// the workspace's answer while there is no observer.
std::optional<std::string> frontmostAppPath() {
    if (const KDFrontmostApplication* observer = KDFrontmostApplication::current())
        return observer->frontmostBundlePath();
    const auto front = ns::Workspace::shared().frontmostApplication();
    return front ? front->bundlePath() : std::nullopt;
}

// Snap back leaves some applications alone: they resize their windows
// themselves while being dragged.
bool excludedFromSnapBack(KDMacWinHandler& h) {
    const auto id = h.frontmostAppIdentifier();
    if (startsWith(id, "com.barebones")) return true;
    if (!startsWith(id, "com.microsoft") || h.settings.QLNAllowMicrosoftSnap) return false;
    const auto path = frontmostAppPath();
    return path && path->find("2011") != std::string::npos && path->find("2008") != std::string::npos;
}

} // namespace

// ---- The list ----------------------------------------------------------------

std::shared_ptr<APIWindow> KDMacWinHandler::getExistingApiWindowWithID(std::int64_t windowNumber) {
    std::lock_guard guard(lock);
    for (const auto& r : windowList)
        if (r && r->windowNumber == windowNumber) return r;
    return nullptr;
}

std::shared_ptr<APIWindow> KDMacWinHandler::getApiWindowWithID(std::int64_t windowNumber) {
    if (auto r = getExistingApiWindowWithID(windowNumber)) return r;
    return APIWindow::initWithWindowNumber(windowNumber);
}

std::shared_ptr<APIWindow> KDMacWinHandler::getExistingApiWindowForWindow(const std::optional<ax::Element>& window,
                                                                         std::optional<ns::Size> knownSize) {
    if (!window) return nullptr;
    {
        std::lock_guard guard(lock);
        if (windowList.empty()) return nullptr;
        for (const auto& r : windowList)
            if (r && r->element == window) return r;
    }
    return getExistingApiWindowWithID(getWindowNumberForAXUIElementRef(window, knownSize));
}

// Edits a copy, so that whoever walks the old list is not disturbed.
void KDMacWinHandler::addWindowToList(const std::shared_ptr<APIWindow>& record) {
    if (!record) return;
    std::lock_guard guard(lock);
    auto copy = windowList;
    const auto same = std::find_if(copy.begin(), copy.end(), [&](const std::shared_ptr<APIWindow>& r) {
        return r && r->windowNumber == record->windowNumber;
    });
    if (same != copy.end()) copy.erase(same);
    copy.push_back(record);
    windowList = std::move(copy);
}

void KDMacWinHandler::removeWindowFromList(const std::shared_ptr<APIWindow>& record) {
    if (!record) return;
    std::lock_guard guard(lock);
    // The record itself may be among those erased, so compare with a copy.
    const APIWindow probe(record->windowNumber, record->oldSize, record->newSize, record->oldPosition);
    std::erase_if(windowList, [&](const std::shared_ptr<APIWindow>& r) { return r && r->isEqual(probe); });
}

void KDMacWinHandler::removeClosedWindowsFromList() {
    // While nobody uses the machine the window list can be stale (a sleeping
    // display, a locked session); nothing is dropped on its word then.
    if (cg::eventSourceSecondsSinceLastEventType(cg::EventSourceStateID::HIDSystemState) > kIdleLimit) return;
    std::vector<std::shared_ptr<APIWindow>> closed;
    for (const auto& r : windowList)
        if (r && !isWindowStillOpen(r->windowNumber)) closed.push_back(r);
    for (const auto& r : closed) removeWindowFromList(r);
}

void KDMacWinHandler::saveWindowList() {
    ns::UserDefaults::standard().setObject_forKey(ns::Value(ns::KeyedArchiver::archivedDataWithRootObject(windowList)),
                                                  kSavedRecordsKey);
}

std::vector<ax::Element> KDMacWinHandler::getAllWindowsWithTitle(const std::string& title) {
    std::vector<ax::Element> found;
    for (const ax::Pid pid : getProcessIdentifiersForApplicationsThatContainWindowsWithTitle(title)) {
        const auto windows = KDApiAccess::valueOfExistingAttribute_ofUIElement(axname::Windows, ax::application(pid));
        const auto list = windows ? windows->asElements() : std::nullopt;
        if (!list) continue;
        for (const ax::Element& w : *list)
            if (const auto name = windowNameForElement(w); name && ::fnmatch(title.c_str(), name->c_str(), 0) == 0)
                found.push_back(w);
    }
    return found;
}

// ---- The grab's moved test ---------------------------------------------------

void KDMacWinHandler::checkIfMoved() {
    if (grabDeferred) {
        windowDidMove = true;
        return;
    }
    if (!theMovingWindow || windowDidMove) return;
    const ns::Rect now = getPositionForWindowID(grabStartWindowNumber);
    if (now.minX() != grabStartFrame.minX() || now.minY() != grabStartFrame.minY()) windowDidMove = true;
}

// ---- Snap back ---------------------------------------------------------------

void KDMacWinHandler::resizeWindowToOldSizeIfNecessary() {
    resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false);
}

void KDMacWinHandler::resizeWindowUnderCursorToOldSizeIfNecessary() {
    resizeWindowToOldSizeIfNecessary_restoreOldPosition(getWindowAtPosition(KDApiAccess::mousePosition()), false);
}

bool KDMacWinHandler::resizeWindowToOldSizeIfNecessary(const std::optional<ax::Element>& window) {
    return resizeWindowToOldSizeIfNecessary_restoreOldPosition(window, false);
}

bool KDMacWinHandler::resizeWindowToOldSizeIfNecessary_restoreOldPosition(const std::optional<ax::Element>& given,
                                                                         bool restore) {
    const auto title = windowNameForElement(theMovingWindow);
    if (!restore) {
        if (title != movingWindowTitle) return false;
        checkIfMoved();
        if (!windowDidMove) return false;
        if (excludedFromSnapBack(*this)) return false;
    }

    std::optional<ax::Element> window = given;
    if (!window) window = theMovingWindow;
    if (!window) window = getWindowAtPosition(KDApiAccess::mousePosition());
    if (!window) return false;
    const WindowElement element(window);
    if (!restore && !element.sizeSettable()) return false;

    ax::setMessagingTimeout(systemWide, kSnapBackTimeout);

    // A given window has its own record; without one the dragged window's.
    const auto record = given ? getExistingApiWindowForWindow(given) : getExistingApiWindowWithID(getWindowNumber());
    if (!record) return false;

    if (!restore && settings.altDontRestore && (ns::Event::modifierFlags() & ns::kEventModifierFlagOption)) {
        removeWindowFromList(record);
        return false;
    }

    const ns::Size current = element.size().value_or(ns::Size{});
    const ns::Size old = record->oldSize;
    if (!restore) {
        if (current == old) return true;
        if (current != record->newSize) return true; // resized by hand since the snap
    }

    // Where the pointer is: the old frame goes under it, as if still held.
    const ns::Point pointer = KDApiAccess::mousePosition();
    const ns::Point cocoaPointer = ns::Event::mouseLocation();
    std::optional<ns::Screen> pointerScreen;
    for (const auto& s : ns::Screen::screens())
        if (ns::mouseInRect(cocoaPointer, s.frame())) {
            pointerScreen = s;
            break;
        }
    const ns::Rect sr = screenRectForMonitorThatContainsMouse();
    // An old size that filled the window's own screen is not given back.
    // The window's screen, not the pointer's: a restore from the keyboard
    // may find the pointer on a screen of another size.
    if (settings.maximizedDontRestore) {
        const ns::Point at = element.position().value_or(ns::Point{});
        const auto own = screenWithWindowRect(ns::Rect{at, current});
        const ns::Rect screen = own ? own->frame() : sr;
        if (old.height >= screen.height() && old.width >= screen.width()) {
            removeWindowFromList(record);
            return false;
        }
    }

    ns::Point target;
    if (restore && !record->dragSnapped) {
        target = record->oldPosition;
    } else {
        target.x = pointer.x - old.width / 1.5;
        if (target.x + old.width > sr.maxX())
            target.x = (pointerScreen ? pointerScreen->frame().minX() : sr.minX()) + sr.width() - old.width;
        else if (target.x < sr.minX())
            target.x = sr.minX();
        target.y = pointer.y - 8;
        if (cocoaPointer.y + 8 - old.height < sr.minY()) target.y -= old.height - (cocoaPointer.y - sr.minY());
    }

    const ns::Rect screenRect = pointerScreen ? pointerScreen->frame() : sr;
    const ax::Element w = *window;
    const bool switchedOff = !settings.QLNDisableEnhancementCheck && prepareSnapForWindow(w);
    setPosition_forWindow(target, w);
    if (settings.QLNBrokenAPICheckEnabled && !windowLandedAt(w, target)) {
        performAfterDelay(settings.QLNBrokenAPICheckDelay, [w, old, screenRect, target](KDMacWinHandler& h) {
            if (WindowElement(w).isGone()) return;
            h.setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(old, w, screenRect, target, 0,
                                                                                  kRestoreParameter);
        });
    } else {
        setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(old, w, screenRect, target, 0,
                                                                            kRestoreParameter);
    }
    if (switchedOff) cleanUpAfterSnap_restoreEnhancements(w, true);

    // With one menu bar for all displays a window moved onto another display
    // may take the first request only in part.
    if (!multipleMenubarsOnMavericks() && !ns::Screen::screens().empty()) {
        setPosition_forWindow(target, w);
        setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(old, w, screenRect, target, 0,
                                                                            kRestoreParameter);
    }

    if (!windowList.empty()) removeWindowFromList(record);
    return true;
}
