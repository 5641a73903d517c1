/*
 * Keeps a number between two limits and maps it to a knob position and back. Values set by the
 * program, by a binding or through moved limits pass through clamp(), which also snaps to tick
 * marks when asked. During a drag, startTracking() and continueTracking() turn the pointer into a
 * value and hand it to setValueFromUser(), which tells the binding and the action. knobRect() and
 * valueAtPoint() undo each other, so both must use the same knob size and travel length.
 */
#include "platform/appkit/Slider.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {
// Side of the square knob; its centre can travel the control's length less this amount.
constexpr double kKnob = 16;
constexpr double kTrackThickness = 4;
} // namespace

Slider::Slider(const Rect& frame) : Control(frame) { setContinuous(true); }

std::shared_ptr<Slider> Slider::sliderWithValue(double value, double minValue, double maxValue, Action action,
                                                const void* target) {
    auto s = std::make_shared<Slider>(Rect{0, 0, 160, 21});
    // The limits go in before the value: with the default limits of 0 and 1 still in force, a
    // value of 50 would be cut to 1.
    s->setMinValue(minValue);
    s->setMaxValue(maxValue);
    s->setDoubleValue(value);
    s->setAction(std::move(action));
    s->setTarget(target);
    return s;
}

std::string Slider::uiSummary() const {
    std::string s = "value " + formatNumber(value_) + " of " + formatNumber(min_) + "..." + formatNumber(max_);
    if (!isEnabled()) s += " disabled";
    return s;
}

// std::clamp needs its low bound first, and the limits may be reversed, if only until the second
// one is set. NaN becomes the minimum because std::clamp would let it through.
double Slider::clamp(double v) const {
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (ticksOnly_ && ticks_ > 0) v = closestTickMarkValueToValue(v);
    return v;
}

void Slider::setMinValue(double v) {
    min_ = v;
    value_ = clamp(value_);
    setNeedsDisplay(true);
}

void Slider::setMaxValue(double v) {
    max_ = v;
    value_ = clamp(value_);
    setNeedsDisplay(true);
}

void Slider::setNumberOfTickMarks(int n) {
    ticks_ = std::max(0, n);
    value_ = clamp(value_);
    setNeedsDisplay(true);
}

void Slider::setAllowsTickMarkValuesOnly(bool on) {
    ticksOnly_ = on;
    value_ = clamp(value_);
}

double Slider::tickMarkValueAtIndex(int index) const {
    if (ticks_ <= 1) return min_;
    return min_ + (max_ - min_) * index / (ticks_ - 1);
}

// Rounds the distance from the minimum to whole steps. With limits 0 and 10 and 5 marks the step
// is 2.5, so 6 gives 2.4, rounds to 2 and returns 5. Reversed limits make the step negative but
// still give an index from 0 up.
double Slider::closestTickMarkValueToValue(double value) const {
    if (ticks_ <= 1) return min_;
    const double step = (max_ - min_) / (ticks_ - 1);
    if (step == 0) return min_;
    const double i = std::clamp(std::round((value - min_) / step), 0.0, static_cast<double>(ticks_ - 1));
    return min_ + i * step;
}

bool Slider::isVertical() const {
    if (vertical_) return *vertical_;
    return bounds().height() > bounds().width();
}

void Slider::setObjectValue(const ObjectValue& value) {
    value_ = clamp(doubleValueOf(value));
    storeValue(objectValue());
    setNeedsDisplay(true);
}

void Slider::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding == kMinValueBinding) {
        setMinValue(doubleValueOf(value));
    } else if (binding == kMaxValueBinding) {
        setMaxValue(doubleValueOf(value));
    } else {
        Control::applyBoundValue(binding, value);
    }
}

Rect Slider::knobRect() const {
    const Rect b = bounds();
    const double span = max_ - min_;
    // Equal limits would divide by zero, so the knob then rests at the start. At 160 points wide
    // with limits 0 and 1, the value 0.5 puts its left edge at 0.5 * 144 = 72 and its centre at
    // 80.
    const double t = span == 0 ? 0 : (value_ - min_) / span;
    if (isVertical()) {
        const double y = b.minY() + t * (b.height() - kKnob);
        return {b.midX() - kKnob / 2, y, kKnob, kKnob};
    }
    const double x = b.minX() + t * (b.width() - kKnob);
    return {x, b.midY() - kKnob / 2, kKnob, kKnob};
}

