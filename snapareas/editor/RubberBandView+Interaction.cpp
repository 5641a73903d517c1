// The rectangle editor's mouse and keys: a click outside ends editing and
// goes on to what lies beneath, a drag inside moves the rectangle, a drag
// on a knob resizes it, and the arrow keys nudge it. The press registers
// its undo step at once, so a click without movement is one too.

#include "snapareas/editor/RubberBandView.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Event.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/editor/ThinButtonBar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint64_t kShiftFlag = 0x20000;
constexpr std::uint64_t kCommandFlag = 0x100000;

// Back on the grid along one axis: the edge that moved snaps to a whole
// unit. `leading` is a knob that moves the near edge (mx or my of 1).
void alignToGrid(double& origin, double& size, double delta, bool leading, double sizeMultiplier, double u) {
    // The correction runs against the direction of the drag and depends on what is left over when
    // the size is divided by u.
    const double rest = std::fmod(size, u);
    if (rest == 0 || delta == 0) return;
    if (leading) {
        // A near-edge knob changes origin and size by opposite amounts, so the far edge stays put:
        // origin 10, size 23 and a positive delta give origin 8 and size 25, still ending at 33.
        if (delta > 0) {
            origin -= u - rest;
            size += u - rest;
        } else {
            origin += rest;
            size -= rest;
        }
    } else if (delta > 0) {
        size -= sizeMultiplier * rest;
    } else {
        size += sizeMultiplier * (u - rest);
    }
}

} // namespace

void RubberBandView::mouseDown(const ns::Event& event) {
    const ns::Point p = convertPoint_fromView(event.locationInWindow(), nullptr);
    knob_ = knobAtPoint(p);
    if (knob_ < 0 && !ns::mouseInRect(p, rect_)) {
        gesture_ = Gesture::None;
        setHidden(true);
        if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) {
            center->hideHighlightWindow();
            center->finishEditingCurrentDragPoint();
        }
        ns::Application::shared().sendEvent(event);
        return;
    }
    if (knob_ < 0) {
        registerUndo("Moved rectangle");
        moveOffset_ = {rect_.origin.x - p.x, rect_.origin.y - p.y};
        gesture_ = Gesture::Move;
    } else {
        registerUndo("Resized rectangle");
        reference_ = p;
        proportionalBase_.reset();
        gesture_ = Gesture::Resize;
    }
}

void RubberBandView::mouseDragged(const ns::Event& event) {
    const ns::Point q = convertPoint_fromView(event.locationInWindow(), nullptr);
    if (gesture_ == Gesture::Move) moveStep(q);
    else if (gesture_ == Gesture::Resize) resizeStep(q, event.eventModifierFlags());
}

void RubberBandView::mouseUp(const ns::Event& event) {
    if (gesture_ == Gesture::None) return;
    mouseDragged(event);
    endGesture();
}

void RubberBandView::endGesture() {
    if (gesture_ == Gesture::Resize) rect_ = normalizeRect(rect_);
    gesture_ = Gesture::None;
    knob_ = -1;
    proportionalBase_.reset();
    resetCursorRects();
}

void RubberBandView::moveStep(ns::Point q) {
    const double W = bounds().width();
    const double H = bounds().height();
    const double w = rect_.size.width, h = rect_.size.height;
    // The position comes from the pointer and the saved offset, not from the previous step, so a
    // rectangle held at an edge follows again once the pointer returns. The size is not touched:
    // in a view 1000 wide, a width of 200 stops at x 799.9.
    double x = std::max(q.x + moveOffset_.x, 0.0);
    double y = std::max(q.y + moveOffset_.y, 0.1);
    if (x + w > W) x = W - w - 0.1;
    if (y + h > H) y = H - h;
    rect_.origin = {x, y};
    const ns::Rect normalized = normalizeRect(rect_);
    tellDelegate(normalized);
    setButtonBarWithFrame(normalized);
    setNeedsDisplay(true);
}

