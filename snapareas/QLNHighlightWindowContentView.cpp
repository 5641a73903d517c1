#include "snapareas/QLNHighlightWindowContentView.h"

#include "platform/appkit/GraphicsContext.h"

namespace {

constexpr ns::Color kFill = ns::Color::rgb(1.0, 0.695, 0.624, 0.48);
constexpr ns::Color kRedDash = ns::Color::rgb(0.659, 0.007, 0.12, 0.89);

// The line lies wholly inside the path: drawn at twice its width, clipped
// to the path and to the rectangle.
void strokeInsideWithinRect(ns::GraphicsContext& context, const ns::BezierPath& path, const ns::Rect& rect,
                            const ns::Color& color, ns::StrokeStyle style) {
    context.saveState();
    style.lineWidth *= 2;
    context.clip(path);
    if (rect.size.width > 0 && rect.size.height > 0) context.clipToRect(rect);
    context.stroke(path, color, style);
    context.restoreState();
}

} // namespace

void QLNHighlightWindowContentView::drawRect(const ns::Rect&, ns::GraphicsContext& context) {
    context.saveState();
    const ns::Rect b = bounds();
    const auto path = ns::BezierPath::roundedRect(b, kCornerRadius, kCornerRadius);
    context.fill(path, kFill);
    strokeInsideWithinRect(context, path, b, ns::Color::white(1), ns::StrokeStyle{kLineWidth, {kDash, kDash}, 0});
    strokeInsideWithinRect(context, path, b, kRedDash, ns::StrokeStyle{kLineWidth, {kDash, kDash}, kDash});
    context.restoreState();
}
