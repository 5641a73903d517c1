#include "platform/appkit/FontPanel.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/TextView.h"

namespace ns {

namespace {

struct SharedFontPanel {
    FontPanel::LevelPolicy levelPolicy;
    std::shared_ptr<FontPanel> panel;
};

SharedFontPanel& shared() { return processState("AppKit").piece<SharedFontPanel>(); }

FontPanel::LevelPolicy& levelPolicy() { return shared().levelPolicy; }

std::shared_ptr<FontPanel>& instance() { return shared().panel; }

class Sample final : public View {
public:
    explicit Sample(const FontPanel& panel) : panel_(panel) {}
    std::string className() const override { return "NSFontPanelSample"; }
    std::string uiSummary() const override {
        return panel_.isMultiple() ? "multiple fonts" : panel_.panelFont().family + " " + formatNumber(panel_.panelFont().size);
    }
    void drawRect(const Rect&, GraphicsContext& ctx) override {
        ctx.fillRect(bounds(), Color::white(1));
        ctx.drawTextCentered(uiSummary(), bounds(), panel_.isMultiple() ? Font::systemFont(13) : panel_.panelFont(),
                             controlcolors::kText);
    }

private:
    const FontPanel& panel_;
};

} // namespace

FontPanel::FontPanel(const Rect& contentRect)
    : Panel(contentRect, kWindowStyleMaskTitled | kWindowStyleMaskClosable | kWindowStyleMaskUtilityWindow) {
    setTitle("Fonts");
}

FontPanel& FontPanel::sharedFontPanel() {
    auto& panel = instance();
    if (!panel) {
        panel = std::make_shared<FontPanel>(Rect{100, 300, 450, 160});
        panel->setLevel(kFloatingWindowLevel);
        panel->sample_ = std::make_shared<Sample>(*panel);
        panel->sample_->setFrame(panel->contentView()->bounds());
        panel->sample_->setAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
        panel->contentView()->addSubview(panel->sample_);
    }
    return *panel;
}

bool FontPanel::sharedFontPanelExists() { return instance() != nullptr; }

void FontPanel::setLevelPolicy(LevelPolicy policy) {
    levelPolicy() = std::move(policy);
    if (auto& panel = instance()) panel->setLevel(panel->requestedLevel_);
}

void FontPanel::setLevel(WindowLevel level) {
    requestedLevel_ = level;
    const LevelPolicy& policy = levelPolicy();
    Panel::setLevel(policy ? policy(level) : level);
}

void FontPanel::setPanelFont_isMultiple(const Font& font, bool isMultiple) {
    font_ = font;
    multiple_ = isMultiple;
    if (sample_) sample_->setNeedsDisplay(true);
}

void FontPanel::userPickedFont(const Font& font) {
    setPanelFont_isMultiple(font, false);
    if (action_) {
        const auto action = action_;
        action(*this);
    }
    if (TextView* text = TextView::activeTextView()) text->changeFont(*this);
}

} // namespace ns
