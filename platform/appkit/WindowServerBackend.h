#pragma once
// The window server as this program's own windows see it. A program window
// is a window of the desktop like any other: it has a number, a level and a
// place in the order, the window list and Accessibility list it under the
// program's process, and the server hit-tests it with everything else. The
// server hands the program the input meant for its windows, asks it to draw
// a window's content when a picture of the desktop is taken, and tells it
// when the user moved a window or pressed its close button.
//
// Frames here are global: origin at the top-left of the primary display,
// y downwards. The framework converts to and from screen coordinates.

#include "platform/appkit/GraphicsContext.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ns {

using ServerWindowNumber = std::uint32_t; // never 0 for a window that exists
using ServerPid = int;

// How a window is placed by an ordering request.
enum class WindowOrderingMode { Above = 1, Below = -1, Out = 0 };

struct ServerWindowAttributes {
    std::string title;
    Rect frame;            // global
    int level = 0;         // the window-list layer
    double alpha = 1;
    bool ignoresMouse = false;
    bool hasTitleBar = false;
    bool closeButton = false;
    bool minimizeButton = false;
    bool zoomButton = false;
    bool movable = true;   // a titled window is dragged by its title bar
    bool hasShadow = true;
    bool opaque = true;
    bool accessible = true; // listed among the program's Accessibility windows
    std::string subrole = "AXStandardWindow";
};

// Input as the server hands it to the program.
enum class ServerEventType {
    LeftMouseDown, LeftMouseUp, RightMouseDown, RightMouseUp, OtherMouseDown, OtherMouseUp,
    MouseMoved, LeftMouseDragged, RightMouseDragged, OtherMouseDragged,
    ScrollWheel, KeyDown, KeyUp, FlagsChanged,
};

struct ServerEvent {
    ServerEventType type = ServerEventType::MouseMoved;
    Point location;               // global
    std::uint64_t modifierFlags = 0;
    std::int64_t clickCount = 0;
    int buttonNumber = 0;
    int keyCode = -1;
    std::string characters;       // key events: what the key types with the modifiers held
    std::string charactersIgnoringModifiers;
    double scrollDeltaX = 0;
    double scrollDeltaY = 0;
    double timestamp = 0;
};

// The program's side, told by the server. One client serves every window
// of the program.
class WindowServerClient {
public:
    virtual ~WindowServerClient() = default;
    // An event for the program: `window` is the program window it is meant
    // for (the one under the pointer, the one the press began in, the key
    // window for keys), or 0 for input that goes to another application —
    // except keys while the program is active or holds the keyboard, which
    // are the program's with or without a key window.
    virtual void serverDeliverEvent(ServerWindowNumber window, const ServerEvent& event) = 0;
    // Draws the window's content into a device space whose origin is the
    // window frame's top-left corner, y downwards, over the whole frame.
    virtual void serverDrawWindow(ServerWindowNumber window, GraphicsContext& context) = 0;
    // The user pressed the window's close button.
    virtual void serverCloseRequested(ServerWindowNumber window) = 0;
    // The server moved or resized the window (a title-bar drag, a request).
    virtual void serverFrameChanged(ServerWindowNumber window) = 0;
    // The program became, or stopped being, the active application.
    virtual void serverActivationChanged(bool active) = 0;
};

class WindowServerBackend {
public:
    virtual ~WindowServerBackend() = default;

    virtual ServerPid programPid() const = 0;
    // Height of the primary display, which flips global and screen
    // coordinates; 0 without displays.
    virtual double primaryDisplayHeight() const = 0;
    virtual double titleBarHeight() const = 0;

    // A new window, ordered out.
    virtual ServerWindowNumber createWindow(const ServerWindowAttributes& attributes) = 0;
    virtual void destroyWindow(ServerWindowNumber window) = 0;
    virtual bool windowExists(ServerWindowNumber window) const = 0;
    // Moves on whenever a window is opened, closed or reordered, so that a
    // client may keep what it learnt of the order until then.
    virtual std::uint64_t orderGeneration() const = 0;
    // Above or below another window (0: in front of or behind every window
    // of its level), or out of the screen.
    virtual void orderWindow(ServerWindowNumber window, WindowOrderingMode mode, ServerWindowNumber relativeTo) = 0;
    virtual bool isWindowOrderedIn(ServerWindowNumber window) const = 0;
    // Ordered in, not minimised, and its application not hidden.
    virtual bool isWindowOnScreen(ServerWindowNumber window) const = 0;
    virtual void setWindowLevel(ServerWindowNumber window, int level) = 0;
    virtual void setProgramWindowFrame(ServerWindowNumber window, const Rect& globalFrame) = 0;
    virtual Rect windowFrame(ServerWindowNumber window) const = 0;
    virtual void setWindowAlpha(ServerWindowNumber window, double alpha) = 0;
    virtual void setWindowIgnoresMouse(ServerWindowNumber window, bool ignores) = 0;
    virtual void setProgramWindowTitle(ServerWindowNumber window, const std::string& title) = 0;
    virtual void setWindowHasShadow(ServerWindowNumber window, bool hasShadow) = 0;
    virtual void setWindowOpaque(ServerWindowNumber window, bool opaque) = 0;
    virtual void setWindowAccessible(ServerWindowNumber window, bool accessible) = 0;
    // A child window stays just in front of its parent whenever the server
    // brings the parent forward (as it does on activation); 0: no parent.
    virtual void setWindowParent(ServerWindowNumber child, ServerWindowNumber parent) = 0;
    virtual void setWindowMinimized(ServerWindowNumber window, bool minimized) = 0;
    virtual bool isWindowMinimized(ServerWindowNumber window) const = 0;

    // Every window of the desktop, front to back (the program's and the
    // others').
    virtual std::vector<ServerWindowNumber> orderedWindowNumbers() const = 0;
    // The frontmost on-screen window under a global point that takes the
    // mouse, whoever owns it.
    virtual std::optional<ServerWindowNumber> topWindowAt(Point global) const = 0;
    // The same for the pointer's tracking: a fully transparent window lets
    // clicks through but still has the pointer over it.
    virtual std::optional<ServerWindowNumber> topTrackingWindowAt(Point global) const = 0;
    virtual std::optional<ServerPid> windowOwner(ServerWindowNumber window) const = 0;

    // The program's focused window: the key window while the program is
    // the active application.
    virtual void setFocusedProgramWindow(ServerWindowNumber window) = 0;
    virtual std::optional<ServerWindowNumber> focusedProgramWindow() const = 0;
    virtual bool programIsActive() const = 0;

    // Global pointer and the pressed mouse buttons.
    virtual Point pointerLocation() const = 0;
    virtual std::uint32_t mouseButtonsDown() const = 0;

    // While the program holds the keyboard (a menu it tracks), every key
    // goes to it, active or not.
    virtual void setProgramGrabsKeyboard(bool grabs) = 0;
    virtual bool programGrabsKeyboard() const = 0;

    // The system cursor shown now.
    virtual void setSystemCursor(const std::string& name, Point hotSpot, Size imageSize) = 0;
};

// The backend in force: the running program's. A call while no program
// runs stops the process.
WindowServerBackend& windowServerBackend();
void installWindowServerBackend(WindowServerBackend* backend);
// Counts installations, so that windows that outlive the program that made
// them know their numbers are gone and leave the next program's server alone.
std::uint64_t windowServerGeneration();

// The program's client; the framework installs it when its first window
// is made.
WindowServerClient* windowServerClient();
void setWindowServerClient(WindowServerClient* client);

} // namespace ns