double Slider::valueAtPoint(Point p) const {
    const Rect b = bounds();
    const double length = (isVertical() ? b.height() : b.width()) - kKnob;
    if (length <= 0) return min_;
    const double along = isVertical() ? p.y - b.minY() : p.x - b.minX();
    // Taking off half a knob brings the knob's centre under the pointer: 80 of 160 gives (80 - 8)
    // / 144 = 0.5. Points past either end give the limit there.
    const double t = std::clamp((along - kKnob / 2) / length, 0.0, 1.0);
    return clamp(min_ + t * (max_ - min_));
}

void Slider::setValueFromUser(double v) {
    v = clamp(v);
    // Compared after clamping, so a move that snaps to the same mark or stays beyond an end sends
    // nothing.
    if (v == value_) return;
    value_ = v;
    storeValue(objectValue());
    setNeedsDisplay(true);
    changedWhileTracking_ = true;
    pushBoundValue(kValueBinding, objectValue());
    if (isContinuous()) sendAction();
}

bool Slider::startTracking(Point p) {
    changedWhileTracking_ = false;
    setHighlighted(true);
    if ((Event::modifierFlags() & kEventModifierFlagOption) && altIncrement_ > 0) {
        const Rect knob = knobRect();
        // Only a press before the knob steps down; one on the knob itself steps up.
        const bool below = isVertical() ? p.y < knob.minY() : p.x < knob.minX();
        setValueFromUser(value_ + (below ? -altIncrement_ : altIncrement_));
        return true;
    }
    // A press on the knob keeps it where it is until the pointer moves.
    if (!pointInRect(p, knobRect())) setValueFromUser(valueAtPoint(p));
    return true;
}

void Slider::continueTracking(Point p, bool) { setValueFromUser(valueAtPoint(p)); }

// A continuous slider sends here only if this press or drag changed the value; a non-continuous
// one sends even when nothing changed.
void Slider::stopTracking(Point, bool) {
    setHighlighted(false);
    // The release always sends, so that a non-continuous slider is heard once.
    if (changedWhileTracking_ || !isContinuous()) sendAction();
}

void Slider::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    const Rect knob = knobRect();
    const bool vertical = isVertical();
    // The track starts and ends half a knob inside the bounds, where the knob's centre stands at
    // the limits.
    const Rect track = vertical ? Rect{b.midX() - kTrackThickness / 2, b.minY() + kKnob / 2, kTrackThickness, b.height() - kKnob}
                                : Rect{b.minX() + kKnob / 2, b.midY() - kTrackThickness / 2, b.width() - kKnob, kTrackThickness};
    ctx.fill(BezierPath::roundedRect(track, kTrackThickness / 2, kTrackThickness / 2), controlcolors::kTrack);
    const Rect filled = vertical ? Rect{track.minX(), track.minY(), track.width(), knob.midY() - track.minY()}
                                 : Rect{track.minX(), track.minY(), knob.midX() - track.minX(), track.height()};
    ctx.fill(BezierPath::roundedRect(filled, kTrackThickness / 2, kTrackThickness / 2), isEnabled() ? kAccent : kBorder);
    for (int i = 0; i < ticks_; ++i) {
        const double t = ticks_ == 1 ? 0.5 : static_cast<double>(i) / (ticks_ - 1);
        if (vertical) {
            const double y = track.minY() + t * track.height();
            ctx.fillRect({b.minX(), y - 0.5, 3, 1}, kBorder);
        } else {
            const double x = track.minX() + t * track.width();
            ctx.fillRect({x - 0.5, b.minY(), 1, 3}, kBorder);
        }
    }
    const auto knobPath = BezierPath::oval(insetRect(knob, 0.5, 0.5));
    ctx.fill(knobPath, isHighlighted() ? kBezelPressed : kBezel);
    ctx.stroke(knobPath, kBorder, line(0.5));
}

} // namespace ns
