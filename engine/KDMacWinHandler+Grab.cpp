// The grab of the window a drag or a modifier move is to move: the window
// under the pointer through the Accessibility hit test, with the fallbacks
// through the window list and the focused window, and the refusals.

#include "engine/KDApiAccess.h"
#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"
#include "engine/OSVersion.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Workspace.h"
#include "engine/KDFrontmostApplication.h"

#include <algorithm>
#include <cctype>

namespace {

// fetchWindowUnderCursor compares the title of the grabbed window with this text exactly, case
// included, and gives up the grab on a match. If the title of that window changes, this text must
// change with it.
constexpr const char* kScreenshotSelectorTitle = "MVL Screenshot Area Selector";
// In seconds. Both follow-ups of a successful grab wait this long, so they run after
// fetchWindowUnderCursor has returned its answer.
constexpr double kGrabFollowUpDelay = 0.02;
// Deeper than any real element tree: a walk up the parents ends here.
constexpr int kMaxParentWalk = 64;

// Each char goes through unsigned char because std::tolower is undefined for negative values,
// which the bytes of UTF-8 text have where char is signed. The bundle identifiers compared here
// are lowered first, so their case does not matter.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A missing attribute and a value that is no string both give nullopt. A comparison such as the
// one in isWindow is then simply false and needs no check of its own.
std::optional<std::string> stringAttribute(std::string_view name, const std::optional<ax::Element>& e) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement(name, e);
    return v ? v->asString() : std::nullopt;
}

// A null element counts as no element. The walks up the parents rely on this: they end as soon as
// there is no usable parent.
std::optional<ax::Element> elementAttribute(std::string_view name, const std::optional<ax::Element>& e) {
    const auto v = KDApiAccess::valueOfExistingAttribute_ofUIElement(name, e);
    auto element = v ? v->asElement() : std::nullopt;
    if (!element || element->isNull()) return std::nullopt;
    return element;
}

bool isWindow(const std::optional<ax::Element>& e) { return stringAttribute("AXRole", e) == "AXWindow"; }

// A pid that cannot be read gives nullopt, which compares unequal to a known pid. In the drag grab
// such an element therefore counts as belonging to another application.
std::optional<ax::Pid> pidOf(const std::optional<ax::Element>& e) {
    if (!e) return std::nullopt;
    const auto r = ax::getPid(*e);
    return r.ok() ? std::optional<ax::Pid>(r.value) : std::nullopt;
}

// Compares a hot spot and an image size with a reference pair, each either as it is or doubled.
// With the reference (12, 12) and 24 x 24, a cursor of (24, 24) and 48 x 48 also matches. The two
// are checked separately, so one may be doubled and the other not.
bool pairIs(ns::Point h, ns::Size z, ns::Point hs, ns::Size zs) {
    return (h == hs || h == ns::Point{2 * hs.x, 2 * hs.y}) &&
           (z == zs || z == ns::Size{2 * zs.width, 2 * zs.height});
}

} // namespace

// The settings rectangle is no area on the screen: its origin holds a hot spot and its size the
// size of a cursor image.
bool KDMacWinHandler::isResizeCursor(ns::Point hotSpot, ns::Size imageSize) const {
    const ns::Rect& r = settings.QLNCurrentCursorRect;
    if (pairIs(hotSpot, imageSize, r.origin, r.size)) return true;
    if (!engine::runningOnAtLeast(13)) return false;
    // Fixed pairs accepted from major version 13 on, next to the one in the settings. In each the
    // hot spot is the middle of the image, for example (9, 12) in 18 x 24.
    return pairIs(hotSpot, imageSize, {12, 12}, {24, 24}) || pairIs(hotSpot, imageSize, {9, 12}, {18, 24}) ||
           pairIs(hotSpot, imageSize, {12, 9}, {24, 18});
}

