#pragma once
// The half-transparent window that marks the target rectangle while a Snap
// Area is added or edited. The coordinator makes it on first use and then
// only moves, shows and hides it. It lies at the status-window level and lets
// every click through to what is below.

#include "platform/appkit/WindowController.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/foundation/Geometry.h"

class HighlightWindowController : public ns::WindowController, public ns::WindowDelegate {
public:
    static constexpr double kAlpha = 0.5;
    static constexpr int kLevel = 25;
    static constexpr double kAnimationDuration = 0.1;

    // The window is built at once, 100 x 100 at the origin.
    HighlightWindowController();
    ~HighlightWindowController() override;

    // Moves the window (screen coordinates); animated over 0.1 s or at once.
    // Neither way redisplays it at once.
    void setHighlightFrame_animate(const ns::Rect& frame, bool animate);
};
