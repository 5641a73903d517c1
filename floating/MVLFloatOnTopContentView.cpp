/*
 * Turns pointer events on a floating copy into calls on its window and its controller. Outside a
 * resize drag, entering, moving and clicking set the copy's alpha to 0, stop its capture and raise
 * the real window; leaving queues handBack, which reverses this. The view stores neither partner:
 * it finds the window through window() and the controller through the manager's map, and either
 * can be null. The copies share the manager's currentlyEnteredAny, while recording_ tells handBack
 * whether a capture start is needed. Deferred work holds weak pointers, since a copy can be
 * unpinned before it runs.
 */
#include "floating/MVLFloatOnTopContentView.h"

#include "engine/KDFrontmostApplication.h"
#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopManager.h"
#include "floating/MVLFloatOnTopWC.h"
#include "floating/MVLFloatOnTopWindow.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/TrackingArea.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/quartz/EventSource.h"

#include <memory>

namespace {

MVLFloatOnTopManager& manager() { return MVLFloatOnTopManager::sharedInstance(); }

// The frontmost application as the frontmost-application observer has it,
// or as the workspace says while there is no observer.
std::optional<std::string> frontmostBundleIdentifier() {
    // An observer's answer is final even when it is empty; the workspace is asked only when no
    // observer exists.
    if (const KDFrontmostApplication* observer = KDFrontmostApplication::current())
        return observer->frontmostBundleIdentifier();
    const auto front = ns::Workspace::shared().frontmostApplication();
    return front ? front->bundleIdentifier() : std::nullopt;
}

} // namespace

MVLFloatOnTopContentView::MVLFloatOnTopContentView(const ns::Rect& frame) : ns::View(frame) {}

MVLFloatOnTopContentView::~MVLFloatOnTopContentView() { ns::log("dealloc ontopcontentview"); }

std::string MVLFloatOnTopContentView::uiSummary() const {
    // With recording_ set and an image in the layer the text is "recording=1 frame"; without a
    // layer or its contents it is just the flag.
    const auto& l = layer();
    return std::string("recording=") + (recording_ ? "1" : "0") + (l && l->contents() ? " frame" : "");
}

// ---- The resize-drag test ---------------------------------------------------

// The resize cursor as the window handler knows it (QLNCurrentCursorRect),
// at single and double size.
bool MVLFloatOnTopContentView::isResizeCursor(ns::Point hotSpot, ns::Size imageSize) {
    // Spot and size are tested separately against exact values: {18, 18} with {40, 40} passes, {9,
    // 9} with {24, 24} fails on the size.
    const bool spot = hotSpot == ns::Point{9, 9} || hotSpot == ns::Point{18, 18};
    const bool size = imageSize == ns::Size{20, 20} || imageSize == ns::Size{40, 40};
    return spot && size;
}

bool MVLFloatOnTopContentView::resizeDragInProgress() {
    // The button is tested first, so the system cursor is read only while the left button is down.
    if (!cg::eventSourceButtonState(cg::EventSourceStateID::HIDSystemState, cg::MouseButton::Left)) return false;
    const ns::Cursor cursor = ns::Cursor::currentSystemCursor();
    return isResizeCursor(cursor.hotSpot(), cursor.imageSize());
}

// ---- Looking things up --------------------------------------------------------

MVLFloatOnTopWindow* MVLFloatOnTopContentView::copyWindow() const { return dynamic_cast<MVLFloatOnTopWindow*>(window()); }

// The raw pointer keeps nothing alive: it stays good only while the manager's map or another owner
// holds the controller. Callers use it within one call and take a weak pointer for anything that
// runs later.
MVLFloatOnTopWC* MVLFloatOnTopContentView::controller() const {
    const MVLFloatOnTopWindow* w = copyWindow();
    return w ? manager().controllerForWindowNumber(w->representedWindowNumber()).get() : nullptr;
}

void MVLFloatOnTopContentView::bringRealWindowForward() const {
    const MVLFloatOnTopWindow* w = copyWindow();
    if (!w) return;
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    handler.bringAXUIElementToFront(handler.getAXWindowWithWindowID(w->representedWindowNumber()));
}

// ---- Tracking -------------------------------------------------------------------

void MVLFloatOnTopContentView::updateTrackingAreas() {
    // The new area is built from the bounds of this moment, so the old one goes first; otherwise
    // areas would pile up with each call. The list can be empty, and front() needs an element.
    if (!trackingAreas().empty()) removeTrackingArea(trackingAreas().front().get());
    addTrackingArea(std::make_shared<ns::TrackingArea>(bounds(), kTrackingOptions, this));
    ns::View::updateTrackingAreas();
}

