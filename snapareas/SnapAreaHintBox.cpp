/*
 * Builds the two ingredients of a hint, the gradient-filled rounded box and the styled text,
 * leaving it to the caller to place and draw the text.
 */
#include "snapareas/SnapAreaHintBox.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/Font.h"

namespace snapareas {

namespace {

constexpr double kGrey = 0.183;
constexpr double kStartAlpha = 0.81;
constexpr double kEndAlpha = 0.96;
// Positive x is to the right and negative y is down, since y grows upwards here.
constexpr ns::Size kShadowOffset{2.0, -2.0};

} // namespace

void fillHintBox(ns::GraphicsContext& ctx, const ns::Rect& box) {
    const auto path = ns::BezierPath::roundedRect(box, kHintBoxCornerRadius, kHintBoxCornerRadius);
    ns::LinearGradient gradient;
    gradient.start = {box.minX(), box.midY()};
    gradient.end = {box.maxX(), box.midY()};
    // Both stops share one grey, so just the opacity changes, from 0.81 at the left edge to 0.96
    // at the right.
    gradient.stops = {{0, ns::Color::white(kGrey, kStartAlpha)}, {1, ns::Color::white(kGrey, kEndAlpha)}};
    ctx.fill(path, gradient);
}

ns::AttributedString hintText(const std::string& text, double fontSize, double shadowBlur) {
    ns::TextAttributes attributes;
    attributes.font = ns::Font{"Arial", fontSize, false};
    attributes.foregroundColor = ns::Color::white(1);
    attributes.shadow = ns::Shadow{kShadowOffset, shadowBlur, ns::Color::black()};
    return ns::AttributedString(text, attributes);
}

} // namespace snapareas
