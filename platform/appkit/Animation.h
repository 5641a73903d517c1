#pragma once
// Animated values on the virtual clock. An animation has a start time, a
// duration and an ease curve; its value is defined at every time t: the
// start value up to the start, the end value from the end on, and the eased
// blend in between. Views, layers and windows keep one per animated
// property and read it whenever the property is read.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"

#include <functional>
#include <memory>
#include <optional>

namespace ns {

enum class TimingFunction { Linear, EaseIn, EaseOut, EaseInEaseOut, Default };

// Progress (0 to 1, clamped) through the curve. The curves are the cubic
// Béziers the platform names: ease in (0.42, 0, 1, 1), ease out
// (0, 0, 0.58, 1), ease in and out (0.42, 0, 0.58, 1), default
// (0.25, 0.1, 0.25, 1).
double timingValue(TimingFunction curve, double progress);

double interpolate(double from, double to, double fraction);
Point interpolate(Point from, Point to, double fraction);
Size interpolate(Size from, Size to, double fraction);
Rect interpolate(const Rect& from, const Rect& to, double fraction);

template <class T>
struct AnimatedValue {
    T from{};
    T to{};
    AbsoluteTime start = 0;
    TimeInterval duration = 0;
    TimingFunction curve = TimingFunction::Default;

    bool finishedAt(AbsoluteTime t) const { return t >= start + duration; }
    T valueAt(AbsoluteTime t) const {
        if (duration <= 0 || t >= start + duration) return to;
        if (t <= start) return from;
        return interpolate(from, to, timingValue(curve, (t - start) / duration));
    }
};

} // namespace ns
