#pragma once
// What the target highlight window shows: a pale red rounded rectangle with
// a border of alternating white and red dashes, drawn inside its bounds.

#include "platform/appkit/View.h"

class QLNHighlightWindowContentView : public ns::View {
public:
    static constexpr double kCornerRadius = 5.0;
    static constexpr double kLineWidth = 3.0;
    static constexpr double kDash = 7.0;

    using ns::View::View;

    std::string className() const override { return "QLNHighlightWindowContentView"; }
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;
};
