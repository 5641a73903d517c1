/*
 * Pins and unpins floating copies and keeps them in step with their windows. pinWindow is a toggle
 * on floatingWindows: an unknown number gets a controller, a level and a started capture, while a
 * known one is torn down and erased. A pin also starts a repeating timer, unless it already runs,
 * and each tick compares the copies with one fresh window list; the timer stops when no copy is
 * open any more. Content views find their controllers through the same map. Nothing is locked,
 * which is why all of this has to stay on one thread.
 */
#include "floating/MVLFloatOnTopManager.h"

#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopContentView.h"
#include "floating/MVLFloatOnTopStoryboard.h"
#include "floating/MVLFloatOnTopWC.h"
#include "floating/MVLFloatOnTopWindow.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/quartz/ScreenCapture.h"
#include "platform/quartz/WindowList.h"

#include <algorithm>
#include <vector>

// The program's; it goes with the program, before the desktop its copies
// were made on.
MVLFloatOnTopManager& MVLFloatOnTopManager::sharedInstance() {
    return ns::processState("floating").piece<MVLFloatOnTopManager>();
}

MVLFloatOnTopManager::~MVLFloatOnTopManager() {
    stopFollowing();
    // The map is emptied before the controllers are disabled, so a call back into the manager
    // finds no entries, and the loop walks a local map that such a call cannot change.
    const auto controllers = std::move(floatingWindows);
    floatingWindows.clear();
    for (const auto& [number, controller] : controllers) controller->disable();
}

std::shared_ptr<MVLFloatOnTopWC> MVLFloatOnTopManager::controllerForWindowNumber(std::int64_t windowNumber) const {
    auto it = floatingWindows.find(windowNumber);
    return it == floatingWindows.end() ? nullptr : it->second;
}

std::int64_t MVLFloatOnTopManager::focusedWindowNumber() {
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    return handler.getWindowNumberForAXUIElementRef(handler.getCurrentlyFocusedWindow());
}

void MVLFloatOnTopManager::showScreenRecordingAlert() {
    const ns::Bundle& bundle = ns::Bundle::mainBundle();
    ns::Alert alert;
    alert.setMessageText(bundle.localizedStringForKey("Screen Recording Permissions"));
    alert.setInformativeText(bundle.localizedStringForKey(
        "To use this feature Quillane needs the macOS screen recording permissions. This is because it floats a "
        "live-streamed copy of the window on top."));
    alert.addButtonWithTitle(bundle.localizedStringForKey("Open macOS Permission Settings"));
    // runModal returns only once the alert is dismissed, so the settings pane opens afterwards.
    // The pin that led here is dropped, and the user has to ask for it again.
    alert.runModal();
    ns::Workspace::shared().openURL(kScreenRecordingPaneURL);
}

void MVLFloatOnTopManager::pinFocusedWindow() {
    if (!cg::preflightScreenCaptureAccess()) {
        showScreenRecordingAlert();
        return;
    }
    // Without a focused window there is nothing to copy, and a copy of no
    // window would take up a level for nothing.
    const std::int64_t number = focusedWindowNumber();
    if (number <= 0) {
        ns::log("No focused window to float on top");
        return;
    }
    pinWindow(number);
}

void MVLFloatOnTopManager::pinWindowAskingForPermission(std::int64_t windowNumber) {
    if (!cg::preflightScreenCaptureAccess()) {
        showScreenRecordingAlert();
        return;
    }
    pinWindow(windowNumber);
}

