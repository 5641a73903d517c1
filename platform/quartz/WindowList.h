#pragma once
// The window server's window list: descriptions of windows front to back.
// A window's name is in its description only while the user grants the
// Screen Recording permission, except for this program's own windows.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/ProcessIdentifier.h"
#include "platform/quartz/WindowID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cg {

using WindowListOption = std::uint32_t;
inline constexpr WindowListOption kWindowListOptionAll = 0;
inline constexpr WindowListOption kWindowListOptionOnScreenOnly = 1 << 0;
inline constexpr WindowListOption kWindowListOptionOnScreenAboveWindow = 1 << 1;
inline constexpr WindowListOption kWindowListOptionOnScreenBelowWindow = 1 << 2;
inline constexpr WindowListOption kWindowListOptionIncludingWindow = 1 << 3;
inline constexpr WindowListOption kWindowListExcludeDesktopElements = 1 << 4;

struct WindowInfo {
    WindowID number = 0;               // kCGWindowNumber
    std::optional<std::string> name;   // kCGWindowName
    std::string ownerName;             // kCGWindowOwnerName
    ns::ProcessIdentifier ownerPID = 0;        // kCGWindowOwnerPID
    int layer = 0;                     // kCGWindowLayer
    ns::Rect bounds;                   // kCGWindowBounds, global
    double alpha = 1;                  // kCGWindowAlpha
    bool isOnScreen = false;           // kCGWindowIsOnscreen
    int sharingState = 1;              // kCGWindowSharingState: read-only
};

// Options, relative to a window for the above/below/including options:
// - on-screen only: every window on screen (including adds that window);
// - above / below a window: the on-screen windows in front of / behind it
//   (all on-screen windows for the null window), including adds it;
// - including alone: that window only, on screen or not;
// - all (0): every window, on screen or not.
// Excluding desktop elements drops them from any of these.
std::vector<WindowInfo> windowListCopyWindowInfo(WindowListOption options, WindowID relativeToWindow);
// The descriptions of the given windows, in the given order; unknown
// numbers are left out.
std::vector<WindowInfo> windowListCreateDescriptionFromArray(const std::vector<WindowID>& windows);

} // namespace cg