// Sets the two flags before the common search, which branches on grabStartedByDrag in many places.
// A drag starts with windowDidMove false; allowSnapNow is one way it becomes true.
bool KDMacWinHandler::fetchWindowUnderCursorStartedByDrag() {
    windowDidMove = false;
    grabStartedByDrag = true;
    return fetchWindowUnderCursor();
}

// The modifier move counts as moved from the start. Its search is the stricter one: where a drag
// falls back to the focused window, this one returns false.
bool KDMacWinHandler::fetchWindowUnderCursorNOTStartedByDrag() {
    windowDidMove = true;
    grabStartedByDrag = false;
    return fetchWindowUnderCursor();
}

// A drag the program itself posted is a title-bar drag like the user's.
bool KDMacWinHandler::fetchWindowUnderCursorStartedBySynthDrag() { return fetchWindowUnderCursorStartedByDrag(); }

// Finds the window in stages: early refusals, the two deferred cases, the way from the hit element
// to its window, then the refusals that need the window itself. True with grabDeferred set means
// that theMovingWindow holds an element that is not the window to move, so read that flag before
// using it.
bool KDMacWinHandler::fetchWindowUnderCursor() {
    grabDeferred = false;
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!isAPIActivatedWithout()) return false;

    didFindResizeCursor = false;
    const ns::Cursor cursor = ns::Cursor::currentSystemCursor();
    // Over a window edge the drag resizes instead of moving, so there is nothing to grab. The flag
    // tells this refusal from the others, which also return false.
    if (isResizeCursor(cursor.hotSpot(), cursor.imageSize())) {
        didFindResizeCursor = true;
        return false;
    }
    const KDFrontmostApplication* observer = KDFrontmostApplication::current();
    if (observer && observer->snappingDisabled()) return false;
    // A modifier move is refused when the workspace and frontmostAppIdentifier() name different
    // front applications. Without a front application, or without its bundle identifier, the check
    // is passed over.
    if (!grabStartedByDrag) {
        const auto front = ns::Workspace::shared().frontmostApplication();
        if (front && front->bundleIdentifier() && front->bundleIdentifier() != frontmostAppIdentifier()) return false;
    }

    // On the system-wide element the timeout holds for the accessibility calls of the whole
    // process. It is set before the hit test because an application that does not answer would
    // otherwise hold up the drag for the system's default time.
    ax::setMessagingTimeout(systemWide, settings.QLNWindowSnappingTimeout);
    theMovingWindow.reset();
    const ns::Point p = KDApiAccess::mousePosition();
    std::optional<ax::Element> e = KDApiAccess::elementAtPosition_forSystemWide(p, systemWide);

    // A tab torn off its window: which window moves is known only at the drop.
    if (grabStartedByDrag && !settings.QLNDoNotSnapTabs && stringAttribute("AXSubrole", e) == "AXTabButton") {
        // Only tabs higher than 25 points are taken for a tear-off: one of 28 defers the grab, one
        // of 25 goes on as an ordinary element. A tab whose size cannot be read goes on as well.
        const auto size = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", e);
        if (size && size->asSize() && size->asSize()->height > 25) {
            tabTearOff = true;
            grabDeferred = true;
            theStageFocusedWindow = getCurrentlyFocusedWindow();
            // No window is chosen yet, but theMovingWindow has a value from here on. The focused
            // window at this moment is kept apart in theStageFocusedWindow.
            theMovingWindow = systemWide;
            return true;
        }
    }

    // A drag that starts in the Stage Manager strip.
    if (engine::runningOnAtLeast(13) && MVLStageManagerUtility::stageManagerEnabled()) {
        // The gap and the snapping increase are stored for modifier moves too; only the strip test
        // below is limited to drags.
        const auto s = screenWithMouseCursor();
        stageManagerLeftGap = stageManagerLeftGapForScreen(s);
        stageManagerSnappingIncrease = stageManagerSnappingIncreaseForScreen(s);
        const bool stripHidden =
            MVLStageManagerUtility::stageManagerEnabledButHiding() && !settings.MVLStageManagerLeaveGapEvenIfHiding;
        if (grabStartedByDrag && s && !stripHidden) {
            const ns::Rect f = s->frame();
            if (isDockOnLeft()) {
                // With the Dock on the left the strip is looked for on the right. On a screen from
                // x = 0 with a width of 1440 and a gap of 100, a start at x = 1350 lies in it,
                // since 1350 > 1340.
                if (p.x > f.minX() + f.width() - stageManagerLeftGap) stripStartSuppressedRight = true;
            } else if (p.x < f.minX() + stageManagerLeftGap) {
                stripStartSuppressedLeft = true;
            }
            if (stripStartSuppressedRight || stripStartSuppressedLeft) {
                if (isPointOverStageWindow_onScreenWithFrame(p, f)) {
                    // The suppressed flag of the side stays set when the grab is deferred here,
                    // and the program's own application element fills theMovingWindow.
                    grabDeferred = true;
                    theStageFocusedWindow = getCurrentlyFocusedWindow();
                    theMovingWindow = ax::application(ns::RunningApplication::currentApplication().processIdentifier());
                    return true;
                }
                // The start was near the edge but over no strip window, so the flags are taken
                // back and the usual search goes on.
                stripStartSuppressedRight = stripStartSuppressedLeft = false;
            }
        }
    }

    // From the element to its window.
    bool foreign = false;
    if (grabStartedByDrag && e) {
        const auto focusedApp = elementAttribute("AXFocusedApplication", systemWide);
        const auto focusedPid = pidOf(focusedApp);
        // A drag should move a window of the focused application. If that application is unknown,
        // the hit element is accepted as it is.
        foreign = focusedPid && pidOf(e) != focusedPid;
    }
    // For a drag, the focused window takes the place of a missing or foreign element. If there is
    // none, the hit test is asked a second time, and its answer is used as the window below when
    // the first one was foreign, whatever its role.
    if (!e || foreign) {
        if (!grabStartedByDrag) return false;
        if (auto focused = getCurrentlyFocusedWindow()) {
            e = focused;
        } else {
            e = KDApiAccess::elementAtPosition_forSystemWide(p, systemWide);
            if (!e) return false;
        }
    }
    if (!grabStartedByDrag && isWindow(e))
        if (auto top = elementAttribute("AXTopLevelUIElement", e)) e = top;

    std::optional<ax::Element> window;
    if (isWindow(e) || foreign) {
        // The foreign case skips the role check, since e was already replaced above.
        window = e;
    } else if (auto w = elementAttribute("AXWindow", e); w && isWindow(w)) {
        window = w;
    } else {
        // Some elements give no usable "AXWindow", so the parents are tried one by one. The loop
        // ends at the first window, at an element without a parent, or after kMaxParentWalk steps,
        // which also stops a chain that runs in a circle.
        std::optional<ax::Element> at = e;
        for (int i = 0; i < kMaxParentWalk && at; ++i) {
            at = elementAttribute("AXParent", at);
            if (at && isWindow(at)) {
                window = at;
                break;
            }
        }
        // Last resort for elements that lead to no window: the window list names the owner of what
        // is under the pointer. The application is activated first, because its focused window is
        // what is then asked for. The Dock is left out.
        if (!window && shouldUseWindow(windowInfoUnderCursor())) {
            if (auto app = appUnderMousePointer();
                app && lower(app->bundleIdentifier().value_or("")) != "com.apple.dock") {
                app->activateWithOptions(ns::kApplicationActivateIgnoringOtherApps);
                window = getCurrentlyFocusedWindowForApp(ax::application(app->processIdentifier()));
            }
        }
    }
    if (!window) {
        if (!grabStartedByDrag) return false;
        window = getCurrentlyFocusedWindow();
        if (!window) return false;
    }

    theMovingWindow = window;
    // Only a modifier move checks for full screen. An attribute that is missing or not a boolean
    // lets the window through.
    if (!grabStartedByDrag) {
        const auto full = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXFullScreen", window);
        if (full && full->asBool() && *full->asBool()) {
            theMovingWindow.reset();
            return false;
        }
    }
    movingWindowTitle = windowNameForElement(window);
    if (movingWindowTitle == kScreenshotSelectorTitle) {
        movingWindowTitle.reset();
        theMovingWindow.reset();
        return false;
    }

    const std::int64_t n = getWindowNumberUbar(checkUbar());
    grabStartWindowNumber = static_cast<std::int32_t>(n);
    grabStartFrame = getPositionForWindowID(grabStartWindowNumber);
    // A record whose newSize differs from the size the window has now no longer describes it. It
    // is dropped before the old-size step below is scheduled.
    if (const auto record = getExistingApiWindowWithID(n); record && record->newSize != grabStartFrame.size)
        removeWindowFromList(record);

    performAfterDelay(kGrabFollowUpDelay, [](KDMacWinHandler& h) { h.checkIfMoved(); });
    if (settings.snapBack)
        performAfterDelay(kGrabFollowUpDelay, [](KDMacWinHandler& h) { h.resizeWindowToOldSizeIfNecessary(); });
    return theMovingWindow.has_value();
}

