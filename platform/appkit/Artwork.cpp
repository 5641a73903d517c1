/*
 * Draws named pictures from code: a table maps each name to a function that paints it with paths,
 * text and colours. draw() looks the name up, wraps the context, the target rectangle and the ink
 * in a Pen and runs the function; has() asks the same table. Places are mostly given as fractions
 * from the top left, and line widths and small lengths in sixteenths of the shorter side, so a
 * picture scales with its rectangle. Helpers build the shapes that several pictures share, such as
 * the screen outline, arrows and toothed wheels. The table is built on first use and then only
 * read.
 */
#include "platform/appkit/Artwork.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Font.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace ns::artwork {

namespace {

constexpr double kPi = std::numbers::pi;

// Draws in fractions of the picture's box, measured from its top left, so
// that each picture reads as it looks.
class Pen {
public:
    // Holds the context by reference, so a Pen must not outlive it; the rectangle and the ink are
    // copies.
    Pen(GraphicsContext& ctx, const Rect& r, const Color& ink) : ctx_(ctx), r_(r), ink_(ink) {}

    GraphicsContext& ctx() { return ctx_; }
    const Color& ink() const { return ink_; }
    // A sixteenth of the shorter side: 1 in a 32 by 16 box, 4 in a 64 by 64 one. Radii given in
    // units stay round in a box that is not square, where fractions would stretch.
    double unit() const { return std::min(r_.width(), r_.height()) / 16; }
    // The context's y grows upwards, so fy is taken off the top edge. In a 100 by 100 box at the
    // origin, at(0.25, 0.1) is (25, 90).
    Point at(double fx, double fy) const { return {r_.minX() + fx * r_.width(), r_.maxY() - fy * r_.height()}; }
    // A Rect starts at its lower edge, hence fy + fh. In a 100 by 100 box at the origin, box(0.1,
    // 0.2, 0.5, 0.6) starts at (10, 20) and is 50 by 60.
    Rect box(double fx, double fy, double fw, double fh) const {
        return {r_.minX() + fx * r_.width(), r_.maxY() - (fy + fh) * r_.height(), fw * r_.width(), fh * r_.height()};
    }
    double line() const { return 1.2 * unit(); }

