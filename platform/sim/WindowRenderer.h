#pragma once
#include "SimulatorOnly.h"
// Drawing one window of the desktop: its shadow, its frame (a title bar with
// its buttons and title for a titled window) and its content, composited
// with the window's alpha. Another application's content is a plain body
// with its name; a program window's content is what the program draws.
// The desktop picture and window capture both draw windows with this.

#include "platform/appkit/CairoContext.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/sim/Desktop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sim {

struct WindowLook {
    std::string app;
    std::string title;
    ns::Rect frame;           // where to draw it, in the context's user space (y down)
    bool focused = false;     // the key window: coloured buttons, darker shadow
    bool titled = true;
    bool shadow = true;
    bool opaque = true;
    double alpha = 1;
    double titleBarHeight = kTitleBarHeight;
};

// Draws the window's content in a device space whose origin is the
// frame's top-left corner; empty for another application's window.
using WindowContent = std::function<void(ns::GraphicsContext&)>;

void renderWindow(const WindowLook& look, ns::GraphicsContext& ctx, const WindowContent& content = {});

// The look of a desktop window and its content (the program's drawing for
// a program window), at its global frame.
WindowLook lookOfWindow(const Desktop& desktop, WindowNumber number);
// The same with the key window already known, as a caller that looks at
// every window has it: looking it up can walk the window order.
WindowLook lookOfWindow(const Desktop& desktop, WindowNumber number, std::optional<WindowNumber> keyWindow);
WindowContent contentOfWindow(const Desktop& desktop, WindowNumber number);

// A window of the desktop as it looks now, at its global frame.
void renderWindow(const Desktop& desktop, WindowNumber number, ns::GraphicsContext& ctx, bool withShadow = true);

// The window's picture on its own, as a capture of it sees it: the frame
// at the image's origin, no shadow, `scale` pixels a point. Null for a
// window that does not exist or has no area.
std::unique_ptr<ns::CairoContext> renderWindowImage(const Desktop& desktop, WindowNumber number, double scale = 1);
// The same picture stretched over exactly width × height pixels; null also
// for a size without pixels.
std::unique_ptr<ns::CairoContext> renderWindowImage(const Desktop& desktop, WindowNumber number, int width, int height);

} // namespace sim