void KDMacWinHandler::deleteMovingWindow() { theMovingWindow.reset(); }

// Holding off drops the grabbed window, the shown preview and a pending preview request together.
// Releasing only clears the flag: the dropped window does not come back, and a new grab is needed.
void KDMacWinHandler::holdOffSnapping(bool held) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    snappingHeldOff = held;
    if (!held) return;
    deleteMovingWindow();
    // A preview already shown would otherwise be the drop's target.
    closeShownPreview();
    previewRequested = false;
}

bool KDMacWinHandler::isAPIActivatedWithout() { return isAPIActivated(); }

// Brings a drag to the state in which a modifier move starts.
void KDMacWinHandler::allowSnapNow() { windowDidMove = true; }

// Keeps the fallbacks to ordinary windows: layer 0 is the normal window level, above which menus
// and panels lie. Both limits are inclusive, so 200 x 200 passes and 199 x 600 does not.
bool KDMacWinHandler::shouldUseWindow(const std::optional<cg::WindowInfo>& entry) {
    return entry && entry->layer == 0 && entry->bounds.width() >= 200 && entry->bounds.height() >= 200;
}

std::optional<cg::WindowInfo> KDMacWinHandler::windowInfoUnderCursor() {
    // The 0 means that no window is left out from above, so the search begins with the frontmost
    // one. The list is then asked for this single number, which is why its first entry is the
    // answer.
    const auto number = ns::Window::windowNumberAtPoint_belowWindowWithWindowNumber(ns::Event::mouseLocation(), 0);
    const auto list = cg::windowListCopyWindowInfo(cg::kWindowListOptionIncludingWindow, number);
    if (list.empty()) return std::nullopt;
    return list.front();
}

