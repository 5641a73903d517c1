/*
 * Offers the desktop's windows to screen capture: a list taken front to back from the window
 * summaries, a check that a window number still exists, and an image that the window renderer
 * draws at the requested size.
 */
#include "platform/sim/Desktop.h"
#include "platform/sim/WindowRenderer.h"

namespace sim {

std::vector<sc::BackendWindow> Desktop::shareableWindows() const {
    std::vector<sc::BackendWindow> out;
    for (const WindowSummary& w : windowsFrontToBack()) {
        // Looked up for the identifier alone; an application without one yields an empty string.
        const Application* app = application(w.pid);
        out.push_back({static_cast<sc::WindowID>(w.number), w.frame, w.title, w.layer, w.onScreen, w.pid, w.appName,
                       app && app->bundleIdentifier ? *app->bundleIdentifier : std::string()});
    }
    return out;
}

bool Desktop::shareableWindowExists(sc::WindowID number) const { return window(static_cast<WindowNumber>(number)) != nullptr; }

std::unique_ptr<ns::CairoContext> Desktop::captureWindowImage(sc::WindowID number, int width, int height) const {
    return renderWindowImage(*this, static_cast<WindowNumber>(number), width, height);
}

} // namespace sim
