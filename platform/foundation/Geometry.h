#pragma once
// Value geometry in double precision, with the platform's text forms and
// its two containment tests. Screen coordinates have y upwards; global
// (Accessibility, window list) coordinates have y downwards from the top
// of the primary display. Nothing here knows which one a value is in.

#include <string>
#include <string_view>

namespace ns {

// Point and Size have constructors, not just members, so that they can be
// made with parentheses as well as braces with every supported compiler.
struct Point {
    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    constexpr Size() = default;
    constexpr Size(double width_, double height_) : width(width_), height(height_) {}
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(Point o, Size s) : origin(o), size(s) {}
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool isZero() const { return *this == Rect{}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr double kZero = 0;

// NSPointInRect: half-open on the maximum edges.
bool pointInRect(Point p, const Rect& r);
// NSMouseInRect, unflipped: the pointer sits on the pixel below its
// coordinate, so the bottom edge is out and the top edge is in.
bool mouseInRect(Point p, const Rect& r);

bool rectsIntersect(const Rect& a, const Rect& b);
Rect intersection(const Rect& a, const Rect& b); // zero rect when disjoint
Rect unionRect(const Rect& a, const Rect& b);
Rect insetRect(const Rect& r, double dx, double dy);
Rect offsetRect(const Rect& r, double dx, double dy);
bool containsRect(const Rect& outer, const Rect& inner);
// True when every component differs by at most eps.
bool nearlyEqual(const Rect& a, const Rect& b, double eps = 0.01);

// Shortest decimal text that reads back to the same double, never using the
// locale's decimal separator.
std::string formatNumber(double v);

std::string stringFromPoint(Point p); // "{x, y}"
std::string stringFromSize(Size s);   // "{w, h}"
std::string stringFromRect(const Rect& r); // "{{x, y}, {w, h}}"

// Tolerant readers: the numbers are taken in order wherever they stand; what
// is missing or unreadable is zero.
Point pointFromString(std::string_view s);
Size sizeFromString(std::string_view s);
Rect rectFromString(std::string_view s);

} // namespace ns
