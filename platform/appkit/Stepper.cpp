/*
 * Steps a number between two limits, one step for each press. startTracking() picks the half under
 * the pointer and calls step(), which stores the new value before userChangedValue() reports it.
 * Values set by the program are clamped instead and never wrap. The pressed half is remembered so
 * that drawRect() can shade it.
 */
#include "platform/appkit/Stepper.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>
#include <cmath>

namespace ns {

Stepper::Stepper(const Rect& frame) : Control(frame.isZero() ? Rect{0, 0, 19, 28} : frame) {}

std::string Stepper::uiSummary() const {
    std::string s = "value " + formatNumber(value_) + " of " + formatNumber(min_) + "..." + formatNumber(max_);
    if (!isEnabled()) s += " disabled";
    return s;
}

void Stepper::setMinValue(double v) {
    min_ = v;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
}

void Stepper::setMaxValue(double v) {
    max_ = v;
    value_ = std::clamp(value_, std::min(min_, max_), std::max(min_, max_));
}

void Stepper::setObjectValue(const ObjectValue& value) {
    double v = doubleValueOf(value);
    if (std::isnan(v)) v = min_;
    value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    storeValue(objectValue());
    setNeedsDisplay(true);
}

// Wrapping happens only past a limit, not on reaching it: with limits 0 and 59, 58 steps to 59 and
// then to 0. The overshoot is dropped, so 58 plus an increment of 5 also gives 0.
void Stepper::step(double direction) {
    double next = value_ + direction * increment_;
    if (next > max_) {
        next = wraps_ ? min_ : max_;
    } else if (next < min_) {
        next = wraps_ ? max_ : min_;
    }
    value_ = next;
    storeValue(objectValue());
    setNeedsDisplay(true);
    userChangedValue();
}

void Stepper::stepUp() { step(1); }
void Stepper::stepDown() { step(-1); }

bool Stepper::startTracking(Point p) {
    const Rect b = bounds();
    // The upper arrow is the upper half on the screen, whichever way y runs.
    const bool upperHalf = isFlipped() ? p.y < b.midY() : p.y >= b.midY();
    pressedHalf_ = upperHalf ? 1 : -1;
    setHighlighted(true);
    step(pressedHalf_);
    return true;
}

void Stepper::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = insetRect(bounds(), 2, 1);
    const auto path = BezierPath::roundedRect(b, 4, 4);
    ctx.fill(path, kBezel);
    ctx.stroke(path, kBorder, line(0.5));
    const double mid = b.midY();
    ctx.fillRect({b.minX() + 2, mid - 0.25, b.width() - 4, 0.5}, kBorder);
    const Color arrow = isEnabled() ? kText : kDisabledText;
    // Turns up on the screen into a direction along y. In a flipped view 28 points high, the up
    // arrow has dir -1 and is centred at 14 - 26 / 4 = 7.5, with its tip at 5.5.
    const double up = isFlipped() ? -1 : 1;
    const double cx = b.midX();
    for (int half : {1, -1}) {
        const double dir = half * up;
        const double cy = mid + dir * b.height() / 4;
        if (isHighlighted() && pressedHalf_ == half) {
            const Rect r = dir > 0 ? Rect{b.minX(), mid, b.width(), b.height() / 2}
                                   : Rect{b.minX(), b.minY(), b.width(), b.height() / 2};
            ctx.fillRect(insetRect(r, 1, 1), kBezelPressed);
        }
        BezierPath tri;
        tri.moveTo({cx - 3.5, cy - dir * 2});
        tri.lineTo({cx + 3.5, cy - dir * 2});
        tri.lineTo({cx, cy + dir * 2});
        tri.close();
        ctx.fill(tri, arrow);
    }
}

} // namespace ns
