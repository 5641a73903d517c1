/*
 * Carries an area through a drag: entering, leaving and the drop. mouseEntered lights the area
 * and, outside editing and adding, sets inside_ and shows the preview; mouseExited clears the flag
 * and shrinks the preview, and removeDoubleView detaches it once the shrinking is over.
 * checkInside uses inside_ up at the drop. targetIsOnOwnDisplay decides whether the view moves its
 * own preview or leaves that to the shared centre.
 */
#include "snapareas/QLNDragPointView.h"

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointViewDouble.h"

namespace {

ns::Rect screenFrameOf(const std::shared_ptr<QLNCDisplay>& display) {
    if (!display) return {};
    const auto text = display->screenFrame();
    return text ? ns::rectFromString(*text) : ns::Rect{};
}

// The preview's frame, animated over `duration` or set at once.
void movePreview(QLNDragPointViewDouble& preview, const ns::Rect& to, double duration, bool animate) {
    if (!animate) {
        preview.setFrame(to);
        return;
    }
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& context) {
        context.setDuration(duration);
        // The animator takes its duration from the surrounding group, so the duration is set
        // first.
        preview.animator().setFrame(to);
    });
}

} // namespace

void QLNDragPointView::mouseEntered(const ns::Event& /*event*/) {
    // Set ahead of the editing return, so that an exit during editing still gets far enough to put
    // the normal colour back.
    entered_ = true;
    applyLayerColors(highlightedColor_);
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (center && (center->currentlyEditing() || center->currentlyAdding())) {
        // While editing or adding, an entry only highlights: inside_ is not set here, so it gives
        // checkInside nothing to snap.
        ns::Application::shared().activateIgnoringOtherApps(true);
        return;
    }

    KDMacWinHandler::sharedInstance().closeHighlightWindow();

    if (!doubleView_) {
        doubleView_ = std::make_shared<QLNDragPointViewDouble>(frame());
        doubleView_->setCornerRadius(cornerRadius_);
        doubleView_->setBorderWidth(borderWidth_);
        doubleView_->setBackgroundColor(backgroundColor_);
        doubleView_->setBorderColor(borderColor_);
        doubleView_->setDashedBorder(dashedBorder_);
    }
    // Set before the return for window actions below: checkInside needs the flag to run the
    // action, although no preview is shown.
    inside_ = true;
    removePictoViews();

    QLNDragPointCenter::setPreviewVisible(true);
    if (center) center->setCurrentlyInside(true);
    setNeedsDisplay(true);
    doubleView_->setBackgroundColor(backgroundColor_);

    // An area with a window action has no target rectangle to show.
    if (windowAction()) return;

    if (targetIsOnOwnDisplay()) {
        // The preview becomes a sibling of the area, not its child, because the target frame is in
        // the coordinates of the containing view.
        if (View* main = superview()) main->addSubview(doubleView_);
        movePreview(*doubleView_, snappingPreviewFrame_, animationDuration_,
                    animationDuration_ >= kMinimumAnimationDuration);
    } else if (center) {
        center->tellWindowControllerToShowPreviewForView(*this);
    }
}

void QLNDragPointView::mouseExited(const ns::Event& /*event*/) {
    // A tracking area that assumes the pointer inside reports leaving a view
    // it never entered; there is no preview to take back then.
    if (!entered_) return;
    applyLayerColors(backgroundColor_);
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (center && center->currentlyEditing()) return;
    entered_ = false;

    inside_ = false;
    if (!hasPictoView()) addPictoView();

    // Shrinking is shorter than growing by the minimum: 0.25 s to grow gives 0.20 s to shrink. At
    // 0.03 s the result is negative, but then the frame is set at once and the value goes unused.
    const double shrink = animationDuration_ - kMinimumAnimationDuration;
    if (doubleView_)
        movePreview(*doubleView_, originalFrame_, shrink, animationDuration_ >= kMinimumAnimationDuration);

    if (targetIsOnOwnDisplay() && shrink > 0) {
        // A weak pointer, so the pending removal does not keep the view alive. It waits until the
        // shrinking is over.
        std::weak_ptr<ns::View> weak = weak_from_this();
        ns::dispatchAfter(shrink, [weak] {
            if (auto view = std::static_pointer_cast<QLNDragPointView>(weak.lock())) view->removeDoubleView();
        });
    } else {
        removeDoubleView();
    }

    QLNDragPointCenter::setPreviewVisible(false);
    setNeedsDisplay(true);
}

void QLNDragPointView::mouseDown(const ns::Event& /*event*/) {
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->showEditorForView(*this);
}

void QLNDragPointView::removeDoubleView() {
    // The pointer came back while the preview shrank.
    if (inside_) return;
    if (targetIsOnOwnDisplay()) {
        // Only detached: doubleView_ keeps the preview for the next entry.
        if (doubleView_) doubleView_->removeFromSuperview();
    } else if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) {
        center->removeExternalDoubleViewForDragPointView(*this);
    }
}

bool QLNDragPointView::checkInside() {
    ns::Window* w = window();
    // In a window that is not visible nothing is snapped and the flag stays as it was, so the
    // result can be true here.
    if (!inside_ || !w || !w->isVisible()) return inside_;

    QLNDragPointCenter::setPreviewVisible(false);
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    const ns::Rect target = center && representedDragPoint_
                                ? center->generateAcessibilitySnappingRectFrom(*representedDragPoint_)
                                : ns::Rect{};
    // A target with a size also proves that representedDragPoint_ is set, which the branches below
    // dereference. An empty target skips window actions too.
    if (target.size.width > 0 && target.size.height > 0) {
        KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
        if (const auto action = windowAction(); action && *action == WindowAction::FloatOnTop) {
            // The dropped window floats, as the action's shortcut floats the
            // focused one.
            handler.floatWindowOnTop(handler.theMovingWindow ? handler.theMovingWindow
                                                             : handler.getCurrentlyFocusedWindow());
        } else if (action) {
            // The action gets a point just within the display the area sits on: a frame at (1440,
            // 0) gives (1450, 10). A plain snap uses the display the area snaps to instead.
            const ns::Rect own = screenFrameOf(representedDragPoint_->sitsOnDisplay());
            handler.moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
                {own.origin.x + 10, own.origin.y + 10}, static_cast<QLNWindowActionID>(*action), true, false, true);
        } else {
            handler.setSpecificRect_forWindow_atScreen_useActiveWindow(
                target, std::nullopt, screenFrameOf(representedDragPoint_->snapsToDisplay()), false);
        }
    }

    inside_ = false;
    // Cleared too, so that an exit reported after the drop is ignored.
    entered_ = false;
    if (center) center->setCurrentlyInside(false);
    setNeedsDisplay(true);
    return false;
}
