/*
 * Draws the edit-mode hint and turns a press on it into the end of editing through the shared
 * center. Drawing and hit test both work out their boxes afresh from the current bounds, so a
 * resized view needs no stored frame updated.
 */
#include "snapareas/QLNMainDragPointView.h"

#include "platform/appkit/Event.h"
#include "platform/foundation/Bundle.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/SnapAreaHintBox.h"
#include "snapareas/editor/RubberBandView.h"

namespace {

constexpr double kLeftOfMiddle = 100;
constexpr double kBelowMiddle = 50;
constexpr double kDrawnWidth = 320;
constexpr double kReactingWidth = 300;
constexpr double kHeight = 150;
constexpr double kFontSize = 20.0;
constexpr double kShadowBlur = 3.0;

} // namespace

ns::Rect QLNMainDragPointView::hintBoxFrame(const ns::Rect& bounds) {
    return {{bounds.midX() - kLeftOfMiddle, bounds.midY() - kBelowMiddle}, {kDrawnWidth, kHeight}};
}

// In bounds of 1000 by 800 both boxes start at (400, 350); the drawn one ends at x 720, this one
// at 700, so a press at x 710 does nothing.
ns::Rect QLNMainDragPointView::reactingHintBoxFrame(const ns::Rect& bounds) {
    return {{bounds.midX() - kLeftOfMiddle, bounds.midY() - kBelowMiddle}, {kReactingWidth, kHeight}};
}

void QLNMainDragPointView::drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) {
    if (!currentlyEditing_ || dirtyRect.size.width == 0) return;
    const ns::Rect box = hintBoxFrame(bounds());
    snapareas::fillHintBox(context, box);
    const QLNDragPointCenter* center = QLNDragPointCenter::shared();
    // Without a shared center the editing text is shown.
    const bool selecting = center && center->currentlySelecting();
    const ns::AttributedString text =
        snapareas::hintText(ns::Bundle::mainBundle().localizedStringForKey(selecting ? kSelectingText : kEditingText),
                            kFontSize, kShadowBlur);
    // White text is readable only on its dark box.
    const ns::Size size = text.size();
    text.drawAtPoint(context, {box.midX() - size.width * 0.5, box.midY() - size.height * 0.5});
}

void QLNMainDragPointView::mouseDown(const ns::Event& event) {
    // The box is in this view's coordinates, so the event's point is converted first; the null
    // view stands for the window.
    const ns::Point p = convertPoint_fromView(event.locationInWindow(), nullptr);
    if (!ns::mouseInRect(p, reactingHintBoxFrame(bounds()))) return;
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->forceEndEditing();
}

void QLNMainDragPointView::keyDown(const ns::Event& event) {
    // Without an editor set, the key is dropped.
    if (rubberBandView_) rubberBandView_->keyDown(event);
}
