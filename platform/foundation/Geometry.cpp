/*
 * Implements the rectangle arithmetic, the containment tests and the text forms of points, sizes
 * and rectangles. The functions are pure and share no state. Writing goes through formatNumber,
 * and reading through scanNumbers, which always returns the requested count of numbers so that the
 * readers can index its result directly.
 */
#include "platform/foundation/Geometry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace ns {

bool pointInRect(Point p, const Rect& r) {
    // Two rectangles that share an edge never both claim a point on it: with x from 0 to 10, 0 is
    // inside and 10 is not.
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

bool mouseInRect(Point p, const Rect& r) {
    // Only the y edges differ from pointInRect: with y from 0 to 10, 0 is outside and 10 is
    // inside.
    return p.x >= r.minX() && p.x < r.maxX() && p.y > r.minY() && p.y <= r.maxY();
}

bool rectsIntersect(const Rect& a, const Rect& b) {
    return !intersection(a, b).isZero();
}

Rect intersection(const Rect& a, const Rect& b) {
    double x0 = std::max(a.minX(), b.minX());
    double y0 = std::max(a.minY(), b.minY());
    double x1 = std::min(a.maxX(), b.maxX());
    double y1 = std::min(a.maxY(), b.maxY());
    // Rectangles that merely touch count as disjoint, and rectsIntersect relies on getting the
    // zero rectangle here.
    if (x1 <= x0 || y1 <= y0) return Rect{};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect unionRect(const Rect& a, const Rect& b) {
    // An empty rectangle adds nothing, not even its origin. When both are empty, b is returned as
    // it is.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    double x0 = std::min(a.minX(), b.minX());
    double y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX());
    double y1 = std::max(a.maxY(), b.maxY());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

Rect insetRect(const Rect& r, double dx, double dy) {
    // Negative amounts enlarge the rectangle. Nothing is clamped: a width of 10 inset by 6 becomes
    // -2, which isEmpty reports as empty.
    return Rect{r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy};
}

Rect offsetRect(const Rect& r, double dx, double dy) {
    return Rect{r.origin.x + dx, r.origin.y + dy, r.size.width, r.size.height};
}

bool containsRect(const Rect& outer, const Rect& inner) {
    // All edges are inclusive here, so a rectangle contains itself.
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() &&
           inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

bool nearlyEqual(const Rect& a, const Rect& b, double eps) {
    return std::fabs(a.origin.x - b.origin.x) <= eps && std::fabs(a.origin.y - b.origin.y) <= eps &&
           std::fabs(a.size.width - b.size.width) <= eps &&
           std::fabs(a.size.height - b.size.height) <= eps;
}

std::string formatNumber(double v) {
    // Negative zero compares equal to 0, so this assignment drops its sign.
    if (v == 0) v = 0; // no "-0"
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string stringFromPoint(Point p) {
    return "{" + formatNumber(p.x) + ", " + formatNumber(p.y) + "}";
}

std::string stringFromSize(Size s) {
    return "{" + formatNumber(s.width) + ", " + formatNumber(s.height) + "}";
}

std::string stringFromRect(const Rect& r) {
    return "{" + stringFromPoint(r.origin) + ", " + stringFromSize(r.size) + "}";
}

namespace {

// Reads up to n numbers in order; text between them is skipped.
std::vector<double> scanNumbers(std::string_view s, size_t n) {
    std::vector<double> out;
    size_t i = 0;
    while (i < s.size() && out.size() < n) {
        char c = s[i];
        // A sign or a point starts a number only when a digit or a point follows, so a lone dash
        // in the text is skipped.
        bool starts = (c >= '0' && c <= '9') ||
                      ((c == '-' || c == '+' || c == '.') && i + 1 < s.size() &&
                       ((s[i + 1] >= '0' && s[i + 1] <= '9') || s[i + 1] == '.'));
        if (!starts) {
            ++i;
            continue;
        }
        // from_chars accepts a leading minus but not a plus.
        if (c == '+') ++i;
        double v = 0;
        auto res = std::from_chars(s.data() + i, s.data() + s.size(), v);
        if (res.ec == std::errc() && res.ptr != s.data() + i) {
            out.push_back(std::isfinite(v) ? v : 0.0);
            i = static_cast<size_t>(res.ptr - s.data());
        } else if (res.ec == std::errc::result_out_of_range) {
            // A number too large for a double, such as 1e999, still fills its place with zero, so
            // the numbers after it do not shift.
            out.push_back(0);
            i = static_cast<size_t>(res.ptr - s.data());
        } else {
            // Nothing readable starts here after all, as in "..", so one character is skipped to
            // keep the loop moving.
            ++i;
        }
    }
    // Pads with zeros: "{10, 20" read as a rectangle gives 10, 20, 0, 0.
    out.resize(n, 0.0);
    return out;
}

} // namespace

Point pointFromString(std::string_view s) {
    auto v = scanNumbers(s, 2);
    return Point{v[0], v[1]};
}

Size sizeFromString(std::string_view s) {
    auto v = scanNumbers(s, 2);
    return Size{v[0], v[1]};
}

Rect rectFromString(std::string_view s) {
    auto v = scanNumbers(s, 4);
    return Rect{v[0], v[1], v[2], v[3]};
}

} // namespace ns
