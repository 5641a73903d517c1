#include "snapareas/editor/QLNAttachedWindow.h"

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Screen.h"

#include <algorithm>

namespace {

// How far a body kept clear of a rectangle stays from it.
constexpr double kClearance = 5;

} // namespace

// The callout's content: the body with its arrow, the title, and the view.
class QLNAttachedWindowBody final : public ns::View {
public:
    explicit QLNAttachedWindowBody(QLNAttachedWindow& window) : window_(window) {}

    std::string className() const override { return "QLNAttachedWindowBody"; }
    std::string uiSummary() const override {
        return window_.title().empty() ? std::string() : "\"" + window_.title() + "\"";
    }

    void drawRect(const ns::Rect&, ns::GraphicsContext& ctx) override {
        const double inset = window_.borderWidth_ / 2;
        const ns::BezierPath outline = path(inset);
        if (auto fill = window_.background_.rgba()) ctx.fill(outline, *fill);
        if (window_.borderWidth_ > 0) {
            if (auto line = window_.border_.rgba()) {
                ns::StrokeStyle style;
                style.lineWidth = window_.borderWidth_;
                ctx.stroke(outline, *line, style);
            }
        }
        if (!window_.title().empty()) {
            const ns::Rect v = window_.viewFrame();
            const ns::Rect strip{v.minX(), v.maxY(), v.width(), QLNAttachedWindow::kTitleHeight};
            ctx.drawTextCentered(window_.title(), strip, ns::Font::boldSystemFont(13),
                                 window_.background_.whiteComponent() < 0.5 && window_.background_.alphaComponent() > 0.5
                                     ? ns::Color::white(1)
                                     : ns::Color::rgb(0, 0, 0, 0.85));
        }
    }

private:
    // The outline of the body and the arrow, inset for the border's half
    // width. It is drawn for an arrow on top and mirrored when the arrow
    // stands below the body.
    ns::BezierPath path(double inset) const {
        const ns::Rect b = bounds();
        const bool below = window_.arrowBelow_;
        const auto P = [&](double x, double y) { return ns::Point{x, below ? b.minY() + b.maxY() - y : y}; };
        const double left = b.minX() + inset, right = b.maxX() - inset, bottom = b.minY() + inset;
        const double top = b.maxY() - QLNAttachedWindow::kArrowHeight;
        const double r = std::min({QLNAttachedWindow::kCornerRadius, (right - left) / 2, (top - bottom) / 2});
        const double k = 0.5523 * r; // the control points of a quarter circle
        const double half = QLNAttachedWindow::kArrowBaseWidth / 2;
        const double ax = window_.arrowX_;
        // An arrow at a corner takes the corner's place: that corner is square.
        const double rl = ax - half < left + r ? 0 : r;
        const double rr = ax + half > right - r ? 0 : r;
        const double kl = 0.5523 * rl, kr = 0.5523 * rr;
        ns::BezierPath p;
        p.moveTo(P(left + r, bottom));
        p.lineTo(P(right - r, bottom));
        p.curveTo(P(right, bottom + r), P(right - r + k, bottom), P(right, bottom + r - k));
        p.lineTo(P(right, top - rr));
        if (rr > 0) p.curveTo(P(right - rr, top), P(right, top - rr + kr), P(right - rr + kr, top));
        p.lineTo(P(std::min(ax + half, right), top));
        p.lineTo(P(ax, b.maxY() - inset));
        p.lineTo(P(std::max(ax - half, left), top));
        p.lineTo(P(left + rl, top));
        if (rl > 0) p.curveTo(P(left, top - rl), P(left + rl - kl, top), P(left, top - rl + kl));
        p.lineTo(P(left, bottom + r));
        p.curveTo(P(left + r, bottom), P(left, bottom + r - k), P(left + r - k, bottom));
        p.close();
        return p;
    }

    QLNAttachedWindow& window_;
};

QLNAttachedWindow::QLNAttachedWindow(std::shared_ptr<ns::View> view, ns::Point point, ns::Window* window)
    : ns::Window({0, 0, 10, 10}, ns::kWindowStyleMaskBorderless), view_(std::move(view)) {
    tip_ = window ? window->convertBaseToScreen(point) : point;
    if (view_) viewSize_ = view_->frame().size;
    ns::Window::setBackgroundColor(ns::Color::clear());
    setOpaque(false);
    setHasShadow(true);
    setReleasedWhenClosed(false);
    auto body = std::make_shared<QLNAttachedWindowBody>(*this);
    setContentView(body);
    if (view_) {
        view_->setAutoresizingMask(ns::kViewNotSizable);
        body->addSubview(view_);
    }
    layout();
}

