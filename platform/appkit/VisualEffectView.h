#pragma once
// Visual-effect views: a translucent material behind other views (the
// vibrancy of settings windows). Here the material is a light translucent
// fill; blending behind the window lets the desktop show through it.

#include "platform/appkit/View.h"

namespace ns {

enum class VisualEffectMaterial {
    AppearanceBased = 0, Titlebar = 3, Selection = 4, Menu = 5, Popover = 6, Sidebar = 7,
    HeaderView = 10, Sheet = 11, WindowBackground = 12, HUDWindow = 13, FullScreenUI = 15,
    ToolTip = 17, ContentBackground = 18, UnderWindowBackground = 21, UnderPageBackground = 22,
};
enum class VisualEffectBlendingMode { BehindWindow = 0, WithinWindow = 1 };
enum class VisualEffectState { FollowsWindowActiveState = 0, Active = 1, Inactive = 2 };

class VisualEffectView : public View {
public:
    explicit VisualEffectView(const Rect& frame = {});

    std::string className() const override { return "NSVisualEffectView"; }

    VisualEffectMaterial material() const { return material_; }
    void setMaterial(VisualEffectMaterial m) { material_ = m; setNeedsDisplay(true); }
    VisualEffectBlendingMode blendingMode() const { return blending_; }
    void setBlendingMode(VisualEffectBlendingMode m) { blending_ = m; setNeedsDisplay(true); }
    VisualEffectState state() const { return state_; }
    void setState(VisualEffectState s) { state_ = s; setNeedsDisplay(true); }
    bool isEmphasized() const { return emphasized_; }
    void setEmphasized(bool on) { emphasized_ = on; }

    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

private:
    VisualEffectMaterial material_ = VisualEffectMaterial::AppearanceBased;
    VisualEffectBlendingMode blending_ = VisualEffectBlendingMode::BehindWindow;
    VisualEffectState state_ = VisualEffectState::FollowsWindowActiveState;
    bool emphasized_ = false;
};

} // namespace ns
