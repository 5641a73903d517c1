/*
 * Paints a translucent rounded rectangle over the view's bounds, then its two-coloured dashed
 * border inside the edge.
 */
#include "snapareas/QLNHighlightWindowContentView.h"

#include "platform/appkit/GraphicsContext.h"
#include "snapareas/BezierPathQuartzUtilities.h"

namespace {

constexpr ns::Color kFill = ns::Color::rgb(1.0, 0.695, 0.624, 0.48);
constexpr ns::Color kRedDash = ns::Color::rgb(0.659, 0.007, 0.12, 0.89);

} // namespace

void QLNHighlightWindowContentView::drawRect(const ns::Rect&, ns::GraphicsContext& context) {
    context.saveState();
    const ns::Rect b = bounds();
    const auto path = ns::BezierPath::roundedRect(b, kCornerRadius, kCornerRadius);
    context.fill(path, kFill);
    BezierPathQuartzUtilities::strokeInsideWithinRect(context, path, b, ns::Color::white(1),
                                                      ns::StrokeStyle{kLineWidth, {kDash, kDash}, 0});
    // Both passes use 7 on, 7 off. The first paints 0 to 7 and 14 to 21 along the path; a phase of
    // 7 starts this one in its gap, so it paints 7 to 14 and fills the spaces.
    BezierPathQuartzUtilities::strokeInsideWithinRect(context, path, b, kRedDash,
                                                      ns::StrokeStyle{kLineWidth, {kDash, kDash}, kDash});
    context.restoreState();
}
