#pragma once
// What the capture framework needs of the window server: the windows it may
// share, whether this process may record the screen, and one window's
// picture at a given pixel size. Called on the main thread only.

#include "platform/appkit/CairoContext.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sc {

using WindowID = std::uint32_t;

struct BackendWindow {
    WindowID windowID = 0;
    ns::Rect frame;           // global: origin at the primary display's top-left, y down
    std::string title;
    int layer = 0;
    bool onScreen = false;
    int pid = 0;
    std::string applicationName;
    std::string bundleIdentifier;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool captureAllowed() const = 0;
    // Every window of the desktop, front to back.
    virtual std::vector<BackendWindow> shareableWindows() const = 0;
    virtual bool shareableWindowExists(WindowID window) const = 0;
    // The window alone, no shadow, its frame stretched over exactly
    // width × height pixels; null when the window is gone or has no area.
    virtual std::unique_ptr<ns::CairoContext> captureWindowImage(WindowID window, int width, int height) const = 0;
};

// The backend in force; stops the process with a message when there is none.
Backend& backend();
// Null uninstalls.
void installBackend(Backend* backend);

} // namespace sc
