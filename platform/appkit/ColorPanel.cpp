/*
 * Keeps the panel's current colour, shows it in a swatch and passes the user's picks on. Both
 * routes meet in setColor, which stores, redraws and notifies; userPickedColor then goes further,
 * to the active well, the action and, with no well active, the active text view.
 */
#include "platform/appkit/ColorPanel.h"

#include "platform/appkit/ColorWell.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/SharedPanel+Members.h"
#include "platform/appkit/TextView.h"
#include "platform/foundation/NotificationCenter.h"

namespace ns {

namespace {

// The panel's content: the colour over a checkerboard, so that alpha shows.
class Swatch final : public View {
public:
    explicit Swatch(const ColorPanel& panel) : panel_(panel) {}
    std::string className() const override { return "NSColorPickerSwatch"; }
    void drawRect(const Rect&, GraphicsContext& ctx) override {
        const Rect b = insetRect(bounds(), 12, 12);
        for (int i = 0; i * 10 < b.width(); ++i) {
            for (int j = 0; j * 10 < b.height(); ++j) {
                if ((i + j) % 2) ctx.fillRect({b.minX() + i * 10.0, b.minY() + j * 10.0, 10, 10}, Color::white(0.85));
            }
        }
        // A pattern colour has no RGB value, so for it only the checkerboard and border show.
        if (auto rgba = panel_.color().rgba()) ctx.fillRect(b, *rgba);
        ctx.strokeRect(b, controlcolors::kBorder, controlcolors::line(1));
    }

private:
    // Read at each draw, so a redraw is enough to show a new colour; the panel must outlive the
    // swatch.
    const ColorPanel& panel_;
};

} // namespace

template class SharedPanel<ColorPanel>;

ColorPanel::ColorPanel(const Rect& contentRect) : SharedPanel(contentRect, "Colors") {}

std::shared_ptr<ColorPanel> ColorPanel::makeShared() { return std::make_shared<ColorPanel>(Rect{100, 300, 240, 240}); }

std::shared_ptr<View> ColorPanel::makeContent() { return std::make_shared<Swatch>(*this); }

void ColorPanel::setColor(const ColorObject& color) {
    color_ = color;
    if (View* swatch = panelContent()) swatch->setNeedsDisplay(true);
    NotificationCenter::defaultCenter().post(kColorPanelColorDidChangeNotification, this);
}

void ColorPanel::userPickedColor(const ColorObject& color) {
    // With alpha hidden, an RGB pick is rebuilt as opaque calibrated RGB: red 0.2 at alpha 0.5
    // becomes red 0.2 at alpha 1. Other models pass unchanged, since a grey answers 0 for its RGB
    // components and would turn black.
    const ColorObject picked = showsAlpha_ ? color
                                           : ColorObject::calibratedRGB(color.redComponent(), color.greenComponent(),
                                                                        color.blueComponent(), 1);
    setColor(color.colorSpaceModel() == ColorSpaceModel::RGB ? picked : color);
    if (activeWell_) activeWell_->takeColorFromPanel(color_);
    if (action_) {
        // Runs a copy, so the action may call setAction without destroying the function that is
        // running.
        const auto action = action_;
        action(*this);
    }
    if (TextView* text = TextView::activeTextView(); text && !activeWell_) text->changeColor(*this);
}

} // namespace ns
