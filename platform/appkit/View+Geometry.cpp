// Views: coordinate conversions and hit testing.
//
// A view's coordinates reach its superview's by a translation, and by a
// vertical flip when the two differ in flippedness (the window's base
// coordinates count as unflipped).

#include "platform/appkit/View.h"

#include "platform/appkit/Window.h"

namespace ns {

namespace {

// x' = x + tx, y' = sy * y + ty with sy = ±1: all that frames, bounds and
// flips make.
struct Mapping {
    double tx = 0, ty = 0, sy = 1;
    Point apply(Point p) const { return {p.x + tx, sy * p.y + ty}; }
    Rect apply(const Rect& r) const {
        const Point a = apply(r.origin);
        const double y = sy > 0 ? a.y : a.y - r.height();
        return {a.x, y, r.width(), r.height()};
    }
    // this after first
    Mapping after(const Mapping& first) const { return {first.tx + tx, sy * first.ty + ty, sy * first.sy}; }
    Mapping inverted() const { return {-tx, -sy * ty, sy}; }
};

Mapping toSuperview(const View& v) {
    const Rect f = v.frame();
    const Rect b = v.bounds();
    const bool superFlipped = v.superview() && v.superview()->isFlipped();
    if (v.isFlipped() == superFlipped) return {f.minX() - b.minX(), f.minY() - b.minY(), 1};
    return {f.minX() - b.minX(), f.minY() + f.height() + b.minY(), -1};
}

Mapping toWindow(const View& v) {
    Mapping m;
    for (const View* x = &v; x; x = x->superview()) m = toSuperview(*x).after(m);
    return m;
}

} // namespace

AffineTransform View::transformToSuperview() const {
    const Mapping m = toSuperview(*this);
    return {1, 0, 0, m.sy, m.tx, m.ty};
}

AffineTransform View::transformToWindow() const {
    const Mapping m = toWindow(*this);
    return {1, 0, 0, m.sy, m.tx, m.ty};
}

Point View::convertPoint_toView(Point p, const View* view) const {
    const Point inWindow = toWindow(*this).apply(p);
    return view ? toWindow(*view).inverted().apply(inWindow) : inWindow;
}

Point View::convertPoint_fromView(Point p, const View* view) const {
    const Point inWindow = view ? toWindow(*view).apply(p) : p;
    return toWindow(*this).inverted().apply(inWindow);
}

Rect View::convertRect_toView(const Rect& r, const View* view) const {
    const Rect inWindow = toWindow(*this).apply(r);
    return view ? toWindow(*view).inverted().apply(inWindow) : inWindow;
}

Rect View::convertRect_fromView(const Rect& r, const View* view) const {
    const Rect inWindow = view ? toWindow(*view).apply(r) : r;
    return toWindow(*this).inverted().apply(inWindow);
}

// The pointer stands on the pixel below (unflipped) or at (flipped) its
// coordinate, so a view's top edge is in and its bottom edge out whichever
// way its y runs.
View* View::hitTest(Point p) {
    if (hidden_) return nullptr;
    const Point q = toSuperview(*this).inverted().apply(p);
    const Rect b = bounds();
    if (!(isFlipped() ? pointInRect(q, b) : mouseInRect(q, b))) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it)
        if (View* hit = (*it)->hitTest(q)) return hit;
    return this;
}

} // namespace ns
