/*
 * Draws a miniature of a display with one target rectangle inside it, both divided by a single
 * scale taken from the view's current frame. The scale is worked out afresh on each call, so a
 * resized view draws at its new size with nothing cached to refresh. Set the screen frame before
 * the snapping frame: the latter refits the view from the screen frame held at that moment, while
 * the former is merely stored.
 */
#include "snapareas/QLNPreviewPictoView.h"

#include "snapareas/BezierPathQuartzUtilities.h"
#include "snapareas/SnapAreaRounding.h"

#include <cmath>

using snaparea::roundedComponent;

// The base gets the rounded rectangle directly, since a base constructor cannot reach this class's
// setFrame override.
QLNPreviewPictoView::QLNPreviewPictoView(const ns::Rect& frame) : ns::View(snaparea::roundedFrame(frame)) {
    setAutoresizingMask(ns::kViewWidthSizable | ns::kViewHeightSizable);
}

void QLNPreviewPictoView::setFrame(const ns::Rect& frame) { ns::View::setFrame(snaparea::roundedFrame(frame)); }

void QLNPreviewPictoView::setSnappingFrame(const ns::Rect& frame) {
    snappingFrame_ = frame;
    updatePictoFrame();
}

std::optional<double> QLNPreviewPictoView::getScaleFactor() const {
    const ns::Size own = frame().size;
    // One axis decides for both, which keeps the proportions: a 1920 by 1080 screen in a 96 by 96
    // view gives 1920 / 96 = 20.
    const bool wide = screenFrame_.size.width > screenFrame_.size.height;
    const double screenSide = wide ? screenFrame_.size.width : screenFrame_.size.height;
    const double ownSide = wide ? own.width : own.height;
    // A zero size on either side would make the scale zero or infinite and
    // every rectangle drawn from it meaningless.
    if (!(screenSide > 0) || !(ownSide > 0)) return std::nullopt;
    const double scale = screenSide / ownSide;
    // Two positive sides can still divide to infinity or underflow to zero.
    if (!std::isfinite(scale) || !(scale > 0)) return std::nullopt;
    return scale;
}

ns::Rect QLNPreviewPictoView::calculatePictoRect() const {
    const auto s = getScaleFactor();
    if (!s) return {};
    return {0, 0, roundedComponent(screenFrame_.size.width / *s), roundedComponent(screenFrame_.size.height / *s)};
}

ns::Rect QLNPreviewPictoView::calculateSnappingPictoRect() const {
    const auto s = getScaleFactor();
    if (!s) return {};
    return {roundedComponent(snappingFrame_.origin.x / *s), roundedComponent(snappingFrame_.origin.y / *s),
            roundedComponent(snappingFrame_.size.width / *s), roundedComponent(snappingFrame_.size.height / *s)};
}

void QLNPreviewPictoView::updatePictoFrame() {
    if (!getScaleFactor()) return;
    const ns::Rect r = calculatePictoRect();
    const ns::Rect current = frame();
    ns::Rect next{current.origin, r.size};
    // Here the outline would be taller than the view, so the height stays and the width shrinks:
    // for a 1920 by 1080 screen in a 96 by 40 view the outline is 96 by 54, and 96 * 40 / 54 gives
    // a frame of 71 by 40.
    if (r.size.height > current.size.height) {
        next.size.width = roundedComponent(r.size.width * current.size.height / r.size.height);
        next.size.height = roundedComponent(current.size.height);
    }
    setFrame(next);
}

void QLNPreviewPictoView::drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& ctx) {
    ns::View::drawRect(dirtyRect, ctx);
    ctx.fillRect(dirtyRect, ns::Color::clear());
    if (!getScaleFactor()) return;
    const ns::Color outline = ns::Color::white(0.0, kOutlineAlpha);
    BezierPathQuartzUtilities::strokeInside(ctx, ns::BezierPath::rect(calculatePictoRect()), outline);
    const ns::BezierPath target = ns::BezierPath::rect(calculateSnappingPictoRect());
    ctx.fill(target, snapOnOtherMonitor_ ? ns::Color::white(1.0) : outline);
    if (snapOnOtherMonitor_) BezierPathQuartzUtilities::strokeInside(ctx, target, outline);
}
