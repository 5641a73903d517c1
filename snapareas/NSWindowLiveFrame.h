#pragma once
// Window-to-screen conversion against the window's current frame, which
// follows the frame while the window moves, so that a polled area sits where
// the window is drawn now.

#include "platform/appkit/Window.h"
#include "platform/foundation/Geometry.h"

class NSWindowLiveFrame {
public:
    // The rectangle (window base coordinates) moved by the origin of the
    // window's frame; the size is unchanged.
    static ns::Rect convertLiveBaseRectToScreen(const ns::Window& window, const ns::Rect& rect) {
        const ns::Rect frame = window.frame();
        return ns::Rect{{rect.origin.x + frame.origin.x, rect.origin.y + frame.origin.y}, rect.size};
    }
};
