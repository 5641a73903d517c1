#pragma once
#include "SimulatorOnly.h"
// The parts of a simulated window that the Accessibility interface shows
// and the hit tests find: the title-bar buttons, the title, the content area
// and the extra children of its description, with their frames.

#include "platform/accessibility/Element.h"
#include "platform/foundation/Geometry.h"
#include "platform/sim/Desktop.h"

#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class WindowPart {
    Window,         // the window itself (its title bar hits it)
    CloseButton,
    MinimizeButton,
    GreenButton,    // zoom or full-screen button: one button on the title bar
    Title,          // the title text
    Content,        // the area below the title bar
    Child,          // one of the description's extra children
};

struct PartRef {
    WindowPart part = WindowPart::Window;
    int child = -1; // index into WindowSpec::children for WindowPart::Child
    friend bool operator==(const PartRef&, const PartRef&) = default;
};

// A part as Accessibility element references carry it, and back: the part
// in the low byte, the child index plus one above it, so that the window
// itself is 0. A handle that names no part gives a part no window has.
ax::PartHandle partHandle(PartRef part);
PartRef partFromHandle(ax::PartHandle handle);

// The title bar is shown unless the window has none or is full screen. A
// full-screen window keeps its buttons (they slide in with the hidden title
// bar), but the hit tests do not find them.
bool titleBarShown(const Window& w);
bool hasPart(const Window& w, PartRef part);
// Global frame of a part; the zero rectangle when the window lacks it.
ns::Rect partFrame(const Window& w, PartRef part);
// The window's children in "AXChildren" order.
std::vector<PartRef> childParts(const Window& w);
// The frontmost part under a global point; none outside the window.
std::optional<PartRef> partAt(const Window& w, ns::Point global);

std::string partRole(const Window& w, PartRef part);
std::string partSubrole(const Window& w, PartRef part); // empty: none
// "AXZoomButton", or "AXFullScreenButton" when the green button enters
// full screen.
std::string greenButtonSubrole(const Window& w);

} // namespace sim
