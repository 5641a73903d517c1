#pragma once
// The shared font panel: shows the font of the selection it was given
// (panelFont) and sends the font the user picks to its target. Made on
// first use, one per application. userPickedFont is the user's pick.

#include "platform/appkit/Font.h"
#include "platform/appkit/Panel.h"

#include <functional>

namespace ns {

class FontPanel final : public Panel {
public:
    explicit FontPanel(const Rect& contentRect);

    static FontPanel& sharedFontPanel();
    static bool sharedFontPanelExists();
    static void resetForTesting();

    std::string className() const override { return "NSFontPanel"; }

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
    Font font_ = Font::systemFont(13);
    bool multiple_ = false;
    const void* target_ = nullptr;
    std::function<void(FontPanel&)> action_;
    std::shared_ptr<class View> sample_;
};

} // namespace ns