void RubberBandView::resizeStep(ns::Point q, std::uint64_t flags) {
    const Knob& k = kKnobs[static_cast<std::size_t>(knob_)];
    const double u = kResizeUnit;
    const bool shift = (flags & kShiftFlag) != 0;
    const bool command = (flags & kCommandFlag) != 0;

    if (shift) {
        proportionalStep(q, command);
        return;
    }
    if (proportionalBase_) {
        // Shift let go: the free resize goes on from here.
        proportionalBase_.reset();
        reference_ = q;
    }
    double dx = q.x - reference_.x;
    double dy = q.y - reference_.y;
    if (command) {
        if (std::abs(dx) >= u) {
            const double ex = std::fmod(dx, u);
            dx -= ex;
            reference_.x = q.x - ex;
        } else {
            dx = 0;
        }
        if (std::abs(dy) >= u) {
            const double ey = std::fmod(dy, u);
            dy -= ey;
            reference_.y = q.y - ey;
        } else {
            dy = 0;
        }
    } else {
        reference_ = q;
    }

    const double W = bounds().width();
    const double H = bounds().height();
    const double x = rect_.origin.x, y = rect_.origin.y, w = rect_.size.width, h = rect_.size.height;
    double nx = x + k.mx * dx, ny = y + k.my * dy, nw = w + k.mw * dx, nh = h + k.mh * dy;
    if (nx < 0) {
        nx = 0;
        nw = x + w;
    } else if (nx + nw > W) {
        nw = W - nx - 0.1;
    }
    if (ny < 0) {
        ny = 0.1;
        nh = y + h;
    } else if (ny + nh > H) {
        nh = H - ny;
    }
    if (nw > 5.0 && nh > 5.0) rect_ = {nx, ny, nw, nh};

    if (command) {
        alignToGrid(rect_.origin.x, rect_.size.width, dx, k.mx == 1, k.mw, u);
        alignToGrid(rect_.origin.y, rect_.size.height, dy, k.my == 1, k.mh, u);
    }

    const ns::Rect normalized = normalizeRect(rect_);
    tellDelegate(normalized);
    setButtonBarWithFrame(normalized);
    setNeedsDisplay(true);
}

// The size follows the pointer's motion since Shift went down: a corner knob
// takes the motion along its own diagonal, so that dragging it outward
// grows the rectangle and inward shrinks it, and an edge knob takes it across
// its edge. The corner or edge opposite the knob stays where it was, and an
// edge knob keeps the rectangle centred along its edge. With Command the
// longer side goes in whole grid units. The rectangle stops growing at the
// view's edges and never gets to 5 points or less.
void RubberBandView::proportionalStep(ns::Point q, bool command) {
    const Knob& k = kKnobs[static_cast<std::size_t>(knob_)];
    // The reference point is where the rectangle stood as it is now.
    if (!proportionalBase_) proportionalBase_ = normalizeRect(rect_);
    const ns::Rect b = *proportionalBase_;
    const double w0 = b.size.width, h0 = b.size.height;
    if (w0 <= 0 || h0 <= 0) return;
    const double ratio = h0 / w0;
    const double dx = q.x - reference_.x, dy = q.y - reference_.y;

    double w;
    if (k.mw != 0 && k.mh != 0) {
        const double theta = std::atan2(h0, w0);
        const double along = k.mw * dx * std::cos(theta) + k.mh * dy * std::sin(theta);
        w = w0 + along * std::cos(theta);
    } else if (k.mw != 0) {
        w = w0 + k.mw * dx;
    } else {
        w = (h0 + k.mh * dy) / ratio;
    }
    if (command) {
        const double u = kResizeUnit;
        if (w0 >= h0)
            w = std::round(w / u) * u;
        else
            w = std::round(w * ratio / u) * u / ratio;
    }

    // The room the fixed side or centre leaves on each axis.
    const double W = bounds().width(), H = bounds().height();
    const double maxW = k.mw == 0 ? 2 * std::min(b.midX(), W - b.midX()) : (k.mx == 1 ? b.maxX() : W - b.minX());
    const double maxH = k.mh == 0 ? 2 * std::min(b.midY(), H - b.midY()) : (k.my == 1 ? b.maxY() : H - b.minY());
    w = std::min({w, maxW, maxH / ratio});
    const double h = w * ratio;
    if (w <= 5.0 || h <= 5.0) return;

    const double x = k.mw == 0 ? b.midX() - w / 2 : (k.mx == 1 ? b.maxX() - w : b.minX());
    const double y = k.mh == 0 ? b.midY() - h / 2 : (k.my == 1 ? b.maxY() - h : b.minY());
    rect_ = {x, y, w, h};
    const ns::Rect normalized = normalizeRect(rect_);
    tellDelegate(normalized);
    setButtonBarWithFrame(normalized);
    setNeedsDisplay(true);
}

void RubberBandView::keyDown(const ns::Event& event) {
    const char* name = nullptr;
    ns::Rect moved = rect_;
    switch (event.keyCode()) {
    case 123: name = "Moved left"; moved.origin.x -= 1; break;
    case 124: name = "Moved right"; moved.origin.x += 1; break;
    case 125: name = "Moved down"; moved.origin.y -= 1; break;
    case 126: name = "Moved up"; moved.origin.y += 1; break;
    case 49: setDisplayInfo(!isDisplayInfo_); return;
    default:
        if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->forceEndEditing();
        return;
    }
    // rect_ still holds the old place here, which registerUndo needs; setRubberBandFrame registers
    // nothing itself outside undo and redo.
    registerUndo(name);
    setRubberBandFrame(moved);
}
