#pragma once
// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.

#include "platform/foundation/Geometry.h"

namespace ns {

struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians);

    // The transform that applies `first`, then this one.
    AffineTransform after(const AffineTransform& first) const;
    // Drawing calls transform user space to device space: a translate, scale
    // or rotate given in user space is applied before what is already there.
    AffineTransform translated(double dx, double dy) const { return after(translation(dx, dy)); }
    AffineTransform scaled(double sx, double sy) const { return after(scaling(sx, sy)); }
    AffineTransform rotated(double radians) const { return after(rotation(radians)); }

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Bounding box of the transformed corners of r.
    Rect apply(const Rect& r) const;
    bool isIdentity() const { return *this == AffineTransform{}; }

    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace ns
