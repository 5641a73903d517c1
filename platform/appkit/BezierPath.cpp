/*
 * Builds paths as a flat list of elements in drawing order. The shape factories start an empty
 * path and call the matching append method, which works through moveTo, lineTo, curveTo and close,
 * so a shape joins whatever the path already holds as a closed subpath of its own.
 */
#include "platform/appkit/BezierPath.h"

#include <algorithm>

namespace ns {

namespace {
// Control-point distance of a cubic that approximates a quarter circle.
constexpr double kKappa = 0.5522847498307936;
} // namespace

BezierPath BezierPath::rect(const Rect& r) {
    BezierPath p;
    p.appendRect(r);
    return p;
}

BezierPath BezierPath::roundedRect(const Rect& r, double xRadius, double yRadius) {
    BezierPath p;
    p.appendRoundedRect(r, xRadius, yRadius);
    return p;
}

BezierPath BezierPath::oval(const Rect& r) {
    BezierPath p;
    p.appendOval(r);
    return p;
}

void BezierPath::moveTo(Point p) { elements_.push_back({Op::MoveTo, {p, {}, {}}}); }
void BezierPath::lineTo(Point p) { elements_.push_back({Op::LineTo, {p, {}, {}}}); }
// The end point comes first in the call but last in the element.
void BezierPath::curveTo(Point end, Point c1, Point c2) {
    elements_.push_back({Op::CurveTo, {c1, c2, end}});
}
void BezierPath::close() { elements_.push_back({Op::Close, {}}); }

void BezierPath::appendRect(const Rect& r) {
    moveTo({r.minX(), r.minY()});
    lineTo({r.maxX(), r.minY()});
    lineTo({r.maxX(), r.maxY()});
    lineTo({r.minX(), r.maxY()});
    close();
}

void BezierPath::appendRoundedRect(const Rect& r, double xRadius, double yRadius) {
    // The inner max keeps the upper limit from going negative, since std::clamp needs its bounds
    // in order. A 10 by 20 rectangle with both radii 8 gets rx 5 and ry 8.
    const double rx = std::clamp(xRadius, 0.0, std::max(0.0, r.width() / 2));
    const double ry = std::clamp(yRadius, 0.0, std::max(0.0, r.height() / 2));
    if (rx <= 0 || ry <= 0) {
        appendRect(r);
        return;
    }
    // How far each handle reaches from the end of a straight edge towards the corner. With rx 10,
    // kx is about 5.52, so the first curve's first handle lies about 4.48 short of x1.
    const double kx = rx * kKappa, ky = ry * kKappa;
    const double x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    moveTo({x0 + rx, y0});
    lineTo({x1 - rx, y0});
    curveTo({x1, y0 + ry}, {x1 - rx + kx, y0}, {x1, y0 + ry - ky});
    lineTo({x1, y1 - ry});
    curveTo({x1 - rx, y1}, {x1, y1 - ry + ky}, {x1 - rx + kx, y1});
    lineTo({x0 + rx, y1});
    curveTo({x0, y1 - ry}, {x0 + rx - kx, y1}, {x0, y1 - ry + ky});
    lineTo({x0, y0 + ry});
    curveTo({x0 + rx, y0}, {x0, y0 + ry - ky}, {x0 + rx - kx, y0});
    close();
}

void BezierPath::appendOval(const Rect& r) {
    appendRoundedRect(r, r.width() / 2, r.height() / 2);
}

void BezierPath::append(const BezierPath& other) {
    elements_.insert(elements_.end(), other.elements_.begin(), other.elements_.end());
}

Rect BezierPath::bounds() const {
    bool any = false;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    auto take = [&](Point p) {
        // The first point seeds both extremes; starting from zero would pull the origin into the
        // bounds of a path that lies elsewhere.
        if (!any) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            any = true;
            return;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    };
    for (const auto& e : elements_) {
        switch (e.op) {
        case Op::MoveTo:
        case Op::LineTo: take(e.points[0]); break;
        case Op::CurveTo:
            // A cubic stays within the hull of its end and control points, so the result encloses
            // the curve but can be larger than it.
            for (const auto& p : e.points) take(p);
            break;
        case Op::Close: break;
        }
    }
    return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

BezierPath BezierPath::transformed(const AffineTransform& t) const {
    BezierPath out = *this;
    for (auto& e : out.elements_)
        for (auto& p : e.points) p = t.apply(p);
    return out;
}

} // namespace ns
