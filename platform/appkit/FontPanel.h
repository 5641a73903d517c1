#pragma once
// The shared font panel: shows the font of the selection it was given
// (panelFont) and sends the font the user picks to its target, and to the
// text view that is first responder (TextView.h). Made on first use, one
// per application. userPickedFont is the user's pick.

#include "platform/appkit/Font.h"
#include "platform/appkit/SharedPanel.h"

#include <functional>
#include <memory>

namespace ns {

class FontPanel final : public SharedPanel<FontPanel> {
public:
    explicit FontPanel(const Rect& contentRect);

    static FontPanel& sharedFontPanel() { return shared(); }
    static bool sharedFontPanelExists() { return sharedExists(); }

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
    friend class SharedPanel<FontPanel>;
    static std::shared_ptr<FontPanel> makeShared();
    std::shared_ptr<View> makeContent();

    Font font_ = Font::systemFont(13);
    bool multiple_ = false;
    const void* target_ = nullptr;
    std::function<void(FontPanel&)> action_;
};

extern template class SharedPanel<FontPanel>;

} // namespace ns
