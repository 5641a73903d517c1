#pragma once
// Pictures of the desktop: displays in their arrangement, menu bars with
// the status items, the Dock and the windows with their titles, drawn back
// to front, then the layers features add (the program's own overlays), then
// the open menus, then the pointer.
//
// The picture covers the union of the display frames; its device space is
// global coordinates moved so that union starts at (0, 0).

#include "app/DesktopScene.h"
#include "platform/appkit/GraphicsContext.h"

#include <functional>
#include <string>

namespace quillane {

class Snapshot {
public:
    using Layer = std::function<void(ns::GraphicsContext&, const DesktopScene&)>;

    // Layers draw in global coordinates, above the windows, in the order
    // added; adding a name again replaces that layer.
    static void addLayer(const std::string& name, Layer layer);
    static void removeLayer(const std::string& name);

    static ns::Rect bounds(const DesktopScene& scene);
    static void draw(ns::GraphicsContext& ctx, const DesktopScene& scene);
    // False with the reason when the picture could not be made or written.
    static bool writePNG(const DesktopScene& scene, const std::string& path, std::string* error);

private:
    static void drawDisplay(ns::GraphicsContext& ctx, const DesktopScene& scene, const SceneDisplay& d);
    static void drawDock(ns::GraphicsContext& ctx, const SceneDock& dock);
    static void drawWindow(ns::GraphicsContext& ctx, const DesktopScene& scene, const SceneWindow& w);
    static void drawPointer(ns::GraphicsContext& ctx, ns::Point p);
    // (Snapshot+Menus.cpp)
    static void drawStatusItem(ns::GraphicsContext& ctx, const SceneStatusItem& item);
    static void drawMenu(ns::GraphicsContext& ctx, const ns::MenuPicture& menu);
};

} // namespace quillane
