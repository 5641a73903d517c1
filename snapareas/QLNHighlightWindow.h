#pragma once
// A window with a rounded red background and a white 2-point outline. The
// target highlight uses a plain window with its own content view instead.

#include "platform/appkit/Window.h"

class QLNHighlightWindow : public ns::Window {
public:
    static constexpr double kOutlineWidth = 2.0;

    QLNHighlightWindow(const ns::Rect& contentRect, ns::WindowStyleMask style,
                       ns::BackingStoreType backing = ns::BackingStoreType::Buffered, bool defer = false);

    std::string className() const override { return "QLNHighlightWindow"; }

    double cornerRadius() const { return cornerRadius_; }
    // Redraws the background with the new corners.
    void setCornerRadius(double radius);

private:
    double cornerRadius_ = 0;
};