    void fill(const BezierPath& p, const Color& c) { ctx_.fill(p, c); }
    void fill(const BezierPath& p) { ctx_.fill(p, ink_); }
    void stroke(const BezierPath& p, double width, const Color& c) {
        // The empty list means no dashes. Dashed pictures therefore call the context's stroke
        // themselves with a style of their own.
        ctx_.stroke(p, c, StrokeStyle{width, {}, 0});
    }
    void stroke(const BezierPath& p) { stroke(p, line(), ink_); }
    // The points are context coordinates, as at() gives them, not fractions; the width is in
    // context lengths too and is not scaled here.
    void polyline(std::initializer_list<Point> points, bool closed, double width, const Color& c) {
        BezierPath p;
        bool first = true;
        for (const Point q : points) {
            if (first) p.moveTo(q); else p.lineTo(q);
            first = false;
        }
        if (closed) p.close();
        stroke(p, width, c);
    }
    void polygon(std::initializer_list<Point> points, const Color& c) {
        BezierPath p;
        bool first = true;
        for (const Point q : points) {
            if (first) p.moveTo(q); else p.lineTo(q);
            first = false;
        }
        p.close();
        fill(p, c);
    }
    // Both the rectangle and the size are in context lengths, so callers multiply the size by
    // unit() to make the text grow with the picture.
    void text(std::string_view s, const Rect& b, double size, const Color& c, bool bold = true) {
        ctx_.drawTextCentered(s, b, bold ? Font::boldSystemFont(size) : Font::systemFont(size), c);
    }

private:
    GraphicsContext& ctx_;
    Rect r_;
    Color ink_;
};

// A circle as four curves, either way round: the other way round it cuts a
// hole in a shape under non-zero winding.
void appendCircle(BezierPath& p, Point c, double radius, bool clockwise) {
    // The usual handle length for a quarter circle, 4/3 * (sqrt(2) - 1) of the radius. A radius of
    // 10 gets handles of 5.52, and the curve stays within 0.03 percent of a true circle.
    constexpr double k = 0.5522847498;
    const double d = radius * k;
    // Mirrors each y offset: with 1 the path goes from the right over the top, with -1 from the
    // right under the bottom. The circle is the same, only its direction changes.
    const double s = clockwise ? -1 : 1;
    p.moveTo({c.x + radius, c.y});
    // curveTo takes the end point first, then the two control points.
    p.curveTo({c.x, c.y + s * radius}, {c.x + radius, c.y + s * d}, {c.x + d, c.y + s * radius});
    p.curveTo({c.x - radius, c.y}, {c.x - d, c.y + s * radius}, {c.x - radius, c.y + s * d});
    p.curveTo({c.x, c.y - s * radius}, {c.x - radius, c.y - s * d}, {c.x - d, c.y - s * radius});
    p.curveTo({c.x + radius, c.y}, {c.x + d, c.y - s * radius}, {c.x + radius, c.y - s * d});
    p.close();
}

// A toothed wheel round `c`, with a hole when `hole` is positive.
BezierPath gear(Point c, double outer, double inner, double hole, int teeth = 8) {
    BezierPath p;
    // Eight teeth make 32 points, 11.25 degrees apart.
    const int n = teeth * 4;
    for (int i = 0; i < n; ++i) {
        // Two points at the tip, two at the root, for each tooth.
        const double radius = (i % 4 == 0 || i % 4 == 1) ? outer : inner;
        // The half step puts the first tooth's tip at 5.625 and 16.875 degrees. The angle grows
        // with i, so the outline runs anticlockwise.
        const double a = 2 * kPi * (i + 0.5) / n;
        const Point q{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        if (i == 0) p.moveTo(q); else p.lineTo(q);
    }
    p.close();
    // Clockwise, against the outline, so that the windings cancel and a fill leaves the hole open.
    // With 0 the wheel has only its toothed edge.
    if (hole > 0) appendCircle(p, c, hole, true);
    return p;
}

// The screen every window-action picture shows, as fractions of the box.
const Rect kScreen{0.06, 0.16, 0.88, 0.68};

// Maps a part of a screen to context coordinates in two steps: the screen within the picture, then
// the part within the screen's inside. In a 16 by 16 box kScreen is 14.08 wide and its inside
// 10.48, so the right half {0.5, 0, 0.5, 1} starts at x = 8 and is 5.24 wide.
Rect screenPart(const Pen& pen, const Rect& screen, const Rect& part) {
    const Rect s = pen.box(screen.minX(), screen.minY(), screen.width(), screen.height());
    // The outline takes up 1.2 units from the edge, so an inset of 1.8 leaves a gap of 0.6 between
    // it and the part.
    const Rect inner = insetRect(s, 1.8 * pen.unit(), 1.8 * pen.unit());
    return {inner.minX() + part.minX() * inner.width(), inner.maxY() - (part.minY() + part.height()) * inner.height(),
            part.width() * inner.width(), part.height() * inner.height()};
}

void screenOutline(Pen& pen, const Rect& screen) {
    const Rect s = pen.box(screen.minX(), screen.minY(), screen.width(), screen.height());
    const double w = pen.line();
    // A stroke lies half on each side of its path; the inset of half a width keeps it inside the
    // screen's rectangle.
    pen.stroke(BezierPath::roundedRect(insetRect(s, w / 2, w / 2), 1.5 * pen.unit(), 1.5 * pen.unit()));
}

// A screen with the part (fractions of the screen from its top left) that
// the action gives the window filled.
void screenWith(Pen& pen, const Rect& part, const Color& fill) {
    screenOutline(pen, kScreen);
    pen.fill(BezierPath::rect(screenPart(pen, kScreen, part)), fill);
}

// An arrow from a to b, its head at b.
void arrow(Pen& pen, Point a, Point b, double width) {
    pen.polyline({a, b}, false, width, pen.ink());
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Equal points have no direction, and the divisions below would give NaN corners that spoil
    // the head.
    if (len <= 0) return;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double head = 3 * pen.unit();
    // (-uy, ux) is the direction turned by a quarter, used for the two base corners. An arrow to
    // the right with a unit of 1 has them 3 behind the tip and 1.8 above and below it.
    pen.polygon({b, {b.x - head * ux + head * 0.6 * uy, b.y - head * uy - head * 0.6 * ux},
                 {b.x - head * ux - head * 0.6 * uy, b.y - head * uy + head * 0.6 * ux}},
                pen.ink());
}

// A circular arrow round c from angle a0 to a1 (radians, anticlockwise),
// its head at a1.
void circularArrow(Pen& pen, Point c, double radius, double a0, double a1, double width) {
    BezierPath p;
    // Sixteen straight pieces stand in for the arc. a1 may be smaller than a0, and the arc then
    // runs clockwise.
    constexpr int kSteps = 16;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = a0 + (a1 - a0) * i / kSteps;
        const Point q{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
        if (i == 0) p.moveTo(q); else p.lineTo(q);
    }
    pen.stroke(p, width, pen.ink());
    const Point tip{c.x + radius * std::cos(a1), c.y + radius * std::sin(a1)};
    // (-sin, cos) points the way a growing angle moves; the sign turns it round for a clockwise
    // arc, so that the head always points onward.
    const double dir = a1 > a0 ? 1 : -1;
    const Point tangent{-std::sin(a1) * dir, std::cos(a1) * dir};
    const Point normal{std::cos(a1), std::sin(a1)};
    const double head = 2.6 * pen.unit();
    // The arc ends at the middle of the head's base and the point lies 2.6 units further along the
    // tangent, so the whole is longer than the angles say. In arrow() the point itself is the end.
    pen.polygon({{tip.x + tangent.x * head, tip.y + tangent.y * head},
                 {tip.x + normal.x * head * 0.8, tip.y + normal.y * head * 0.8},
                 {tip.x - normal.x * head * 0.8, tip.y - normal.y * head * 0.8}},
                pen.ink());
}

void bin(Pen& pen, const Rect& b, const Color& c) {
    // Lid with its handle, then the can with three grooves.
    const double w = pen.line();
    // The rectangle is in context coordinates with its top at maxY. The lid lies 0.11 to 0.2 of
    // the height below the top, and the handle reaches down to 0.12, so the two overlap a little
    // and show no seam.
    pen.fill(BezierPath::rect({b.minX(), b.maxY() - 0.2 * b.height(), b.width(), 0.09 * b.height()}), c);
    pen.fill(BezierPath::rect({b.midX() - 0.15 * b.width(), b.maxY() - 0.12 * b.height(), 0.3 * b.width(),
                               0.12 * b.height()}),
             c);
    BezierPath can;
    // The can narrows from 0.8 of the width at the top to 0.6 at the bottom and starts 0.07 of the
    // height below the lid.
    can.moveTo({b.minX() + 0.1 * b.width(), b.maxY() - 0.27 * b.height()});
    can.lineTo({b.minX() + 0.2 * b.width(), b.minY()});
    can.lineTo({b.maxX() - 0.2 * b.width(), b.minY()});
    can.lineTo({b.maxX() - 0.1 * b.width(), b.maxY() - 0.27 * b.height()});
    can.close();
    pen.stroke(can, w, c);
    for (double fx : {0.38, 0.5, 0.62})
        pen.polyline({{b.minX() + fx * b.width(), b.maxY() - 0.38 * b.height()},
                      {b.minX() + fx * b.width(), b.minY() + 0.14 * b.height()}},
                     false, w * 0.7, c);
}

void windowShape(Pen& pen, const Rect& b, bool filled, const Color& c) {
    const double w = pen.line();
    // A filled window is one solid shape; an outlined one gets a solid title bar over the top 0.28
    // of its height.
    if (filled) {
        pen.fill(BezierPath::roundedRect(b, pen.unit(), pen.unit()), c);
    } else {
        pen.stroke(BezierPath::roundedRect(insetRect(b, w / 2, w / 2), pen.unit(), pen.unit()), w, c);
        pen.fill(BezierPath::rect({b.minX(), b.maxY() - 0.28 * b.height(), b.width(), 0.28 * b.height()}), c);
    }
}

using Drawing = std::function<void(Pen&)>;

// A colour of its own for the application icon's tile, which does not follow the ink.
const Color kAccent = Color::rgb(0.16, 0.45, 0.93);

// The pictures of window actions that give the window one part of its
// screen.
const std::map<std::string, Rect, std::less<>>& screenParts() {
    // Each part is x, y, width and height in fractions of the screen from its top left, so the
    // bottom half starts at y = 0.5. Each entry also becomes a picture of that name in drawings().
    static const std::map<std::string, Rect, std::less<>> parts = {
        {"max", {0, 0, 1, 1}},          {"left", {0, 0, 0.5, 1}},         {"right", {0.5, 0, 0.5, 1}},
        {"top", {0, 0, 1, 0.5}},        {"bottom", {0, 0.5, 1, 0.5}},     {"center", {0.2, 0.2, 0.6, 0.6}},
        {"topleft", {0, 0, 0.5, 0.5}},  {"topright", {0.5, 0, 0.5, 0.5}}, {"bottomleft", {0, 0.5, 0.5, 0.5}},
        {"bottomright", {0.5, 0.5, 0.5, 0.5}}, {"leftthird", {0, 0, 1.0 / 3, 1}},
        {"middlethird", {1.0 / 3, 0, 1.0 / 3, 1}}, {"rightthird", {2.0 / 3, 0, 1.0 / 3, 1}},
        {"lefttwothird", {0, 0, 2.0 / 3, 1}}, {"righttwothird", {1.0 / 3, 0, 2.0 / 3, 1}},
    };
    return parts;
}

// Two screens, the window on the first and an arrow to the second.
void onNextScreen(Pen& pen, const Rect& part) {
    // The screens end at 0.72 of the height, which leaves room for the arrow at 0.88. It runs from
    // under the first screen to under the middle of the second.
    const Rect first{0.02, 0.3, 0.5, 0.42}, second{0.58, 0.3, 0.4, 0.42};
    screenOutline(pen, first);
    screenOutline(pen, second);
    pen.fill(BezierPath::rect(screenPart(pen, first, part)));
    arrow(pen, pen.at(0.3, 0.88), pen.at(0.78, 0.88), pen.line());
}

// A saved layout: its number on a screen; restoring it adds the arrow that
// turns back.
void layout(Pen& pen, const std::string& digit, bool restore) {
    screenOutline(pen, kScreen);
    // For restoring, the text box is narrowed from 0.8 to 0.5, which moves the digit's centre from
    // 0.5 to 0.35 and frees the right side for the turning arrow.
    pen.text(digit, pen.box(0.1, 0.2, restore ? 0.5 : 0.8, 0.6), 9 * pen.unit(), pen.ink());
    // The turning arrow runs clockwise, from 270 degrees at the bottom by the left and the top to
    // 36 degrees. The other picture has a straight arrow pointing down.
    if (restore)
        circularArrow(pen, pen.at(0.7, 0.5), 2.6 * pen.unit(), kPi * 1.5, kPi * 0.2, pen.line());
    else
        arrow(pen, pen.at(0.76, 0.28), pen.at(0.76, 0.72), pen.line());
}

// Quillane's own mark: a screen with two windows side by side, the left one
// snapped and filled.
void statusIcon(Pen& pen, const Color& c) {
    screenOutline(pen, kScreen);
    // The colour given fills and frames the windows, but the screen outline takes the pen's ink;
    // for a single colour the two must agree.
    pen.fill(BezierPath::rect(screenPart(pen, kScreen, {0, 0, 0.46, 1})), c);
    const Rect right = screenPart(pen, kScreen, {0.56, 0, 0.44, 1});
    pen.stroke(BezierPath::rect(insetRect(right, pen.unit() * 0.5, pen.unit() * 0.5)), pen.unit(), c);
}

void trafficLight(Pen& pen, const Color& c) {
    // The inset is half a context unit at each size, not a fraction of the box.
    pen.fill(BezierPath::oval(insetRect(pen.box(0, 0, 1, 1), 0.5, 0.5)), c);
}

const std::map<std::string, Drawing, std::less<>>& drawings() {
    // Built once by a lambda called on the spot; the language makes this first use thread-safe.
    // The transparent std::less<> lets a string_view be looked up without making a string.
    static const std::map<std::string, Drawing, std::less<>> all = [] {
        std::map<std::string, Drawing, std::less<>> d;
        // The part is copied into each function, so none depends on the loop's variables.
        for (const auto& [name, part] : screenParts())
            d[name] = [part = part](Pen& pen) { screenWith(pen, part, pen.ink()); };
        // Moves without a change of size: the window's frame slides to the edge.
        d["leftwithoutresizing"] = [](Pen& pen) {
            screenOutline(pen, kScreen);
            pen.stroke(BezierPath::rect(screenPart(pen, kScreen, {0, 0.25, 0.45, 0.5})));
            arrow(pen, pen.at(0.8, 0.5), pen.at(0.56, 0.5), pen.line());
        };
        d["rightwithoutresizing"] = [](Pen& pen) {
            screenOutline(pen, kScreen);
            // 0.55 + 0.45 ends exactly at the right edge, mirroring the left picture's 0 to 0.45.
            // The frame is only outlined, unlike the filled parts of the pictures that resize.
            pen.stroke(BezierPath::rect(screenPart(pen, kScreen, {0.55, 0.25, 0.45, 0.5})));
            arrow(pen, pen.at(0.2, 0.5), pen.at(0.44, 0.5), pen.line());
        };
        d["next"] = [](Pen& pen) { onNextScreen(pen, {0.15, 0.15, 0.5, 0.5}); };
        d["maxnext"] = [](Pen& pen) { onNextScreen(pen, {0, 0, 1, 1}); };
        d["centernext"] = [](Pen& pen) { onNextScreen(pen, {0.25, 0.25, 0.5, 0.5}); };
        // Makes eight pictures, "1" to "4" and "1-restore" to "4-restore". Each function owns its
        // digit as a string.
        for (const char* n : {"1", "2", "3", "4"}) {
            d[n] = [n = std::string(n)](Pen& pen) { layout(pen, n, false); };
            d[std::string(n) + "-restore"] = [n = std::string(n)](Pen& pen) { layout(pen, n, true); };
        }
        // The window's previous frame, outlined, and the way back to it.
        d["oldsize"] = [](Pen& pen) {
            screenOutline(pen, kScreen);
            pen.fill(BezierPath::rect(screenPart(pen, kScreen, {0.05, 0.1, 0.4, 0.45})));
            // Sweeps 234 degrees anticlockwise from the right and ends at the lower left, leaving
            // about a third of the circle open.
            circularArrow(pen, pen.at(0.62, 0.55), 2.8 * pen.unit(), 0, kPi * 1.3, pen.line());
        };
        d["cycle"] = [](Pen& pen) {
            const Point c = pen.at(0.5, 0.5);
            // Two arcs of 135 degrees, the second being the first turned by half a circle. The
            // gaps of 45 degrees between them give the heads room.
            circularArrow(pen, c, 5 * pen.unit(), kPi * 0.15, kPi * 0.9, pen.line());
            circularArrow(pen, c, 5 * pen.unit(), kPi * 1.15, kPi * 1.9, pen.line());
        };
        // The window kept above the others.
        d["ontop"] = [](Pen& pen) {
            // The outlined window must be drawn first, so that the filled one covers it where they
            // overlap.
            windowShape(pen, pen.box(0.04, 0.36, 0.62, 0.56), false, pen.ink());
            windowShape(pen, pen.box(0.34, 0.1, 0.62, 0.56), true, pen.ink());
        };
        // The status item: a screen with its left half, in the menu bar's ink
        // or, when Quillane needs attention, in yellow.
        d["QLNMenubarIcon"] = [](Pen& pen) { statusIcon(pen, pen.ink()); };
        d["QLNMenubarIconYellow"] = [](Pen& pen) {
            const Color yellow = Color::rgb(0.95, 0.72, 0.10);
            // A second pen over the same box, because statusIcon draws the screen outline in the
            // pen's ink; with the first pen only the windows would turn yellow.
            Pen own(pen.ctx(), pen.box(0, 0, 1, 1), yellow);
            statusIcon(own, yellow);
        };
        d["AppIcon"] = [](Pen& pen) {
            pen.fill(BezierPath::roundedRect(pen.box(0.04, 0.04, 0.92, 0.92), 3.5 * pen.unit(), 3.5 * pen.unit()),
                     kAccent);
            // The inner box is 0.76 of the tile, and this pen's unit shrinks with it, so lines and
            // corners stay in proportion to the smaller screen.
            Pen white(pen.ctx(), pen.box(0.12, 0.12, 0.76, 0.76), Color::white(1));
            screenWith(white, {0, 0, 0.5, 1}, Color::white(1));
        };
        d["addimage"] = [](Pen& pen) {
            const Rect frame = pen.box(0.08, 0.14, 0.84, 0.72);
            pen.stroke(BezierPath::roundedRect(insetRect(frame, pen.line() / 2, pen.line() / 2), pen.unit(),
                                               pen.unit()));
            const Point c = pen.at(0.5, 0.5);
            // Measured in units both ways, so the arms of the plus stay equal in a box that is not
            // square.
            const double arm = 3.2 * pen.unit();
            pen.polyline({{c.x - arm, c.y}, {c.x + arm, c.y}}, false, 1.6 * pen.unit(), pen.ink());
            pen.polyline({{c.x, c.y - arm}, {c.x, c.y + arm}}, false, 1.6 * pen.unit(), pen.ink());
        };
        d["questionmark"] = [](Pen& pen) {
            pen.stroke(BezierPath::oval(insetRect(pen.box(0.06, 0.06, 0.88, 0.88), pen.line() / 2, pen.line() / 2)));
            pen.text("?", pen.box(0, 0, 1, 1), 10 * pen.unit(), pen.ink());
        };
        // A Snap Area: a dashed area on a screen.
        d["QLNSnapAreaIcon"] = [](Pen& pen) {
            screenOutline(pen, kScreen);
            // Dashes of 1.6 units with gaps of 1.2, drawn through the context because Pen's own
            // stroke is solid.
            pen.ctx().stroke(BezierPath::rect(screenPart(pen, kScreen, {0.08, 0.12, 0.55, 0.76})), pen.ink(),
                             StrokeStyle{pen.line(), {1.6 * pen.unit(), 1.2 * pen.unit()}, 0});
        };
        // Dropping on a Snap Area: the pointer over the dashed area.
        d["QLNDragPointIcon"] = [](Pen& pen) {
            pen.ctx().stroke(BezierPath::rect(pen.box(0.08, 0.1, 0.62, 0.62)), pen.ink(),
                             StrokeStyle{pen.line(), {1.6 * pen.unit(), 1.2 * pen.unit()}, 0});
            // The first point is the pointer's tip. At (0.46, 0.42) it lies inside the dashed
            // area, which ends at 0.7 across and 0.72 down.
            pen.polygon({pen.at(0.46, 0.42), pen.at(0.46, 0.98), pen.at(0.6, 0.84), pen.at(0.7, 0.98),
                         pen.at(0.78, 0.94), pen.at(0.68, 0.8), pen.at(0.86, 0.78)},
                        pen.ink());
        };
        d["abc"] = [](Pen& pen) { pen.text("abc", pen.box(0, 0, 1, 1), 7.5 * pen.unit(), pen.ink()); };
        d["delete"] = [](Pen& pen) { bin(pen, pen.box(0.18, 0.08, 0.64, 0.84), pen.ink()); };
        // The three round buttons have fixed colours and ignore the ink.
        d["redyose"] = [](Pen& pen) { trafficLight(pen, Color::rgb(1.0, 0.37, 0.34)); };
        d["yellowyose"] = [](Pen& pen) { trafficLight(pen, Color::rgb(1.0, 0.74, 0.18)); };
        d["greenyose"] = [](Pen& pen) { trafficLight(pen, Color::rgb(0.16, 0.79, 0.25)); };

        // The system's named images.
        d["NSActionTemplate"] = [](Pen& pen) {
            pen.fill(gear(pen.at(0.5, 0.5), 7 * pen.unit(), 5 * pen.unit(), 2.4 * pen.unit()));
        };
        d["NSAdvanced"] = [](Pen& pen) {
            // In a 16 by 16 box the centres are 7.9 apart and the tips reach 5.6 and 3.6, so the
            // teeth overlap and the wheels seem to mesh.
            pen.fill(gear(pen.at(0.38, 0.6), 5.6 * pen.unit(), 4 * pen.unit(), 1.8 * pen.unit()), Color::white(0.35));
            pen.fill(gear(pen.at(0.74, 0.26), 3.6 * pen.unit(), 2.6 * pen.unit(), 1.1 * pen.unit(), 6),
                     Color::white(0.35));
        };
        d["NSGoRightTemplate"] = [](Pen& pen) {
            pen.polyline({pen.at(0.36, 0.18), pen.at(0.66, 0.5), pen.at(0.36, 0.82)}, false, 1.8 * pen.unit(),
                         pen.ink());
        };
        d["NSGoLeftTemplate"] = [](Pen& pen) {
            // The right arrow mirrored: each x is 1 minus the one there, so a change to one needs
            // the same in the other.
            pen.polyline({pen.at(0.64, 0.18), pen.at(0.34, 0.5), pen.at(0.64, 0.82)}, false, 1.8 * pen.unit(),
                         pen.ink());
        };
        d["NSAddTemplate"] = [](Pen& pen) {
            pen.polyline({pen.at(0.18, 0.5), pen.at(0.82, 0.5)}, false, 1.8 * pen.unit(), pen.ink());
            pen.polyline({pen.at(0.5, 0.18), pen.at(0.5, 0.82)}, false, 1.8 * pen.unit(), pen.ink());
        };
        d["NSRemoveTemplate"] = [](Pen& pen) {
            // The same bar as the level one of the plus, so that the two buttons match when they
            // stand side by side.
            pen.polyline({pen.at(0.18, 0.5), pen.at(0.82, 0.5)}, false, 1.8 * pen.unit(), pen.ink());
        };
        d["NSStopProgressTemplate"] = [](Pen& pen) {
            pen.polyline({pen.at(0.22, 0.22), pen.at(0.78, 0.78)}, false, 1.8 * pen.unit(), pen.ink());
            pen.polyline({pen.at(0.78, 0.22), pen.at(0.22, 0.78)}, false, 1.8 * pen.unit(), pen.ink());
        };
        // An application without an icon of its own: the platform's generic
        // tile with a compass of lines.
        d["NSApplicationIcon"] = [](Pen& pen) {
            pen.fill(BezierPath::roundedRect(pen.box(0.06, 0.06, 0.88, 0.88), 3 * pen.unit(), 3 * pen.unit()),
                     Color::white(0.55));
            pen.polyline({pen.at(0.5, 0.2), pen.at(0.25, 0.8)}, false, 1.4 * pen.unit(), Color::white(1));
            pen.polyline({pen.at(0.5, 0.2), pen.at(0.75, 0.8)}, false, 1.4 * pen.unit(), Color::white(1));
            // At this height the slanted lines are at 0.33 and 0.67, so the bar reaches slightly
            // past both.
            pen.polyline({pen.at(0.3, 0.6), pen.at(0.7, 0.6)}, false, 1.4 * pen.unit(), Color::white(1));
        };
        d["NSCaution"] = [](Pen& pen) {
            pen.polygon({pen.at(0.5, 0.06), pen.at(0.96, 0.9), pen.at(0.04, 0.9)}, Color::rgb(1.0, 0.8, 0.0));
            // The text box is centred at 0.6 of the height, where the triangle is wide enough for
            // the mark. It is drawn after the triangle, which would otherwise cover it.
            pen.text("!", pen.box(0.3, 0.3, 0.4, 0.6), 9 * pen.unit(), Color::black());
        };
        // The colour wheel: six hues round the centre.
        d["NSColorPanel"] = [](Pen& pen) {
            const Point c = pen.at(0.5, 0.5);
            const double radius = 7 * pen.unit();
            const Color hues[] = {Color::rgb(1, 0.2, 0.2), Color::rgb(1, 0.8, 0.1), Color::rgb(0.3, 0.85, 0.3),
                                  Color::rgb(0.2, 0.8, 0.95), Color::rgb(0.2, 0.35, 1), Color::rgb(0.85, 0.3, 0.9)};
            for (int i = 0; i < 6; ++i) {
                BezierPath slice;
                slice.moveTo(c);
                for (int k = 0; k <= 6; ++k) {
                    // Each slice spans 60 degrees in six steps of 10. Dividing by 6.0 matters, as
                    // whole numbers would give 0 until k is 6. A slice ends at the angle where the
                    // next begins, so no gap is left.
                    const double a = 2 * kPi * (i + k / 6.0) / 6;
                    slice.lineTo({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
                }
                slice.close();
                pen.fill(slice, hues[i]);
            }
        };

        // The system's symbols: templates, in the ink of where they stand.
        d["slider.horizontal.below.square.filled.and.square"] = [](Pen& pen) {
            pen.fill(BezierPath::roundedRect(pen.box(0.06, 0.1, 0.38, 0.46), pen.unit(), pen.unit()));
            pen.stroke(BezierPath::roundedRect(pen.box(0.56, 0.1, 0.38, 0.46), pen.unit(), pen.unit()));
            pen.polyline({pen.at(0.06, 0.8), pen.at(0.94, 0.8)}, false, pen.line(), pen.ink());
            // The knob's centre is at 0.68 + 0.12 = 0.8 of the height, right on the line drawn
            // before it.
            pen.fill(BezierPath::oval(pen.box(0.26, 0.68, 0.24, 0.24)));
        };
        d["rectangle.slash"] = [](Pen& pen) {
            pen.stroke(BezierPath::roundedRect(pen.box(0.08, 0.2, 0.84, 0.6), 1.5 * pen.unit(), 1.5 * pen.unit()));
            // The slash starts above the rectangle and ends below it, at 0.06 and 0.94 against its
            // edges at 0.2 and 0.8.
            pen.polyline({pen.at(0.1, 0.06), pen.at(0.9, 0.94)}, false, pen.line(), pen.ink());
        };
        d["play.rectangle"] = [](Pen& pen) {
            pen.stroke(BezierPath::roundedRect(pen.box(0.06, 0.18, 0.88, 0.64), 1.5 * pen.unit(), 1.5 * pen.unit()));
            pen.polygon({pen.at(0.4, 0.32), pen.at(0.66, 0.5), pen.at(0.4, 0.68)}, pen.ink());
        };
        d["rectangle.3.group"] = [](Pen& pen) {
            pen.stroke(BezierPath::roundedRect(pen.box(0.06, 0.12, 0.42, 0.76), pen.unit(), pen.unit()));
            pen.stroke(BezierPath::roundedRect(pen.box(0.56, 0.12, 0.38, 0.34), pen.unit(), pen.unit()));
            pen.stroke(BezierPath::roundedRect(pen.box(0.56, 0.54, 0.38, 0.34), pen.unit(), pen.unit()));
        };
        d["macwindow.on.rectangle"] = [](Pen& pen) {
            pen.stroke(BezierPath::roundedRect(pen.box(0.3, 0.08, 0.64, 0.5), pen.unit(), pen.unit()));
            windowShape(pen, pen.box(0.06, 0.36, 0.64, 0.54), false, pen.ink());
        };
        d["star.leadinghalf.filled"] = [](Pen& pen) {
            BezierPath star;
            const Point c = pen.at(0.5, 0.54);
            for (int i = 0; i < 10; ++i) {
                // Even points are the star's tips at 7.2 units and odd ones its notches at 3. They
                // are 36 degrees apart, and starting at 90 degrees sets one tip straight up.
                const double radius = (i % 2 ? 3 : 7.2) * pen.unit();
                const double a = kPi / 2 + i * kPi / 5;
                const Point q{c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
                if (i == 0) star.moveTo(q); else star.lineTo(q);
            }
            star.close();
            // The clip limits the fill to the left half. It has to be undone before the outline is
            // stroked, or the right half of the star would not show at all.
            pen.ctx().saveState();
            pen.ctx().clipToRect(pen.box(0, 0, 0.5, 1));
            pen.fill(star);
            pen.ctx().restoreState();
            pen.stroke(star);
        };
        d["gearshape"] = [](Pen& pen) {
            pen.stroke(gear(pen.at(0.5, 0.5), 6.8 * pen.unit(), 5 * pen.unit(), 0));
            pen.stroke(BezierPath::oval(pen.box(0.36, 0.36, 0.28, 0.28)));
        };
        d["questionmark.circle"] = [](Pen& pen) {
            pen.stroke(BezierPath::oval(insetRect(pen.box(0.06, 0.06, 0.88, 0.88), pen.line() / 2, pen.line() / 2)));
            // Regular weight here, while the plain "questionmark" uses the bold default.
            pen.text("?", pen.box(0, 0.02, 1, 1), 9.5 * pen.unit(), pen.ink(), false);
        };
        // The Snap Area editor's bar: settings, appearance, label, delete.
        d["gear.circle.fill"] = [](Pen& pen) {
            pen.fill(BezierPath::oval(pen.box(0.02, 0.02, 0.96, 0.96)));
            // Painted on top of the disc in fixed white, so this order counts; the wheel's own
            // hole shows the disc again.
            pen.fill(gear(pen.at(0.5, 0.5), 5.2 * pen.unit(), 3.8 * pen.unit(), 1.6 * pen.unit()), Color::white(1));
        };
        d["paintpalette.fill"] = [](Pen& pen) {
            BezierPath palette;
            palette.appendOval(pen.box(0.04, 0.12, 0.92, 0.76));
            // The thumb hole, cut the other way round.
            const Rect hole = pen.box(0.58, 0.54, 0.2, 0.2);
            appendCircle(palette, {hole.midX(), hole.midY()}, hole.width() / 2, true);
            pen.fill(palette);
            const Color paints[] = {Color::rgb(1, 0.3, 0.3), Color::rgb(1, 0.85, 0.2), Color::rgb(0.3, 0.8, 0.4),
                                    Color::rgb(0.3, 0.55, 1)};
            // Centres of the paint dabs, in fractions of the box. Taking off 0.08 gives the corner
            // of a dab 0.16 wide: the first, at (0.22, 0.4), starts at (0.14, 0.32).
            const Point spots[] = {{0.22, 0.4}, {0.38, 0.26}, {0.58, 0.26}, {0.28, 0.62}};
            for (int i = 0; i < 4; ++i)
                pen.fill(BezierPath::oval(pen.box(spots[i].x - 0.08, spots[i].y - 0.08, 0.16, 0.16)), paints[i]);
        };
        d["character.cursor.ibeam"] = [](Pen& pen) {
            // The letter keeps to the left 0.66 of the box, clear of the cursor, whose end bars
            // begin at 0.72.
            pen.text("A", pen.box(0, 0.05, 0.66, 0.9), 11 * pen.unit(), pen.ink());
            pen.polyline({pen.at(0.82, 0.1), pen.at(0.82, 0.9)}, false, pen.line(), pen.ink());
            pen.polyline({pen.at(0.72, 0.1), pen.at(0.92, 0.1)}, false, pen.line(), pen.ink());
            pen.polyline({pen.at(0.72, 0.9), pen.at(0.92, 0.9)}, false, pen.line(), pen.ink());
        };
        d["trash.circle.fill"] = [](Pen& pen) {
            pen.fill(BezierPath::oval(pen.box(0.02, 0.02, 0.96, 0.96)));
            bin(pen, pen.box(0.3, 0.24, 0.4, 0.52), Color::white(1));
        };
        return d;
    }();
    return all;
}

} // namespace

// Names must match exactly, case included. The first call builds the whole table.
bool has(std::string_view name) { return drawings().contains(name); }

void draw(std::string_view name, GraphicsContext& ctx, const Rect& r, const Color& ink) {
    const auto it = drawings().find(name);
    // An unknown name or an empty rectangle draws nothing and reports nothing; a caller that needs
    // to know asks has() first.
    if (it == drawings().end() || r.isEmpty()) return;
    Pen pen(ctx, r, ink);
    it->second(pen);
}

} // namespace ns::artwork
