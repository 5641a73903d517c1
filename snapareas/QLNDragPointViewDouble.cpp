/*
 * Shows an area's look through the view's own layer. The constructor makes the view layer-backed,
 * and from then on each setter for a colour, the width or the radius stores its value for the
 * getter and passes it to the layer. Nothing is painted by hand, so a value that skips the layer
 * is not seen.
 */
#include "snapareas/QLNDragPointViewDouble.h"

namespace {

// An unset colour goes on as nullopt, so setting none clears the layer's colour instead of leaving
// the old one.
std::optional<ns::Color> layerColor(const std::optional<ns::ColorObject>& color) {
    return color ? color->rgba() : std::nullopt;
}

} // namespace

QLNDragPointViewDouble::QLNDragPointViewDouble(const ns::Rect& frame) : ns::View(frame) {
    setWantsLayer(true);
    layer()->setMasksToBounds(true);
    // This starting radius goes to the layer alone; cornerRadius_ stays 0 until setCornerRadius is
    // called.
    layer()->setCornerRadius(10.0);
    layer()->setBackgroundColor(layerColor(backgroundColor_));
}

void QLNDragPointViewDouble::setDashedBorder(bool /*dashed*/) {}

void QLNDragPointViewDouble::setBackgroundColor(const std::optional<ns::ColorObject>& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    layer()->setBackgroundColor(layerColor(backgroundColor_));
}

void QLNDragPointViewDouble::setBorderColor(const std::optional<ns::ColorObject>& color) {
    if (color == borderColor_) return;
    borderColor_ = color;
    layer()->setBorderColor(layerColor(borderColor_));
}

void QLNDragPointViewDouble::setBorderWidth(std::int64_t width) {
    borderWidth_ = width;
    layer()->setBorderWidth(static_cast<double>(width));
}

void QLNDragPointViewDouble::setCornerRadius(std::int64_t radius) {
    cornerRadius_ = radius;
    layer()->setCornerRadius(static_cast<double>(radius));
}
