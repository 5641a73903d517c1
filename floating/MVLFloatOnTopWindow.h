#pragma once
// The window of a floating copy: borderless, shadowless and transparent,
// unseen by other applications' Accessibility clients, sized and levelled
// over the real window it copies.

#include "platform/appkit/Window.h"
#include "platform/capture/ShareableContent.h"

#include <cstdint>
#include <memory>

class MVLFloatOnTopWindow : public ns::Window {
public:
    // Whatever style is asked for, the copy is borderless.
    MVLFloatOnTopWindow(const ns::Rect& contentRect, ns::WindowStyleMask style,
                        ns::BackingStoreType backing = ns::BackingStoreType::Buffered, bool defer = false);
    ~MVLFloatOnTopWindow() override;

    std::string className() const override { return "MVLFloatOnTopWindow"; }

    std::int64_t representedWindowNumber() const { return representedWindowNumber_; }
    // Stores the number and takes the level of that window's copy.
    void setRepresentedWindowNumber(std::int64_t windowNumber);
    const std::shared_ptr<sc::Window>& representedWindow() const { return representedWindow_; }
    void setRepresentedWindow(std::shared_ptr<sc::Window> window) { representedWindow_ = std::move(window); }

private:
    std::int64_t representedWindowNumber_ = 0;
    std::shared_ptr<sc::Window> representedWindow_;
};
