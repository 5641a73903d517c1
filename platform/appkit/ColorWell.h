#pragma once
// Colour wells: a swatch of a colour. A click makes the well the active
// one (and brings up the shared colour panel with its colour); a second
// click deactivates it. While active, a colour the user picks in the panel
// becomes the well's colour, goes to its "value" binding and sends its
// action. Only one well is active at a time when activated exclusively.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/Control.h"

namespace ns {

class ColorWell : public Control {
public:
    explicit ColorWell(const Rect& frame = {});
    ~ColorWell() override;

    std::string className() const override { return "NSColorWell"; }
    std::string uiSummary() const override;

    const ColorObject& color() const { return color_; }
    // From code: no action.
    void setColor(const ColorObject& color);
    bool isBordered() const { return bordered_; }
    void setBordered(bool on) { bordered_ = on; setNeedsDisplay(true); }

    bool isActive() const { return active_; }
    void activate(bool exclusive);
    void deactivate();

    ObjectValue objectValue() const override { return ObjectValue(color_); }
    void setObjectValue(const ObjectValue& value) override;

    // The colour panel's pick reached this well.
    void takeColorFromPanel(const ColorObject& color);

    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    void clicked() override;

private:
    ColorObject color_ = ColorObject::whiteColor();
    bool bordered_ = true;
    bool active_ = false;
};

} // namespace ns