std::optional<ns::RunningApplication> KDMacWinHandler::appUnderMousePointer() {
    const auto info = windowInfoUnderCursor();
    // Without a window the lookup is made with -1, which is the pid of no process.
    return ns::RunningApplication::withProcessIdentifier(info ? info->ownerPID : -1);
}

// Looks for a thumbnail of the strip under the point, recognised by its small size: at most 300
// points each way on layer 0, so an 800 x 600 window never counts.
bool KDMacWinHandler::isPointOverStageWindow_onScreenWithFrame(ns::Point p, const ns::Rect& screenFrame) {
    constexpr cg::WindowListOption kOptions = cg::kWindowListOptionOnScreenOnly |
                                              cg::kWindowListOptionIncludingWindow |
                                              cg::kWindowListExcludeDesktopElements;
    for (const cg::WindowInfo& w : cg::windowListCopyWindowInfo(kOptions, cg::kNullWindowID)) {
        if (w.layer == 0 && w.bounds.width() <= 300 && w.bounds.height() <= 300 &&
            w.bounds.minX() <= screenFrame.minX() + 80 && ns::pointInRect(p, w.bounds))
            return true;
    }
    return false;
}

ns::Rect KDMacWinHandler::getWindowRectForCurrentlyFocusedWindowWithProcessID(ax::Pid pid) {
    // Any pid below 1 means the focused window of whichever application has the focus; the variant
    // without a pid passes -1 for this.
    const auto window = pid >= 1 ? getCurrentlyFocusedWindowForApp(ax::application(pid)) : getCurrentlyFocusedWindow();
    return frameOfWindow(window);
}

