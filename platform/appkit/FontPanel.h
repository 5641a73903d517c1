#pragma once
// The shared font panel: shows the font of the selection it was given
// (panelFont) and sends the font the user picks to its target, and to the
// text view that is first responder (TextView.h). Made on first use, one
// per application. userPickedFont is the user's pick.

#include "platform/appkit/Font.h"
#include "platform/appkit/Panel.h"

#include <functional>

namespace ns {

class FontPanel final : public Panel {
public:
    explicit FontPanel(const Rect& contentRect);

    static FontPanel& sharedFontPanel();
    static bool sharedFontPanelExists();

    std::string className() const override { return "NSFontPanel"; }

    // Every panel of this class takes policy(level) for each level asked of
    // it (setLevel), the floating level it is made with included; a new
    // policy applies at once to the level last asked for. Null takes the
    // level asked for. Reset for testing.
    using LevelPolicy = WindowLevelPolicy;
    static void setLevelPolicy(LevelPolicy policy);
    void setLevel(WindowLevel level) override;

    const Font& panelFont() const { return font_; }
    // isMultiple: the selection holds several fonts (the panel shows none).
    void setPanelFont_isMultiple(const Font& font, bool isMultiple);
    bool isMultiple() const { return multiple_; }

    const void* target() const { return target_; }
    void setTarget(const void* target) { target_ = target; }
    // changeFont: what the target is sent.
    void setAction(std::function<void(FontPanel&)> action) { action_ = std::move(action); }

    void userPickedFont(const Font& font);

private:
    WindowLevel requestedLevel_ = kNormalWindowLevel;
    Font font_ = Font::systemFont(13);
    bool multiple_ = false;
    const void* target_ = nullptr;
    std::function<void(FontPanel&)> action_;
    std::shared_ptr<class View> sample_;
};

} // namespace ns
