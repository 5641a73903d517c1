/*
 * Paints the material as one flat translucent fill, dark for two of the materials and light for
 * the rest, and more opaque when the state is Inactive.
 */
#include "platform/appkit/VisualEffectView.h"

namespace ns {

VisualEffectView::VisualEffectView(const Rect& frame) : View(frame) {}

void VisualEffectView::drawRect(const Rect&, GraphicsContext& ctx) {
    const bool dark = material_ == VisualEffectMaterial::HUDWindow || material_ == VisualEffectMaterial::FullScreenUI;
    const double alpha = state_ == VisualEffectState::Inactive ? 0.97 : 0.85;
    ctx.fillRect(bounds(), dark ? Color::white(0.12, alpha) : Color::white(0.95, alpha));
}

} // namespace ns
