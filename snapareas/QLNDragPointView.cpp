/*
 * Builds the view and keeps its look in step in three places: the view's own fields, its layer
 * and, once made, the preview. Each look setter stores the value first, then passes it on. Colours
 * reach the layer through applyLayerColors, which is where invisibility overrides them.
 */
#include "snapareas/SnapAreaLabel.h"
#include "snapareas/QLNDragPointView.h"

#include "platform/foundation/Log.h"
#include "snapareas/QLNDragPointViewDouble.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/SnapAreaRounding.h"

namespace {

std::optional<ns::Color> layerColor(const std::optional<ns::ColorObject>& color) {
    return color ? color->rgba() : std::nullopt;
}

} // namespace

QLNDragPointView::QLNDragPointView(const ns::Rect& frame) : ns::View(snaparea::roundedFrame(frame)) {
    // Taken from the base after construction, so it holds the rounded frame and not the argument.
    originalFrame_ = ns::View::frame();
    // Comes first because the lines below use the layer.
    setWantsLayer(true);
    layer()->setMasksToBounds(true);
    applyLayerColors();
    layer()->setCornerRadius(static_cast<double>(cornerRadius_));
    layer()->setBorderWidth(static_cast<double>(borderWidth_));
}

std::shared_ptr<QLNDragPointView> QLNDragPointView::initWithFrame(const ns::Rect& frame) {
    auto view = std::make_shared<QLNDragPointView>(frame);
    view->resetCursorRects();
    return view;
}

// A registered tracking area holds its owner, so a view that gets here is no
// longer in the registry: there is nothing left to remove.
QLNDragPointView::~QLNDragPointView() = default;

std::string QLNDragPointView::uiSummary() const {
    std::string summary;
    // The parts are joined by single spaces, and a part that comes first gets none: a labelled
    // area under the pointer reads "Left" inside, with the label in quotes, and an unlabelled one
    // just inside.
    if (label_ && !label_->empty()) summary = "\"" + label_->string() + "\"";
    if (inside_) summary += summary.empty() ? "inside" : " inside";
    if (invisible_) summary += summary.empty() ? "invisible" : " invisible";
    return summary;
}

void QLNDragPointView::setFrame(const ns::Rect& frame) {
    const ns::Rect rounded = snaparea::roundedFrame(frame);
    ns::View::setFrame(rounded);
    // A preview that is grown at this moment drops back to the area's frame as well.
    if (doubleView_) doubleView_->setFrame(rounded);
    originalFrame_ = rounded;
}

void QLNDragPointView::applyLayerColors() { applyLayerColors(backgroundColor_); }

void QLNDragPointView::applyLayerColors(const std::optional<ns::ColorObject>& fill) {
    // The fill is ignored here, so an invisible area doesn't light up on entry either.
    // setInvisible only stores the flag; the layer follows at the next call of this method.
    if (invisible_) {
        layer()->setBackgroundColor(ns::Color::clear());
        layer()->setBorderColor(ns::Color::clear());
        return;
    }
    layer()->setBackgroundColor(layerColor(fill));
    layer()->setBorderColor(layerColor(borderColor_));
}

void QLNDragPointView::setBackgroundColor(const std::optional<ns::ColorObject>& color) {
    // No one picks the text colour as a fill; it shows a colour lost on the way.
    if (color && *color == ns::ColorObject::textColor()) ns::log("wat");
    backgroundColor_ = color;
    if (doubleView_) doubleView_->setBackgroundColor(color);
    // Applies the plain fill, so an area that is lit up loses its highlight until the next entry.
    // setBorderColor has the same effect.
    applyLayerColors();
}

void QLNDragPointView::setBorderColor(const std::optional<ns::ColorObject>& color) {
    borderColor_ = color;
    if (doubleView_) doubleView_->setBorderColor(color);
    applyLayerColors();
}

void QLNDragPointView::setBorderWidth(std::int64_t width) {
    borderWidth_ = width;
    if (doubleView_) doubleView_->setBorderWidth(width);
    if (!invisible_) layer()->setBorderWidth(static_cast<double>(width));
}

void QLNDragPointView::setCornerRadius(std::int64_t radius) {
    cornerRadius_ = radius;
    if (doubleView_) doubleView_->setCornerRadius(radius);
    layer()->setCornerRadius(static_cast<double>(radius));
}

void QLNDragPointView::setDashedBorder(bool dashed) {
    dashedBorder_ = dashed;
    if (doubleView_) doubleView_->setDashedBorder(dashed);
}

void QLNDragPointView::drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& ctx) {
    if (label_ && !label_->empty()) {
        // Keeps the text off the border: with a width of 2, an area of 200 by 100 leaves the label
        // (2, 2, 196, 96).
        const double inset = static_cast<double>(borderWidth_);
        drawSnapAreaLabel(ctx, *label_, ns::insetRect(bounds(), inset, inset), textShadow_);
    }
    // The base draws after the label, so whatever it paints lies over the text.
    ns::View::drawRect(dirtyRect, ctx);
}

void QLNDragPointView::changeColor(const void* /*sender*/) {}
