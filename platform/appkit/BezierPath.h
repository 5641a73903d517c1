#pragma once
// A path of straight and cubic segments in user space.

#include "platform/appkit/AffineTransform.h"
#include "platform/foundation/Geometry.h"

#include <vector>

namespace ns {

class BezierPath {
public:
    enum class Op { MoveTo, LineTo, CurveTo, Close };
    struct Element {
        Op op;
        Point points[3]; // MoveTo/LineTo use [0]; CurveTo: control 1, control 2, end
        friend bool operator==(const Element&, const Element&) = default;
    };

    static BezierPath rect(const Rect& r);
    // Radii are clamped to half the rectangle's sides.
    static BezierPath roundedRect(const Rect& r, double xRadius, double yRadius);
    static BezierPath oval(const Rect& r);

    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point end, Point control1, Point control2);
    void close();

    void appendRect(const Rect& r);
    void appendRoundedRect(const Rect& r, double xRadius, double yRadius);
    void appendOval(const Rect& r);
    void append(const BezierPath& other);

    const std::vector<Element>& elements() const { return elements_; }
    bool isEmpty() const { return elements_.empty(); }
    // Bounds of all points, control points included.
    Rect bounds() const;
    BezierPath transformed(const AffineTransform& t) const;

    friend bool operator==(const BezierPath&, const BezierPath&) = default;

private:
    std::vector<Element> elements_;
};

} // namespace ns
