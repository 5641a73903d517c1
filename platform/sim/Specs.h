#pragma once
#include "SimulatorOnly.h"
// What a simulated desktop is built from: plain descriptions of displays,
// the Dock, applications and windows. A desktop file, a test fixture or the
// built-in desktop fills these in and hands them to sim::Desktop.
//
// All frames are in global coordinates: origin at the top-left corner of the
// primary display, y downwards, in points.

#include "platform/appkit/ApplicationActivationPolicy.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/ProcessIdentifier.h"
#include "platform/quartz/WindowID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using DisplayID = std::uint32_t;     // as the display services number displays
using Pid = ns::ProcessIdentifier;
using WindowNumber = cg::WindowID;   // the window server's number, never 0

struct DisplaySpec {
    DisplayID id = 0;            // 0: the desktop picks the next free one
    ns::Rect frame;              // global; the primary display sits at (0, 0)
    std::string name;            // localized name; empty: "Display <id>"
    std::string uuid;            // empty: one is derived from the id
    std::uint32_t vendor = 0;
    std::uint32_t model = 0;
    std::uint32_t serial = 0;
    std::optional<std::uint32_t> unit; // none: its position in the display list
    bool builtIn = false;
    // The primary display (menu bar, global origin). When no display says so,
    // the first one added is the primary.
    bool main = false;
    double scale = 2;            // backing scale factor
    // Height of the menu bar this display shows; none: the desktop's default
    // (25). 0 for a display that shows none.
    std::optional<double> menuBarHeight;
    std::optional<ns::Size> physicalSize; // millimetres; none: from 110 points per inch
    // Width of the area left of a camera housing at the top; > 0 makes the
    // display "notched" (its auxiliary top-left area is not empty).
    double notchLeftWidth = 0;
};

enum class DockSide { Bottom, Left, Right };

struct DockSpec {
    DisplayID display = 0;       // 0 or unknown: the primary display
    DockSide side = DockSide::Bottom;
    double size = 70;            // thickness in points while shown
    bool autoHide = false;       // hidden: it keeps a 4-point strip
};

// One item (tile) of the Dock: an application, a folder or a document, by
// the file URL it stands for ("file:///Applications/Editor.app/"). An item
// whose URL names an application bundle (".app/") is an application item.
struct DockItemSpec {
    std::string title;
    std::string url; // empty: the item has no "AXURL" (a separator)
};

// The Dock process: the one application whose Accessibility tree is the Dock.
inline constexpr const char* kDockBundleIdentifier = "com.apple.dock";

// The points an auto-hidden Dock still takes from a visible frame.
inline constexpr double kHiddenDockStrip = 4;
// Menu-bar height of a display that does not say.
inline constexpr double kDefaultMenuBarHeight = 25;

using ActivationPolicy = ns::ApplicationActivationPolicy;

struct AppSpec {
    Pid pid = 0;                 // 0: the desktop picks the next free one
    std::string name;            // localized name, also the window list's owner name
    std::optional<std::string> bundleIdentifier;
    std::string bundlePath;      // empty: "/Applications/<name>.app"
    ActivationPolicy policy = ActivationPolicy::Regular;
    bool hidden = false;
    // "AXEnhancedUserInterface" as an assistive application left it. While it
    // is on, the application animates its windows: position and size
    // requests take effect kEnhancedInterfaceLatency later.
    bool enhancedUserInterface = false;
    // Whether the application element lists "AXEnhancedUserInterface".
    bool listsEnhancedUserInterface = true;
    // Seconds the application takes to answer any Accessibility request. A
    // request waits that long on the virtual clock, or for the time-out in
    // force when that is shorter, and then fails.
    double answerDelay = 0;
    // "AXDescription" of the application element; empty: not listed.
    std::string description;
};

// An application on the disk that does not run: its bundle's name,
// identifier and path.
struct InstalledAppSpec {
    std::string name;
    std::optional<std::string> bundleIdentifier;
    std::string bundlePath; // empty: "/Applications/<name>.app"
};

// How long an animating application (enhanced interface on) takes to show a
// new window position or size.
inline constexpr double kEnhancedInterfaceLatency = 0.25;

// An extra element inside a window (toolbar, tab, text field, ...), found by
// the hit test in front of the window's own parts.
struct ChildSpec {
    std::string role = "AXGroup";
    std::string subrole;         // empty: none
    std::string title;
    ns::Rect frame;              // relative to the window's top-left corner
};

struct WindowSpec {
    std::string title;
    ns::Rect frame;              // global
    std::optional<std::string> document; // URL text for "AXDocument"
    std::string role = "AXWindow";
    std::string subrole = "AXStandardWindow";
    std::string roleDescription; // empty: derived from the subrole
    std::string identifier;      // "AXIdentifier"; empty: not listed
    std::string description;     // "AXDescription"; empty: not listed
    int layer = 0;               // 0 normal windows; higher layers stay in front
    bool visible = true;         // ordered in; with minimized and hidden decides on-screen
    bool minimized = false;
    // Starts full screen on the display it is mostly on; the frame given is
    // where it returns to.
    bool fullScreen = false;
    double alpha = 1;
    bool desktopElement = false; // left out by the window list's exclude-desktop option
    bool accessible = true;      // listed in the application's "AXWindows"
    bool ignoresMouse = false;   // the hit tests look through it
    bool hasTitleBar = true;     // a standard title bar of kTitleBarHeight

    std::optional<ns::Size> minSize;
    std::optional<ns::Size> maxSize;
    // Sizes in cells: width = base + k * step (and so for the height). The
    // base defaults to the remainder of the initial size, so that the initial
    // frame is a whole number of cells.
    std::optional<ns::Size> sizeStep;
    std::optional<ns::Size> sizeBase;

    bool movable = true;         // "AXPosition" settable and the title bar drags it
    bool resizable = true;       // "AXSize" settable

    // How the application answers a position or size request:
    double latency = 0;          // seconds until the change shows; 0 at once
    bool clampToScreen = false;  // kept inside the visible frame of its display
    bool ignoresRequests = false; // answers success and changes nothing

    // The title-bar buttons. With buttonsAsAttributes off they are reachable
    // only among "AXChildren" (by subrole), not as "AXCloseButton" and so on.
    bool closeButton = true;
    bool minimizeButton = true;
    bool zoomButton = true;
    bool fullScreenButton = true;
    bool buttonsAsAttributes = true;
    std::vector<ChildSpec> children;
    // A sheet or drawer (or a child window of the program) names the window
    // it belongs to.
    std::optional<WindowNumber> parent;
};

// Height of a standard title bar: a left press in it drags the window.
inline constexpr double kTitleBarHeight = 28;

struct CursorSpec {
    std::string name = "arrow";
    ns::Point hotSpot{4, 4};
    ns::Size imageSize{17, 23};
};

} // namespace sim