void MVLFloatOnTopManager::pinWindow(std::int64_t windowNumber) {
    auto it = floatingWindows.find(windowNumber);
    if (it == floatingWindows.end()) {
        std::shared_ptr<MVLFloatOnTopWC> c = MVLFloatOnTopStoryboard::instantiateInitialController();
        // Level and number are set and the entry is stored before the capture starts, so a view
        // looking up its controller by window number already finds it. The counter rises with each
        // new pin and an unpin does not lower it: after pins at 3 and 4, the next gets 5 even if
        // the first has gone.
        c->windowLevelToUse = currentMaxWindowLevel;
        wc = c;
        c->representedWindowNumber = windowNumber;
        floatingWindows[windowNumber] = c;
        c->startRecordWindow_ignoreFocused(windowNumber, true);
        ++currentMaxWindowLevel;
        startFollowing();
        return;
    }
    // Kept alive to the end of the unpin: the entry is its last owner but one.
    const std::shared_ptr<MVLFloatOnTopWC> c = it->second;
    // The copy is disabled and loses its tracking areas before its capture stops and its window
    // closes, so those areas report no pointer crossings during the closing.
    c->disable();
    if (MVLFloatOnTopWindow* w = c->overlayWindow())
        if (const auto& view = w->contentView()) {
            // A copy of the list, because each removal changes the view's own.
            const auto areas = view->trackingAreas();
            for (const auto& area : areas) view->removeTrackingArea(area.get());
        }
    c->stopRecording();
    c->closeOverlayWindow();
    floatingWindows.erase(windowNumber);
    // With an empty map there is nothing to follow; the next new pin starts the timer again.
    if (floatingWindows.empty()) stopFollowing();
}

void MVLFloatOnTopManager::unpinFocusedWindow() {
    const std::shared_ptr<MVLFloatOnTopWC> c = controllerForWindowNumber(focusedWindowNumber());
    if (!c) return;
    c->stopRecording();
    // front() needs an element, and the list is empty when this is called a second time. As the
    // map entry stays, the next pinWindow with this number takes the unpin branch.
    if (MVLFloatOnTopContentView* v = c->overlayView(); v && !v->trackingAreas().empty())
        v->removeTrackingArea(v->trackingAreas().front().get());
}

void MVLFloatOnTopManager::unpinAll() {
    stopFollowing();
    // Taken out first for the same reason as in the destructor. currentMaxWindowLevel keeps its
    // value, so later pins go on counting from there.
    const auto controllers = std::move(floatingWindows);
    floatingWindows.clear();
    for (const auto& [number, controller] : controllers) {
        controller->stopRecording();
        controller->disable();
    }
}

// ---- Following the windows ---------------------------------------------------

void MVLFloatOnTopManager::startFollowing() {
    if (followTimer_) return;
    // Fires every 0.05 s, twenty times a second. The block captures nothing and asks for the
    // shared manager at each tick.
    followTimer_ = ns::Timer::timer(kFollowInterval, true, [](ns::Timer&) { sharedInstance().followWindows(); });
    auto& loop = ns::RunLoop::main();
    loop.addTimer(followTimer_, ns::RunLoopMode::Default);
    // The main loop runs in this mode while it tracks a mouse drag or an open menu. With the
    // default mode alone the timer would pause then and the copies would fall behind their
    // windows.
    loop.addTimer(followTimer_, ns::RunLoopMode::EventTracking);
}

void MVLFloatOnTopManager::stopFollowing() {
    // A run loop holds its timers, so dropping the pointer alone would leave this one firing. The
    // reset then lets startFollowing make a new one.
    if (followTimer_) followTimer_->invalidate();
    followTimer_.reset();
}

void MVLFloatOnTopManager::followWindows() {
    // One list serves all copies in this tick. It covers off-screen windows too, so a minimised
    // window is still found and only a closed one is missing.
    const std::vector<cg::WindowInfo> windows = cg::windowListCopyWindowInfo(cg::kWindowListOptionAll, 0);
    bool anyOpen = false;
    // A copy may be unpinned meanwhile: the map is walked on a copy.
    const auto copies = floatingWindows;
    for (const auto& [number, controller] : copies) {
        const auto info = std::find_if(windows.begin(), windows.end(), [number = number](const cg::WindowInfo& w) {
            return static_cast<std::int64_t>(w.number) == number;
        });
        // A closed window's copy closes as a restart finding no window
        // closes it; the entry stays until the window's number is pinned again.
        if (info == windows.end()) controller->windowClosed();
        else controller->followWindow(info->bounds, info->isOnScreen);
        // Read after the calls above, so a copy that closed in this tick no longer counts.
        anyOpen = anyOpen || !controller->isOverlayClosed();
    }
    // Entries of closed copies can remain in the map, but they do not keep the timer running.
    if (!anyOpen) stopFollowing();
}
