#pragma once
// A colour swatch: a button with an inner rectangle in its colour, framed
// in black. The appearance panel's fill and border wells are two of them.

#include "platform/appkit/Button.h"
#include "platform/appkit/ColorObject.h"

#include <string>

class QLNColorButton : public ns::Button {
public:
    // The inner colour starts as the system blue.
    QLNColorButton();
    explicit QLNColorButton(const ns::Rect& frame);

    std::string className() const override { return "QLNColorButton"; }
    std::string uiSummary() const override;
    // The button as inherited, then the swatch inset by kInset.
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

    const ns::ColorObject& innerBackgroundColor() const { return innerBackgroundColor_; }
    void setInnerBackgroundColor(ns::ColorObject color);

    static constexpr double kInset = 6;

private:
    ns::ColorObject innerBackgroundColor_;
};
