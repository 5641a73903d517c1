#pragma once
// What a picture of the desktop shows, taken from the simulated desktop at
// one moment: plain values, so pictures can be drawn and tested without it.

#include "platform/foundation/Geometry.h"

#include "platform/appkit/GraphicsContext.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillane {

struct SceneDisplay {
    std::uint32_t id = 0;
    std::string name;
    ns::Rect frame;     // global
    double menuBar = 0; // height of its menu bar, 0 when it shows none
};

struct SceneDock {
    ns::Rect frame; // global; for a hidden Dock, the strip it leaves
    bool autoHide = false;
    std::vector<std::string> apps;
};

struct SceneWindow {
    int number = 0;
    std::string app;
    std::string title;
    ns::Rect frame; // global
    bool focused = false;
    int level = 0;
    double alpha = 1;
    bool titled = true;
    bool shadow = true;
    bool opaque = true;
    // A program window's drawing, in a device space whose origin is the
    // frame's top-left corner; empty for other applications' windows.
    std::function<void(ns::GraphicsContext&)> content;
};

struct DesktopScene {
    std::vector<SceneDisplay> displays;
    std::optional<SceneDock> dock;
    std::vector<SceneWindow> windows; // front to back
    std::string frontmostApp;
    double titleBarHeight = 28;
    std::optional<ns::Point> pointer; // global
    std::string clock;                // text at the right of the menu bars
};

// The scene of the current simulated desktop.
DesktopScene sceneOfCurrentDesktop();

} // namespace quillane
