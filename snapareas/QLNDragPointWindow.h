#pragma once
// The full-screen window of one display's Snap Areas: borderless,
// transparent and above every ordinary window. It keeps its display's frame
// whatever asks it to move; only setFrameSpecial_display moves it.
//
// Command-W or Command-H ends adding and editing on every display and closes
// it, Command-Q quits; every key equivalent then goes on to the ordinary
// handling.

#include "platform/appkit/Window.h"

class QLNDragPointWindow : public ns::Window {
public:
    static constexpr ns::WindowLevel kLevel = 1500;

    // The style asked for is ignored: the window is always borderless.
    QLNDragPointWindow(const ns::Rect& contentRect, ns::WindowStyleMask style,
                       ns::BackingStoreType backing = ns::BackingStoreType::Buffered, bool defer = false);

    std::string className() const override { return "QLNDragPointWindow"; }

    void setFrame_display(const ns::Rect& frame, bool display) override;
    void setFrame_display_animate(const ns::Rect& frame, bool display, bool animate) override;
    void setFrameSpecial_display(const ns::Rect& frame, bool display);

    bool canBecomeKeyWindow() const override { return true; }
    bool canBecomeMainWindow() const override { return true; }
    bool acceptsFirstResponder() const override { return true; }

    bool performKeyEquivalent(const ns::Event& event) override;
    void close() override;

    bool isVisibleBeforeLogin() const { return false; }
    bool usesOptimizedDrawing() const { return true; }
};