void MVLFloatOnTopContentView::mouseEntered(const ns::Event& event) {
    // Where copies overlap, the first one entered keeps the pointer; entries into others are
    // ignored until an exit clears the flag.
    if (manager().currentlyEnteredAny) return;
    // Has to come before bringRealWindowForward, which can change the active application; handBack
    // later calls restorePid to return to the earlier one.
    if (MVLFloatOnTopWC* c = controller()) c->savePid();
    manager().currentlyEnteredAny = true;
    // During a resize drag the copy stays visible and the real window is not raised. Clearing
    // recording_ makes a later handBack start the capture again.
    if (resizeDragInProgress()) {
        if (MVLFloatOnTopWC* c = controller()) c->stopRecording();
        recording_ = false;
        return;
    }
    bringRealWindowForward();
    if (MVLFloatOnTopWindow* w = copyWindow()) w->setAlphaValue(0);
    if (MVLFloatOnTopWC* c = controller()) c->stopRecording();
    ns::View::mouseEntered(event);
}

void MVLFloatOnTopContentView::mouseMoved(const ns::Event&) {
    MVLFloatOnTopWindow* w = copyWindow();
    // An alpha of 0 means the copy is already hidden, so the stream of move events costs only this
    // test. A copy still visible under the pointer, such as one entered during a resize drag, is
    // hidden by the first move that arrives.
    if (!w || w->alphaValue() <= 0) return;
    w->setAlphaValue(0);
    recording_ = false;
    if (MVLFloatOnTopWC* c = controller()) c->stopRecording();
    bringRealWindowForward();
}

void MVLFloatOnTopContentView::mouseDown(const ns::Event& event) {
    ns::View::mouseDown(event);
    std::weak_ptr<ns::View> weak = weak_from_this();
    // Runs after the current event has been handled. The view may be gone by then, so the block
    // leaves if the lock fails.
    ns::dispatchMain([weak] {
        auto self = std::static_pointer_cast<MVLFloatOnTopContentView>(weak.lock());
        if (!self) return;
        self->bringRealWindowForward();
        if (MVLFloatOnTopWindow* w = self->copyWindow()) w->setAlphaValue(0);
        if (MVLFloatOnTopWC* c = self->controller()) c->stopRecording();
    });
}

void MVLFloatOnTopContentView::mouseExited(const ns::Event&) {
    // Cleared before the resize test, so that an exit in the middle of a drag also lets the next
    // copy accept an entry.
    manager().currentlyEnteredAny = false;
    if (resizeDragInProgress()) {
        if (MVLFloatOnTopWC* c = controller()) c->stopRecording();
        recording_ = false;
        return;
    }
    std::weak_ptr<ns::View> weak = weak_from_this();
    ns::dispatchMain([weak] {
        auto self = std::static_pointer_cast<MVLFloatOnTopContentView>(weak.lock());
        if (!self) return;
        self->handBack();
    });
}

// The copy shows again at once (the last frame until new ones arrive), its
// capture restarts, and the application active before comes back.
void MVLFloatOnTopContentView::handBack() {
    MVLFloatOnTopWindow* w = copyWindow();
    MVLFloatOnTopWC* c = controller();
    if (!w || !c) return;
    const std::int64_t number = w->representedWindowNumber();
    // When recording_ is still true no start is queued. The number is copied into the block, which
    // therefore does not need the window when it runs.
    if (!recording_) {
        std::weak_ptr<MVLFloatOnTopWC> weakController = c->weak_from_this();
        ns::dispatchMain([weakController, number] {
            if (auto controller = weakController.lock()) controller->startRecordWindow_ignoreFocused(number, true);
        });
    }
    // A closed overlay must not reappear. The level is set before the window is ordered front, so
    // the copy comes up in its own layer.
    if (!c->isOverlayClosed()) {
        w->setLevel(static_cast<ns::WindowLevel>(c->windowLevelToUse));
        w->setAlphaValue(1);
        w->orderFront();
    }
    std::weak_ptr<MVLFloatOnTopWC> weakController = c->weak_from_this();
    ns::dispatchAfter(kRestoreDelay, [weakController] {
        if (auto controller = weakController.lock()) controller->restorePid();
    });
}

void MVLFloatOnTopContentView::reactivateOverlay() {
    const MVLFloatOnTopWindow* w = copyWindow();
    MVLFloatOnTopWC* c = controller();
    if (!w || !c) return;
    const auto& shown = w->representedWindow();
    const auto front = frontmostBundleIdentifier();
    // The capture stops only when the copied window and a frontmost identifier are both known and
    // the identifiers are equal; with either unknown it starts.
    if (shown && front && shown->owningApplication().bundleIdentifier == *front) c->stopRecording();
    else c->startRecordWindow(w->representedWindowNumber());
}
