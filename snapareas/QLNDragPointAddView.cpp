/*
 * Draws the invitation box and turns a click on it into the choice of display, reported to the
 * controller.
 */
#include "snapareas/QLNDragPointAddView.h"

#include "platform/foundation/Bundle.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/SnapAreaHintBox.h"

namespace {

constexpr double kFontSize = 23.0;
constexpr double kShadowBlur = 6.0;

} // namespace

void QLNDragPointAddView::mouseDown(const ns::Event&) {}

void QLNDragPointAddView::mouseUp(const ns::Event&) {
    // The controller is told first, while the box is still showing; without a target the box is
    // only hidden.
    if (target_) target_->continueDefiningNewDragPoint(this);
    setHidden(true);
}

void QLNDragPointAddView::drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) {
    if (dirtyRect.size.width == 0) return;
    snapareas::fillHintBox(context, dirtyRect);
    const ns::AttributedString text = snapareas::hintText(
        ns::Bundle::mainBundle().localizedStringForKey(kText), kFontSize, kShadowBlur);
    const ns::Size size = text.size();
    // Half the difference centres the text: 700 by 200 with text 500 by 90 gives (100, 55).
    text.drawAtPoint(context, {dirtyRect.size.width * 0.5 - size.width * 0.5,
                               dirtyRect.size.height * 0.5 - size.height * 0.5});
}
