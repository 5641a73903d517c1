#pragma once
// Steppers: two small arrows that step a value up (upper half) or down
// (lower half) by the increment, within the minimum and maximum. At a limit
// the value wraps round to the other one when valueWraps is on (the
// framework's default) and stays otherwise. Each step goes to the "value"
// binding and sends the action.

#include "platform/appkit/Control.h"

namespace ns {

class Stepper : public Control {
public:
    explicit Stepper(const Rect& frame = {});

    std::string className() const override { return "NSStepper"; }
    std::string uiSummary() const override;

    double minValue() const { return min_; }
    void setMinValue(double v);
    double maxValue() const { return max_; }
    void setMaxValue(double v);
    double increment() const { return increment_; }
    void setIncrement(double v) { increment_ = v; }
    bool valueWraps() const { return wraps_; }
    void setValueWraps(bool on) { wraps_ = on; }
    bool autorepeat() const { return autorepeat_; }
    void setAutorepeat(bool on) { autorepeat_ = on; }

    ObjectValue objectValue() const override { return ObjectValue(Value(value_)); }
    void setObjectValue(const ObjectValue& value) override;

    // One step as the arrows give it.
    void stepUp();
    void stepDown();

    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    bool startTracking(Point p) override;
    void continueTracking(Point, bool inside) override { setHighlighted(inside); }
    void stopTracking(Point, bool) override { setHighlighted(false); }

private:
    void step(double direction);

    double value_ = 0;
    double min_ = 0;
    double max_ = 59;
    double increment_ = 1;
    bool wraps_ = true;
    bool autorepeat_ = true;
    int pressedHalf_ = 0; // 1 up, -1 down
};

} // namespace ns
