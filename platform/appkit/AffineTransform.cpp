/*
 * Builds rotations, composes transforms and maps rectangles to their bounding boxes.
 */
#include "platform/appkit/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace ns {

AffineTransform AffineTransform::rotation(double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// Order matters: translation(10, 0).after(scaling(2, 2)) has a = d = 2 and tx = 10, so (1, 1) goes
// to (12, 2).
AffineTransform AffineTransform::after(const AffineTransform& f) const {
    // this ∘ f: a point goes through f first.
    return {a * f.a + c * f.b,         b * f.a + d * f.b,         a * f.c + c * f.d,
            b * f.c + d * f.d,         a * f.tx + c * f.ty + tx,  b * f.tx + d * f.ty + ty};
}

Rect AffineTransform::apply(const Rect& r) const {
    const Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                             apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    // Starting from a real corner, not zero, keeps the origin out of boxes that lie away from it.
    // A quarter turn takes {0, 0, 2, 1} to about {-1, 0, 1, 2}.
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace ns
