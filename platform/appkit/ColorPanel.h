#pragma once
// The shared colour panel: one per application, made on first use. It
// shows a colour the user may change; every change (the user's or one set
// from code) posts "NSColorPanelColorDidChangeNotification" with the panel
// as object. A colour the user picks also goes to the active colour well
// (ColorWell.h) and is sent to the panel's target; with no active well it
// colours the selection of the text view that is first responder
// (TextView.h).
//
// userPickedColor receives the person's pick, as the user backend reports
// it (UserBackend.h).

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/SharedPanel.h"

#include <functional>
#include <memory>

namespace ns {

class ColorWell;

inline constexpr const char* kColorPanelColorDidChangeNotification = "NSColorPanelColorDidChangeNotification";

enum class ColorPanelMode { None = -1, Gray = 0, RGB = 1, CMYK = 2, HSB = 3, CustomPalette = 4, ColorList = 5, Wheel = 6, Crayon = 7 };

class ColorPanel final : public SharedPanel<ColorPanel> {
public:
    // Made with std::make_shared by sharedColorPanel.
    explicit ColorPanel(const Rect& contentRect);

    static ColorPanel& sharedColorPanel() { return shared(); }
    static bool sharedColorPanelExists() { return sharedExists(); }

    std::string className() const override { return "NSColorPanel"; }

    const ColorObject& color() const { return color_; }
    void setColor(const ColorObject& color);
    bool showsAlpha() const { return showsAlpha_; }
    void setShowsAlpha(bool on) { showsAlpha_ = on; }
    ColorPanelMode mode() const { return mode_; }
    void setMode(ColorPanelMode mode) { mode_ = mode; }
    // Modes as the framework numbers them (1 RGB, 6 the wheel).
    void setMode(int mode) { mode_ = static_cast<ColorPanelMode>(mode); }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    const void* target() const { return target_; }
    void setTarget(const void* target) { target_ = target; }
    void setAction(std::function<void(ColorPanel&)> action) { action_ = std::move(action); }

    // The colour well the user's picks go to; set by the wells themselves.
    ColorWell* activeColorWell() const { return activeWell_; }

    // The user picks a colour in the panel.
    void userPickedColor(const ColorObject& color);

private:
    friend class SharedPanel<ColorPanel>;
    static std::shared_ptr<ColorPanel> makeShared();
    std::shared_ptr<View> makeContent();

    friend class ColorWell;
    void setActiveColorWell(ColorWell* well) { activeWell_ = well; }

    ColorObject color_ = ColorObject::whiteColor();
    bool showsAlpha_ = false;
    ColorPanelMode mode_ = ColorPanelMode::Wheel;
    bool continuous_ = true;
    const void* target_ = nullptr;
    std::function<void(ColorPanel&)> action_;
    ColorWell* activeWell_ = nullptr;
};

extern template class SharedPanel<ColorPanel>;

} // namespace ns
