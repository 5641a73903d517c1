#include "platform/appkit/Animation.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

// y of the cubic Bézier from (0, 0) to (1, 1) with control points p1 and
// p2 at the x given: solve x(s) = x by bisection, which is exact enough and
// cannot diverge on these monotonic curves.
double bezier(double x1, double y1, double x2, double y2, double x) {
    auto coord = [](double a, double b, double s) {
        const double u = 1 - s;
        return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s;
    };
    double lo = 0, hi = 1, s = x;
    for (int i = 0; i < 60; ++i) {
        s = (lo + hi) / 2;
        if (coord(x1, x2, s) < x) lo = s;
        else hi = s;
    }
    return coord(y1, y2, s);
}

} // namespace

double timingValue(TimingFunction curve, double p) {
    p = std::clamp(p, 0.0, 1.0);
    if (p == 0 || p == 1) return p;
    switch (curve) {
    case TimingFunction::Linear: return p;
    case TimingFunction::EaseIn: return bezier(0.42, 0, 1, 1, p);
    case TimingFunction::EaseOut: return bezier(0, 0, 0.58, 1, p);
    case TimingFunction::EaseInEaseOut: return bezier(0.42, 0, 0.58, 1, p);
    case TimingFunction::Default: return bezier(0.25, 0.1, 0.25, 1, p);
    }
    return p;
}

double interpolate(double from, double to, double f) { return from + (to - from) * f; }
Point interpolate(Point from, Point to, double f) { return {interpolate(from.x, to.x, f), interpolate(from.y, to.y, f)}; }
Size interpolate(Size from, Size to, double f) {
    return {interpolate(from.width, to.width, f), interpolate(from.height, to.height, f)};
}
Rect interpolate(const Rect& from, const Rect& to, double f) {
    return {interpolate(from.origin, to.origin, f), interpolate(from.size, to.size, f)};
}

} // namespace ns
