/*
 * Draws a layer's shadow, background, contents and border, and animates its opacity on the clock
 * read by now(). An opacity change bumps a generation number, by which a pending completion can
 * tell that it has been replaced. Drawing comes in two passes, drawBackground and drawBorder, both
 * limited to the same corner radius.
 */
#include "platform/appkit/Layer.h"

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/Image.h"

#include <algorithm>

namespace ns {

double Layer::opacity() const {
    if (opacityAnimation_) return opacityAnimation_->valueAt(now());
    return opacity_;
}

void Layer::setOpacity(double opacity) {
    opacityAnimation_.reset();
    ++opacityGeneration_;
    opacity_ = opacity;
}

bool Layer::isAnimatingOpacity() const { return opacityAnimation_ && !opacityAnimation_->finishedAt(now()); }

void Layer::animateOpacity(double to, TimeInterval duration, TimingFunction curve, std::function<void()> completion) {
    const std::uint64_t generation = ++opacityGeneration_;
    // The start value is read through opacity() before opacity_ is overwritten, so a running
    // animation continues from where it is shown.
    if (duration > 0) opacityAnimation_ = AnimatedValue<double>{opacity(), to, now(), duration, curve};
    else opacityAnimation_.reset();
    opacity_ = to;
    scheduleAnimationCommit(std::max(0.0, duration), alive_, [this, generation, completion = std::move(completion)] {
        // If a second animation raises the generation from 5 to 6, the first one's commit still
        // holds 5 and leaves without calling its completion.
        if (opacityGeneration_ != generation) return;
        // Cleared before the completion, which may start another animation that a later reset
        // would wipe out.
        opacityAnimation_.reset();
        if (completion) completion();
    });
}

BezierPath Layer::outline(const Rect& bounds) const {
    // In bounds of 100 by 40, a radius of 30 is cut to 20.
    const double r = std::clamp(cornerRadius_, 0.0, std::min(bounds.width(), bounds.height()) / 2);
    return r > 0 ? BezierPath::roundedRect(bounds, r, r) : BezierPath::rect(bounds);
}

void Layer::drawBackground(GraphicsContext& ctx, const Rect& bounds) const {
    if (hidden_) return;
    const BezierPath shape = outline(bounds);
    const bool hasFill = backgroundColor_ && backgroundColor_->alpha > 0;
    // The shadow is cast by the background fill, so a layer without a visible background draws
    // none.
    if (shadowOpacity_ > 0 && shadowColor_ && hasFill) {
        ctx.saveState();
        ctx.setShadow(Shadow{shadowOffset_, shadowRadius_, shadowColor_->withAlpha(shadowColor_->alpha * shadowOpacity_)});
        ctx.fill(shape, *backgroundColor_);
        ctx.restoreState();
    } else if (hasFill) {
        ctx.fill(shape, *backgroundColor_);
    }
    if (contents_) {
        ctx.saveState();
        ctx.clip(shape);
        // User space runs down the picture when the transform keeps device y.
        contents_->drawInRect(ctx, bounds, ctx.transform().d > 0);
        ctx.restoreState();
    }
}

// The border lies inside the bounds, as the platform draws it.
void Layer::drawBorder(GraphicsContext& ctx, const Rect& bounds) const {
    if (hidden_ || borderWidth_ <= 0 || !borderColor_ || borderColor_->alpha <= 0) return;
    const double w = std::min(borderWidth_, std::min(bounds.width(), bounds.height()) / 2);
    const Rect inner = insetRect(bounds, w / 2, w / 2);
    // The stroke is centred on the inset path, so its radius shrinks by half the width: radius 10
    // with border 4 strokes at 8, and the outer edge comes out at 10.
    const double r = std::max(0.0, std::min(cornerRadius_, std::min(bounds.width(), bounds.height()) / 2) - w / 2);
    const BezierPath path = r > 0 ? BezierPath::roundedRect(inner, r, r) : BezierPath::rect(inner);
    ctx.stroke(path, *borderColor_, StrokeStyle{w, {}, 0});
}

} // namespace ns
