/*
 * Draws a button with a swatch of one colour on it and gives that colour as text in uiSummary().
 * setInnerBackgroundColor() stores the colour and asks for a redraw, in which drawRect() reads it.
 */
#include "snapareas/panels/QLNColorButton.h"

#include "platform/appkit/BezierPath.h"
#include "snapareas/BezierPathQuartzUtilities.h"
#include "snapareas/RGBStringAdditions.h"

QLNColorButton::QLNColorButton() : QLNColorButton(ns::Rect{}) {}

QLNColorButton::QLNColorButton(const ns::Rect& frame)
    : ns::Button(frame), innerBackgroundColor_(ns::ColorObject::systemBlueColor()) {}

std::string QLNColorButton::uiSummary() const {
    std::string s = "colour " + RGBStringAdditions::stringFromColor(innerBackgroundColor_);
    if (!isEnabled()) s += " disabled";
    return s;
}

void QLNColorButton::setInnerBackgroundColor(ns::ColorObject color) {
    innerBackgroundColor_ = std::move(color);
    setNeedsDisplay(true);
}

void QLNColorButton::drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) {
    ns::Button::drawRect(dirtyRect, context);
    const ns::Rect b = bounds();
    const ns::Rect swatch{{b.origin.x + kInset, b.origin.y + kInset},
                          {b.size.width - 2 * kInset, b.size.height - 2 * kInset}};
    // A button 12 points wide or less leaves nothing between the two insets of 6, so no swatch is
    // drawn.
    if (swatch.size.width <= 0 || swatch.size.height <= 0) return;
    const ns::BezierPath path = ns::BezierPath::rect(swatch);
    // A colour without an RGBA form gets no fill, but still the black frame.
    if (const auto rgba = innerBackgroundColor_.rgba()) context.fill(path, *rgba);
    ns::StrokeStyle style;
    style.lineWidth = 1;
    BezierPathQuartzUtilities::strokeInside(context, path, ns::Color::black(), style);
}