ns::Rect KDMacWinHandler::getWindowRectForCurrentlyFocusedWindow() {
    return getWindowRectForCurrentlyFocusedWindowWithProcessID(-1);
}

ns::Rect KDMacWinHandler::getWindowRectForHoveredWindow() { return frameOfWindow(getWindowUnderCursor()); }

// "AXPosition" and "AXSize": the zero rectangle without a window or a
// position, a zero size without a size.
ns::Rect KDMacWinHandler::frameOfWindow(const std::optional<ax::Element>& window) {
    if (!window) return {};
    const auto position = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXPosition", window);
    if (!position || !position->asPoint()) return {};
    const auto size = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", window);
    return ns::Rect(*position->asPoint(), size && size->asSize() ? *size->asSize() : ns::Size{});
}

// Like the search of the grab, but it leaves theMovingWindow alone and has no deferred cases. It
// is not a mere query: its last resort activates the application under the pointer, so even asking
// for the hovered window's frame can bring another application to the front.
std::optional<ax::Element> KDMacWinHandler::getWindowUnderCursor() {
    ax::setMessagingTimeout(systemWide, settings.QLNWindowSnappingTimeout);
    const auto e = KDApiAccess::elementAtPosition_forSystemWide(KDApiAccess::mousePosition(), systemWide);
    std::optional<ax::Element> window;
    const auto role = stringAttribute("AXRole", e);
    // Goes by the owning process, since elements carry no bundle identifier. An element whose pid
    // or application cannot be found is not taken for the Dock.
    auto isDock = [](const std::optional<ax::Element>& el) {
        const auto pid = pidOf(el);
        const auto app = pid ? ns::RunningApplication::withProcessIdentifier(*pid) : std::nullopt;
        return app && lower(app->bundleIdentifier().value_or("")) == "com.apple.dock";
    };
    if (role == "AXWindow") {
        window = e;
    } else if (role == "AXApplication") {
        // Here the hit test gave the application itself, so its focused window stands for it. For
        // the Dock there is no such step.
        if (!isDock(e)) window = elementAttribute("AXFocusedWindow", e);
    } else if (e) {
        if (auto w = elementAttribute("AXWindow", e); w && isWindow(w)) {
            window = w;
        } else if (!isDock(e)) {
            std::optional<ax::Element> at = e;
            for (int i = 0; i < kMaxParentWalk && at && !window; ++i) {
                at = elementAttribute("AXParent", at);
                if (at && isWindow(at)) window = at;
            }
            if (!window && shouldUseWindow(windowInfoUnderCursor())) {
                if (auto app = appUnderMousePointer();
                    app && lower(app->bundleIdentifier().value_or("")) != "com.apple.dock") {
                    app->activateWithOptions(ns::kApplicationActivateIgnoringOtherApps);
                    window = getCurrentlyFocusedWindowForApp(ax::application(app->processIdentifier()));
                }
            }
        }
    }
    // grabStartedByDrag still has the value of the latest grab, so the answer for an empty spot
    // depends on how that grab began.
    if (!window && grabStartedByDrag) window = getCurrentlyFocusedWindow();
    return window;
}
