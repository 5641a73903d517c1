#include "platform/appkit/ColorPanel.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/ColorWell.h"
#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/TextView.h"
#include "platform/foundation/NotificationCenter.h"

namespace ns {

namespace {

struct SharedColorPanel {
    ColorPanel::LevelPolicy levelPolicy;
    std::shared_ptr<ColorPanel> panel;
};

SharedColorPanel& shared() { return processState("AppKit").piece<SharedColorPanel>(); }

ColorPanel::LevelPolicy& levelPolicy() { return shared().levelPolicy; }

std::shared_ptr<ColorPanel>& instance() { return shared().panel; }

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
        if (auto rgba = panel_.color().rgba()) ctx.fillRect(b, *rgba);
        ctx.strokeRect(b, controlcolors::kBorder, controlcolors::line(1));
    }

private:
    const ColorPanel& panel_;
};

} // namespace

ColorPanel::ColorPanel(const Rect& contentRect)
    : Panel(contentRect, kWindowStyleMaskTitled | kWindowStyleMaskClosable | kWindowStyleMaskUtilityWindow) {
    setTitle("Colors");
}

ColorPanel& ColorPanel::sharedColorPanel() {
    auto& panel = instance();
    if (!panel) {
        panel = std::make_shared<ColorPanel>(Rect{100, 300, 240, 240});
        panel->setLevel(kFloatingWindowLevel);
        panel->swatch_ = std::make_shared<Swatch>(*panel);
        panel->swatch_->setFrame(panel->contentView()->bounds());
        panel->swatch_->setAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
        panel->contentView()->addSubview(panel->swatch_);
    }
    return *panel;
}

bool ColorPanel::sharedColorPanelExists() { return instance() != nullptr; }

void ColorPanel::setLevelPolicy(LevelPolicy policy) {
    levelPolicy() = std::move(policy);
    if (auto& panel = instance()) panel->setLevel(panel->requestedLevel_);
}

void ColorPanel::setLevel(WindowLevel level) {
    requestedLevel_ = level;
    const LevelPolicy& policy = levelPolicy();
    Panel::setLevel(policy ? policy(level) : level);
}

void ColorPanel::setColor(const ColorObject& color) {
    color_ = color;
    if (swatch_) swatch_->setNeedsDisplay(true);
    NotificationCenter::defaultCenter().post(kColorPanelColorDidChangeNotification, this);
}

void ColorPanel::userPickedColor(const ColorObject& color) {
    const ColorObject picked = showsAlpha_ ? color
                                           : ColorObject::calibratedRGB(color.redComponent(), color.greenComponent(),
                                                                        color.blueComponent(), 1);
    setColor(color.colorSpaceModel() == ColorSpaceModel::RGB ? picked : color);
    if (activeWell_) activeWell_->takeColorFromPanel(color_);
    if (action_) {
        const auto action = action_;
        action(*this);
    }
    if (TextView* text = TextView::activeTextView(); text && !activeWell_) text->changeColor(*this);
}

} // namespace ns
