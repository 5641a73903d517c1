/*
 * Shows a one-line sample of the panel's font and passes on the font a user picks. A pick is
 * stored first, then the action runs, then the active text view is told, so both can read the new
 * font from the panel.
 */
#include "platform/appkit/FontPanel.h"

#include "platform/appkit/ControlDrawing.h"
#include "platform/appkit/SharedPanel+Members.h"
#include "platform/appkit/TextView.h"

namespace ns {

namespace {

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
    // A reference, so each draw reads the panel's present font and a change needs only a redraw.
    // The panel must outlive this view.
    const FontPanel& panel_;
};

} // namespace

// The header declares this instantiation extern, so the template's members are generated here.
template class SharedPanel<FontPanel>;

FontPanel::FontPanel(const Rect& contentRect) : SharedPanel(contentRect, "Fonts") {}

std::shared_ptr<FontPanel> FontPanel::makeShared() { return std::make_shared<FontPanel>(Rect{100, 300, 450, 160}); }

std::shared_ptr<View> FontPanel::makeContent() { return std::make_shared<Sample>(*this); }

void FontPanel::setPanelFont_isMultiple(const Font& font, bool isMultiple) {
    font_ = font;
    multiple_ = isMultiple;
    // Without content there is nothing to redraw, but the font is kept for a sample drawn later.
    if (View* sample = panelContent()) sample->setNeedsDisplay(true);
}

void FontPanel::userPickedFont(const Font& font) {
    setPanelFont_isMultiple(font, false);
    if (action_) {
        // Runs a copy, so an action that calls setAction does not destroy the function being
        // executed.
        const auto action = action_;
        action(*this);
    }
    if (TextView* text = TextView::activeTextView()) text->changeFont(*this);
}

} // namespace ns
