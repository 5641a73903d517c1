#pragma once
// What a picture of the desktop shows, taken from the simulated desktop at
// one moment: plain values, so pictures can be drawn and tested without it.

#include "platform/appkit/StatusBarBackend.h"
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

struct SceneStatusItem {
    ns::Rect frame; // global
    std::string image; // empty: none
    bool templateImage = false;
    bool highlighted = false;
    bool appearsDisabled = false;
};

struct DesktopScene {
    std::vector<SceneDisplay> displays;
    std::optional<SceneDock> dock;
    std::vector<SceneWindow> windows; // front to back
    std::string frontmostApp;
    double titleBarHeight = 28;
    std::optional<ns::Point> pointer; // global
    std::string clock;                // text at the right of the menu bars
    std::vector<SceneStatusItem> statusItems; // in the primary display's menu bar
    std::vector<ns::MenuPicture> menus;       // open menus, bottom to top, above everything
};

// The scene of the current simulated desktop.
DesktopScene sceneOfCurrentDesktop();

} // namespace quillane
