// Views: drawing the tree, with layers and alpha.

#include "platform/appkit/View.h"

namespace ns {

void View::drawRect(const Rect&, GraphicsContext&) {}

void View::displayInContext(GraphicsContext& ctx) {
    if (hidden_) return;
    const double layerOpacity = layer_ && !layer_->isHidden() ? layer_->opacity() : (layer_ ? 0.0 : 1.0);
    const double alpha = alphaValue() * layerOpacity;
    if (alpha <= 0) {
        needsDisplay_ = false;
        return;
    }
    const bool group = alpha < 1;
    if (group) ctx.beginTransparencyLayer(alpha);
    ctx.saveState();
    ctx.concat(transformToSuperview());
    const Rect b = bounds();
    if (layer_) layer_->drawBackground(ctx, b);
    ctx.saveState();
    if (layer_ && layer_->masksToBounds()) ctx.clip(layer_->outline(b));
    else ctx.clipToRect(b);
    ++drawCount_;
    needsDisplay_ = false;
    drawRect(b, ctx);
    // A view may change its subviews while it draws; draw those it has now.
    const auto subviews = subviews_;
    for (const auto& sub : subviews) sub->displayInContext(ctx);
    ctx.restoreState();
    if (layer_) layer_->drawBorder(ctx, b);
    ctx.restoreState();
    if (group) ctx.endTransparencyLayer();
}

} // namespace ns
