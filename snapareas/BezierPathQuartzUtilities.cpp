/*
 * Draws a stroke inside a path by clipping to the path before stroking; the plain variant forwards
 * to the one with a rectangle.
 */
#include "snapareas/BezierPathQuartzUtilities.h"

void BezierPathQuartzUtilities::strokeInside(ns::GraphicsContext& ctx, const ns::BezierPath& path,
                                             const ns::Color& color, const ns::StrokeStyle& style) {
    // A zero-sized rectangle fails the positive-size test there, so it adds no second clip.
    strokeInsideWithinRect(ctx, path, ns::Rect{}, color, style);
}

void BezierPathQuartzUtilities::strokeInsideWithinRect(ns::GraphicsContext& ctx, const ns::BezierPath& path,
                                                       const ns::Rect& rect, const ns::Color& color,
                                                       const ns::StrokeStyle& style) {
    // The width is compared as the platform keeps it, in single precision.
    if (path.isEmpty() || static_cast<float>(style.lineWidth) < 0.1F) return;
    // Clips only ever narrow, so without the saved state later drawing in this context would stay
    // confined to the path.
    ctx.saveState();
    ns::StrokeStyle doubled = style;
    doubled.lineWidth = style.lineWidth * 2;
    ctx.clip(path);
    if (rect.size.width > 0 && rect.size.height > 0) ctx.clipToRect(rect);
    ctx.stroke(path, color, doubled);
    ctx.restoreState();
}
