/*
 * Shows a colour and links the well to the shared panel while it is active. That link has two
 * halves, the well's active_ flag and the panel's raw pointer to the well, which activate and
 * deactivate change together. Picks come back through takeColorFromPanel.
 */
#include "platform/appkit/ColorWell.h"

#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/ControlDrawing.h"

namespace ns {

ColorWell::ColorWell(const Rect& frame) : Control(frame.isZero() ? Rect{0, 0, 44, 23} : frame) {}

ColorWell::~ColorWell() {
    // The panel doesn't own the well, so its pointer must be cleared before the well goes. The
    // existence test comes first because sharedColorPanel would otherwise create a panel just for
    // this.
    if (active_ && ColorPanel::sharedColorPanelExists() && ColorPanel::sharedColorPanel().activeColorWell() == this)
        ColorPanel::sharedColorPanel().setActiveColorWell(nullptr);
}

std::string ColorWell::uiSummary() const {
    std::string s = "colour";
    if (auto c = color_.rgba()) {
        s += " " + formatNumber(c->red) + " " + formatNumber(c->green) + " " + formatNumber(c->blue) + " " +
             formatNumber(c->alpha);
    }
    if (active_) s += " active";
    return s;
}

void ColorWell::setColor(const ColorObject& color) {
    color_ = color;
    // objectValue reads color_, so color_ is set first. Calling setObjectValue here would recurse,
    // since it ends in setColor.
    storeValue(objectValue());
    setNeedsDisplay(true);
}

void ColorWell::setObjectValue(const ObjectValue& value) {
    // Nil resets the well to white; a value that is neither nil nor a colour leaves it unchanged.
    if (const auto* c = colorFromObject(value)) {
        setColor(*c);
    } else if (isNil(value)) {
        setColor(ColorObject::whiteColor());
    }
}

void ColorWell::activate(bool exclusive) {
    ColorPanel& panel = ColorPanel::sharedColorPanel();
    if (exclusive) {
        // The other well lets go before this one claims the panel. Without exclusive it stays
        // marked active, but picks reach only the well activated last.
        if (ColorWell* other = panel.activeColorWell(); other && other != this) other->deactivate();
    }
    active_ = true;
    panel.setActiveColorWell(this);
    panel.setColor(color_);
    setNeedsDisplay(true);
}

void ColorWell::deactivate() {
    if (!active_) return;
    active_ = false;
    if (ColorPanel::sharedColorPanelExists() && ColorPanel::sharedColorPanel().activeColorWell() == this)
        ColorPanel::sharedColorPanel().setActiveColorWell(nullptr);
    setNeedsDisplay(true);
}

void ColorWell::clicked() {
    if (active_) {
        deactivate();
        return;
    }
    activate(true);
    ColorPanel::sharedColorPanel().orderFront();
}

void ColorWell::takeColorFromPanel(const ColorObject& color) {
    // The colour is stored first because userChangedValue sends objectValue, which reads it, to
    // the binding.
    setColor(color);
    userChangedValue();
}

void ColorWell::drawRect(const Rect&, GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    Rect swatch = b;
    if (bordered_) {
        const auto path = BezierPath::roundedRect(insetRect(b, 0.5, 0.5), 4, 4);
        ctx.fill(path, active_ ? kBezelPressed : kBezel);
        ctx.stroke(path, active_ ? kAccent : kBorder, line(active_ ? 2 : 0.5));
        swatch = insetRect(b, 5, 5);
    }
    if (auto rgba = color_.rgba()) ctx.fillRect(swatch, *rgba);
    ctx.strokeRect(swatch, kBorder, line(0.5));
}

} // namespace ns
