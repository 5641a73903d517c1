// The drop, modifier changes during a drag, closing the window, and ending
// adding and editing at once.

#include "snapareas/QLNDragPointWindowController.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/Event.h"
#include "platform/carbon/MouseButtonState.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointAddView.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/editor/RubberBandView.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPrimaryOrSecondaryButton = 0x3;

// Tracking rectangles are a point larger than their areas, so on the shared
// edge of two adjacent areas both report the pointer inside. Of those, the
// topmost whose own frame holds the pointer takes the window, else the
// topmost of them; the others let go without snapping.
std::shared_ptr<QLNDragPointView> areaTakingTheDrop(const std::vector<std::shared_ptr<QLNDragPointView>>& views,
                                                    ns::Window* window) {
    std::shared_ptr<QLNDragPointView> fallback;
    const ns::Point pointer = window ? window->convertPointFromScreen(ns::Event::mouseLocation()) : ns::Point{};
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const auto& view = *it;
        if (!view->inside()) continue;
        if (!fallback) fallback = view;
        const ns::View* superview = view->superview();
        const ns::Point local = superview ? superview->convertPoint_fromView(pointer, nullptr) : pointer;
        if (ns::pointInRect(local, view->frame())) return view;
    }
    return fallback;
}

} // namespace

// ------------------------------------------------------------------- the drop

void QLNDragPointWindowController::checkInsideView(const void*) {
    if (currentlyAdding_ || currentlyEditing_) return;
    // The views may go while they snap (a display change, a close).
    const std::vector<std::shared_ptr<QLNDragPointView>> views = dragPointViews_;
    const std::shared_ptr<QLNDragPointView> taker = areaTakingTheDrop(views, window().get());
    for (const auto& view : views) {
        if (view != taker && view->inside()) view->setInside(false);
        view->checkInside();
        view->removeDoubleView();
    }
    if (!currentlyAdding_) {
        if (const std::shared_ptr<ns::Window> w = window()) w->setIsVisible(false);
        windowClose();
    }
}

bool QLNDragPointWindowController::justCheckInside() const {
    return std::any_of(dragPointViews_.begin(), dragPointViews_.end(), [](const auto& v) { return v->inside(); });
}

void QLNDragPointWindowController::changedFlags() {
    const std::uint32_t buttons =
        ns::Application::shared().isActive() ? carbon::getCurrentEventButtonState() : carbon::getCurrentButtonState();
    const bool snapOnFlagsChange = ns::UserDefaults::standard().boolForKey(kSnapOnFlagsChangeKey);
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    // A snap closes the windows and releases the views: go over a copy.
    const std::vector<std::shared_ptr<QLNDragPointView>> views = dragPointViews_;
    for (const auto& view : views) {
        if (!view->inside()) continue;
        if ((buttons & kPrimaryOrSecondaryButton) != 0 && !snapOnFlagsChange) continue;
        if (center) center->checkInsideView(nullptr);
    }
    if (center && center->justCheckInside()) return;
    if (currentlyAdding_ || currentlyEditing_) return;
    if (!(window() && window()->isVisible())) return;
    showDragpointWindowTriggeredByFlagChange(true);
}

void QLNDragPointWindowController::flagsChanged(const ns::Event&) { changedFlags(); }

// ------------------------------------------------------------------- closing

void QLNDragPointWindowController::windowClose() {
    if (addView_) addView_->setHidden(true);
    if (memorySaver_) return;
    const bool hadWindow = window() != nullptr;
    removeTrackingAreas();
    if (const std::shared_ptr<ns::Window> w = window()) w->setDelegate(nullptr);
    setWindow(nullptr);
    mainDragpointView_ = nullptr;
    addView_ = nullptr;
    rubberBand_ = nullptr;
    lastCreatedDragpointView_ = nullptr;
    // The callout goes with its click monitor, which would otherwise go on
    // closing panels (and hiding the colour panel) at every click.
    closeAttachedWindow();
    if (hadWindow && refocusAfterDrag_) reactivatePreviouslyActiveWindow();
}

void QLNDragPointWindowController::hideWindow() {
    disableAddingAndEditing();
    if (const std::shared_ptr<ns::Window> w = window()) w->setIsVisible(false);
    windowClose();
}

void QLNDragPointWindowController::removeTrackingAreas() {
    for (const auto& view : dragPointViews_) {
        if (!view->trackingArea()) continue;
        MATrackingArea::removeTrackingArea_fromView(view->trackingArea(), view);
        view->setTrackingArea(nullptr);
    }
}

void QLNDragPointWindowController::stopDefiningNewDragPoint() {
    if (addView_) addView_->setHidden(true);
    if (mainDragpointView_) mainDragpointView_->setHidden(false);
    currentlyEditing_ = true;
    lastCreatedDragpointView_ = nullptr;
}

// ------------------------------------------------------- ending adding and editing

void QLNDragPointWindowController::forceEndEditing() {
    const std::shared_ptr<QLNDragPointView> edited = lastCreatedDragpointView_;
    if (edited && edited->isCurrentlyBeingAdded()) finishAdding();
    else finishEditing(edited);

    if (ns::ColorPanel::sharedColorPanelExists()) ns::ColorPanel::sharedColorPanel().orderOut(this);
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (const std::shared_ptr<ns::Window> w = window()) {
        w->close();
        w->setHasShadow(false);
    }
    if (center) center->hideHighlightWindow();
    if (rubberBand_) rubberBand_->setHidden(true);
    if (mainDragpointView_) mainDragpointView_->setHidden(false);
    if (center) {
        center->setCurrentlyEditing(false);
        center->setCurrentlyAdding(false);
    }
    disableAddingAndEditing();
    closeAttachedWindow();
    windowClose();
}

void QLNDragPointWindowController::disableAddingAndEditing() {
    if (mainDragpointView_) {
        mainDragpointView_->setCurrentlyEditing(false);
        mainDragpointView_->setNeedsDisplay(true);
    }
    currentlyAdding_ = false;
    currentlyEditing_ = false;
    currentlySelecting_ = false;
}

// The edited view is the one put back; the argument is not needed.
void QLNDragPointWindowController::finishEditing(const std::shared_ptr<QLNDragPointView>&) {
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_) {
        const ns::Rect rect = rubberBand_ ? rubberBand_->getRubberRect() : view->originalFrame();
        view->setFrame(rect);
        view->setOriginalFrame(rect);
        if (center && center->continuedAdding) view->saveToCoreData();
    }
    lastCreatedDragpointView_ = nullptr;
    if (center) {
        center->setCurrentlyEditing(false);
        center->setCurrentlyAdding(false);
    }
    disableAddingAndEditing();
}
