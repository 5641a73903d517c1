#pragma once
// A Snap Area's label as the area and its editor draw it: in the given box,
// with the label's shadow (black, 2 points right and down, blur 6) when the
// area asks for one.

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/GraphicsContext.h"

inline void drawSnapAreaLabel(ns::GraphicsContext& ctx, const ns::AttributedString& label, const ns::Rect& box,
                              bool textShadow) {
    ns::AttributedString copy = label;
    if (textShadow) {
        ns::TextAttributes shadowed;
        shadowed.shadow = ns::Shadow{{2.0, -2.0}, 6.0, ns::Color::black()};
        copy.addAttributes(shadowed, {0, copy.length()});
    }
    copy.drawInRect(ctx, box);
}
