#pragma once
// Pictures of the desktop: displays in their arrangement, then in one order
// by level, as the window server stacks them, every window (the program's
// own among them, with their alpha and what the program draws in them: its
// overlays, a panel), the Dock, the menu bars, the status items and the open
// menus; then the pointer.
//
// The picture covers the union of the display frames; its device space is
// global coordinates moved so that union starts at (0, 0).

#include "app/DesktopScene.h"
#include "platform/appkit/GraphicsContext.h"

#include <string>

namespace quillane {

class Snapshot {
public:
    static ns::Rect bounds(const DesktopScene& scene);
    static void draw(ns::GraphicsContext& ctx, const DesktopScene& scene);
    // A picture is one pixel a point. Larger desktops are refused before
    // anything is drawn: their picture takes minutes and gigabytes.
    static constexpr double kMaxSide = 10000;
    static constexpr double kMaxPixels = 40'000'000;

    // False with the reason when the picture could not be made or written.
    static bool writePNG(const DesktopScene& scene, const std::string& path, std::string* error);

private:
    // The desktop picture, then the display's menu bar at its level.
    static void drawDisplay(ns::GraphicsContext& ctx, const SceneDisplay& d);
    static void drawMenuBar(ns::GraphicsContext& ctx, const DesktopScene& scene, const SceneDisplay& d);
    static void drawDock(ns::GraphicsContext& ctx, const SceneDock& dock);
    static void drawPointer(ns::GraphicsContext& ctx, ns::Point p);
    // (Snapshot+Menus.cpp)
    static void drawStatusItem(ns::GraphicsContext& ctx, const SceneStatusItem& item);
    static void drawMenu(ns::GraphicsContext& ctx, const ns::MenuPicture& menu);
};

} // namespace quillane