std::shared_ptr<QLNAttachedWindow> QLNAttachedWindow::initWithView_attachedToPoint_inWindow(
    std::shared_ptr<ns::View> view, ns::Point pointInWindowBase, ns::Window* window) {
    return std::make_shared<QLNAttachedWindow>(std::move(view), pointInWindowBase, window);
}

ns::Point QLNAttachedWindow::arrowTipInWindow() const { return {arrowX_, arrowBelow_ ? 0 : frame().height()}; }

void QLNAttachedWindow::setBackgroundColor(const ns::ColorObject& color) {
    background_ = color;
    contentView()->setNeedsDisplay(true);
}

void QLNAttachedWindow::setBorderColor(const ns::ColorObject& color) {
    border_ = color;
    contentView()->setNeedsDisplay(true);
}

void QLNAttachedWindow::setBorderWidth(double width) {
    borderWidth_ = std::max(0.0, width);
    layout();
}

void QLNAttachedWindow::setTitle(std::string title) {
    ns::Window::setTitle(std::move(title));
    layout();
}

ns::Rect QLNAttachedWindow::viewFrame() const {
    return {kViewMargin, kViewMargin + (arrowBelow_ ? kArrowHeight : 0), viewSize_.width, viewSize_.height};
}

void QLNAttachedWindow::setWindowAndViewFrame(const ns::Rect& viewFrame) {
    viewSize_ = {std::max(0.0, viewFrame.width()), std::max(0.0, viewFrame.height())};
    layout();
}

void QLNAttachedWindow::keepClearOf(const ns::Rect& screenRect) {
    keepClear_ = screenRect;
    layout();
}

void QLNAttachedWindow::layout() {
    // The tip stays where the window has it now, moved or not.
    if (laidOut_) tip_ = attachedPoint();
    laidOut_ = true;
    const double titleHeight = title().empty() ? 0 : kTitleHeight;
    const double width = viewSize_.width + 2 * kViewMargin;
    const double height = viewSize_.height + 2 * kViewMargin + titleHeight + kArrowHeight;
    // The arrow reaches along the whole top edge; where the body meets the
    // screen's edge the screen wins, so only a point closer to that edge
    // than half the arrow's base misses the tip.
    const double half = std::min(kArrowBaseWidth / 2, width / 2);
    double x = std::clamp(tip_.x - width / 2, tip_.x - (width - half), tip_.x - half);
    std::optional<ns::Screen> screen;
    for (const ns::Screen& s : ns::Screen::screens()) {
        const ns::Rect f = s.frame();
        if (tip_.x >= f.minX() && tip_.x <= f.maxX() && tip_.y >= f.minY() && tip_.y <= f.maxY()) {
            screen = s;
            break;
        }
    }
    // The body hangs below the tip, unless it would reach below the screen
    // where there is room above: then it stands on the tip, the arrow
    // pointing down.
    arrowBelow_ = false;
    if (screen) {
        const ns::Rect f = screen->frame();
        if (x + width > f.maxX()) x = f.maxX() - width;
        if (x < f.minX()) x = f.minX();
        arrowBelow_ = tip_.y - height < f.minY() && tip_.y + height <= f.maxY();
        if (keepClear_) {
            const ns::Rect body{x, arrowBelow_ ? tip_.y : tip_.y - height, width, height};
            const ns::Rect& clear = *keepClear_;
            const ns::Rect covered = ns::intersection(body, clear);
            if (covered.size.width > 0 && covered.size.height > 0) {
                if (const double below = clear.minY() - kClearance; below - height >= f.minY()) {
                    tip_.y = below;
                    arrowBelow_ = false;
                } else if (const double above = clear.maxY() + kClearance; above + height <= f.maxY()) {
                    tip_.y = above;
                    arrowBelow_ = true;
                }
            }
        }
    }
    arrowX_ = std::clamp(tip_.x - x, half, width - half);
    if (view_) view_->setFrame(viewFrame());
    setFrame_display({x, arrowBelow_ ? tip_.y : tip_.y - height, width, height}, true);
    contentView()->setNeedsDisplay(true);
}
