#pragma once
// A colour swatch: a button with an inner rectangle in its colour.

#include "platform/appkit/Button.h"
#include "platform/appkit/ColorObject.h"

class QLNColorButton : public ns::Button {
public:
    QLNColorButton();
    explicit QLNColorButton(const ns::Rect& frame);

    std::string className() const override { return "QLNColorButton"; }
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

    const ns::ColorObject& innerBackgroundColor() const { return innerBackgroundColor_; }
    void setInnerBackgroundColor(ns::ColorObject color);

private:
    ns::ColorObject innerBackgroundColor_;
};
