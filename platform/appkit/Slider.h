#pragma once
// Sliders: a value between a minimum and a maximum, set by dragging the
// knob or clicking the track. The value is always within the limits: a
// value set outside them, or limits moved past it, clamp it. With tick
// marks and allowsTickMarkValuesOnly the value snaps to the nearest mark.
//
// Sliders are continuous: while the user drags, each change of the value
// goes to the "value" binding and sends the action; the release sends it
// once more. Bindings "minValue" and "maxValue" follow the model.

#include "platform/appkit/Control.h"

namespace ns {

class Slider : public Control {
public:
    explicit Slider(const Rect& frame = {});
    static std::shared_ptr<Slider> sliderWithValue(double value, double minValue, double maxValue,
                                                   Action action = {}, const void* target = nullptr);

    std::string className() const override { return "NSSlider"; }
    std::string uiSummary() const override;

    double minValue() const { return min_; }
    void setMinValue(double v);
    double maxValue() const { return max_; }
    void setMaxValue(double v);
    // Option-click steps by this much instead of jumping; 0: none.
    double altIncrementValue() const { return altIncrement_; }
    void setAltIncrementValue(double v) { altIncrement_ = v; }

    int numberOfTickMarks() const { return ticks_; }
    void setNumberOfTickMarks(int n);
    bool allowsTickMarkValuesOnly() const { return ticksOnly_; }
    void setAllowsTickMarkValuesOnly(bool on);
    double tickMarkValueAtIndex(int index) const;
    double closestTickMarkValueToValue(double value) const;

    // Vertical when taller than wide, unless set.
    bool isVertical() const;
    void setVertical(bool on) { vertical_ = on; }

    ObjectValue objectValue() const override { return ObjectValue(Value(value_)); }
    void setObjectValue(const ObjectValue& value) override;

    // The knob's rectangle in bounds coordinates.
    Rect knobRect() const;
    // The value the track gives at a point of the bounds.
    double valueAtPoint(Point p) const;

    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    bool startTracking(Point p) override;
    void continueTracking(Point p, bool inside) override;
    void stopTracking(Point p, bool inside) override;
    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;

private:
    double clamp(double v) const;
    void setValueFromUser(double v);

    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    double altIncrement_ = 0;
    int ticks_ = 0;
    bool ticksOnly_ = false;
    std::optional<bool> vertical_;
    bool changedWhileTracking_ = false;
};

} // namespace ns
