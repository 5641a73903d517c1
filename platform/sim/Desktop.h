#pragma once
#include "SimulatorOnly.h"
// The simulated desktop: the world behind every platform call. It holds the
// displays, the Dock and menu bar, the running applications and their
// windows in front-to-back order, the pointer, mouse buttons and modifier
// keys, the permissions, and a trace of every Accessibility and window-list
// request in order.
//
// One desktop is current per process. Tests replace it in their fixture;
// the quillane program builds one from a desktop file. A desktop's adapters
// (DesktopBackends.h) are the backends of every platform family for the
// program made with them (backends()), which ends before the desktop goes.
//
// Coordinates: frames given to and kept by the desktop are global (origin at
// the top-left of the primary display, y downwards). Screen coordinates
// (origin at the bottom-left of the primary display, y upwards) are derived
// with the primary display's height.
//
// Windows that answer late keep their pending change with its due time. The
// change is applied lazily: whenever the desktop is read at or after that
// virtual time. Nothing here needs the run loop.

#include "platform/appkit/Backends.h"
#include "platform/appkit/SystemEvents.h"
#include "platform/appkit/WindowServerBackend.h"
#include "platform/capture/Backend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/URLLoadingBackend.h"
#include "platform/sim/InputEvent.h"
#include "platform/sim/MenuServer.h"
#include "platform/sim/Specs.h"
#include "platform/sim/User.h"

#include <cstdint>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sim {

struct DesktopBackends;

struct Display : DisplaySpec {
    std::uint32_t unitNumber = 0;
};

struct Application : AppSpec {
    bool terminated = false;
    ns::AbsoluteTime launchDate = 0;
};

struct PendingChange {
    ns::AbsoluteTime due = 0;
    std::optional<ns::Point> position;
    std::optional<ns::Size> size;
};

struct Window : WindowSpec {
    WindowNumber number = 0;
    Pid owner = 0;
    // Where full screen and zoom return to.
    std::optional<ns::Rect> frameBeforeFullScreen;
    std::optional<ns::Rect> frameBeforeZoom;
    std::vector<PendingChange> pending; // in due order
    // A window of this program: the program draws its content and hears its
    // input through the window server client.
    bool programWindow = false;
    bool hasShadow = true;
    bool opaque = true;
};

// One line of "print windows".
struct WindowSummary {
    WindowNumber number = 0;
    Pid pid = 0;
    std::string appName;
    std::string title;
    ns::Rect frame;       // global
    int layer = 0;
    bool onScreen = false;
    bool minimized = false;
    bool focused = false; // the key window: focused window of the frontmost application
};

// What a double-click on a title bar does.
enum class TitleBarDoubleClick { None, Zoom, Minimize };

struct ListenerToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const ListenerToken&, const ListenerToken&) = default;
};

class Desktop : public ns::WindowServerBackend, public sc::Backend {
public:
    Desktop();
    ~Desktop() override;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    static Desktop& current();
    // Makes the desktop current (a fresh, empty one when null: no displays,
    // only this program's own process), destroying the one before; no
    // program may run on that one any more.
    static void install(std::unique_ptr<Desktop> desktop);

    // What a program on this desktop is made with (ns::Application).
    ns::Backends backends();

    // ---------------------------------------------------------------- displays
    // The first display added (or one marked main) is the primary; the
    // pointer starts at the centre of the first display.
    DisplayID addDisplay(const DisplaySpec& spec);
    // Windows left on no display move to the primary's visible top-left.
    bool removeDisplay(DisplayID id);
    bool setDisplayFrame(DisplayID id, const ns::Rect& globalFrame);
    const Display* display(DisplayID id) const;
    // Screen order: the primary display first, then the others as added.
    std::vector<const Display*> displays() const;
    const Display* primaryDisplay() const;
    // The display list of the display services can be made to fail.
    void setDisplayListFails(bool fails) { displayListFails_ = fails; }
    bool displayListFails() const { return displayListFails_; }

    void setDock(std::optional<DockSpec> dock);
    const std::optional<DockSpec>& dock() const { return dock_; }
    // The display the Dock is shown on (none without a Dock or displays).
    std::optional<DisplayID> dockDisplay() const;
    // What the Dock takes from its display, global; a hidden Dock its strip.
    std::optional<ns::Rect> dockFrame() const;
    // The Dock's items, first to last, as the Dock process's Accessibility
    // tree lists them (Desktop+Dock.cpp): its application element's one child
    // is the Dock's list, whose children are the items.
    void setDockItems(std::vector<DockItemSpec> items) { dockItems_ = std::move(items); }
    const std::vector<DockItemSpec>& dockItems() const { return dockItems_; }
    // The running application with the Dock's bundle identifier; launched
    // (as "Dock", an accessory application) when none runs.
    std::optional<Pid> dockProcess() const;
    Pid launchDockProcess();
    // An item performs an action ("AXPress", "AXShowExpose", "AXShowMenu"):
    // it is recorded; a press of an application item brings the running
    // application of that bundle to the front with all its windows.
    struct DockItemAction {
        std::size_t item = 0;
        std::string action;
    };
    void performDockItemAction(std::size_t item, std::string_view action);
    const std::vector<DockItemAction>& dockItemActions() const { return dockItemActions_; }

    // Displays have separate spaces: every display shows a menu bar.
    void setSeparateSpaces(bool on) { separateSpaces_ = on; }
    bool separateSpaces() const { return separateSpaces_; }
    // The menu bar shown or hidden (NSMenu's menu-bar visibility).
    void setMenuBarVisible(bool visible) { menuBarVisible_ = visible; }
    bool menuBarVisible() const { return menuBarVisible_; }
    // The main menu's menu-bar height; none: that of the primary display.
    void setMainMenuBarHeight(std::optional<double> height) { mainMenuBarHeight_ = height; }
    double mainMenuBarHeight() const;
    // Height of the bar a display shows now: 0 while the menu bar is hidden,
    // and on secondary displays without separate spaces.
    double menuBarHeight(DisplayID id) const;
    void setOSVersion(std::string version) { osVersion_ = std::move(version); }
    const std::string& osVersion() const { return osVersion_; }

    // Geometry. The flip uses the primary display's height.
    double primaryHeight() const;
    ns::Point screenFromGlobal(ns::Point p) const;
    ns::Point globalFromScreen(ns::Point p) const;
    ns::Rect screenFromGlobal(const ns::Rect& r) const;
    ns::Rect globalFromScreen(const ns::Rect& r) const;
    ns::Rect screenFrame(DisplayID id) const;        // screen coordinates
    ns::Rect visibleFrame(DisplayID id) const;       // screen coordinates
    ns::Rect globalVisibleFrame(DisplayID id) const; // the same, global
    // The display holding a global point (point test, screen order).
    std::optional<DisplayID> displayAt(ns::Point global) const;
    // The display a global rectangle overlaps most (its centre's when none).
    std::optional<DisplayID> displayOfRect(const ns::Rect& global) const;

    // ------------------------------------------------------------ applications
    // Launches it; it owns no windows yet and does not become frontmost.
    Pid addApplication(const AppSpec& spec);
    const Application* application(Pid pid) const; // running ones only
    Application* application(Pid pid);
    std::vector<const Application*> applications() const; // launch order
    std::optional<Pid> findApplication(std::string_view name) const;
    // This program's own process. It is running from the start, as an
    // accessory application named "Quillane".
    Pid ownPid() const { return ownPid_; }
    void setOwnApplication(const AppSpec& spec);

    std::optional<Pid> frontmostPid() const { return frontmost_; }
    // Makes the application frontmost. allWindows brings all of its windows
    // in front of the others (keeping their order); otherwise only its front
    // window comes forward.
    bool activate(Pid pid, bool allWindows = false);
    bool hideApplication(Pid pid);
    bool unhideApplication(Pid pid);
    // Quits: its windows close and it leaves the running applications.
    bool terminateApplication(Pid pid);
    bool setEnhancedUserInterface(Pid pid, bool on);

    // ----------------------------------------------------------------- windows
    // Opens a window behind every window of its layer (so windows added in
    // order end up front to back). 0 when the owner is not running.
    WindowNumber addWindow(Pid owner, const WindowSpec& spec);
    // Applies due pending changes first.
    const Window* window(WindowNumber number) const;
    Window* window(WindowNumber number);
    std::vector<WindowNumber> windowOrder() const;           // front to back
    std::vector<WindowNumber> windowsOf(Pid pid) const;      // front to back
    std::vector<WindowSummary> windowsFrontToBack(bool onScreenOnly = false) const;
    std::optional<WindowNumber> findWindow(std::string_view title) const; // frontmost with that title
    bool isOnScreen(WindowNumber number) const;

    // The window and its application to the front, the window focused.
    bool focusWindow(std::string_view title);
    bool focusWindow(WindowNumber number);
    // To the front of its layer and its application's focused window; the
    // frontmost application does not change.
    bool raiseWindow(WindowNumber number);
    bool closeWindow(WindowNumber number);
    // Changes the frame at once, as the user's hand would; no constraints.
    bool setWindowFrame(WindowNumber number, const ns::Rect& globalFrame);
    bool setWindowTitle(WindowNumber number, std::string title);
    bool setMinimized(WindowNumber number, bool minimized);
    bool setFullScreen(WindowNumber number, bool fullScreen);
    // The zoom button: to the visible frame of its display, and back.
    bool zoomWindow(WindowNumber number);

    // Position and size requests as the owning application answers them:
    // ignored, constrained (minimum and maximum size, size steps, the
    // screen), at once or after the latency. Nothing for unmovable or
    // unresizable windows.
    // delay: the application gets to the request that much later (a slow
    // application whose answer the caller stopped waiting for).
    void requestPosition(WindowNumber number, ns::Point globalTopLeft, double delay = 0);
    void requestSize(WindowNumber number, ns::Size size, double delay = 0);
    // The frame a request would end at, with every constraint applied.
    ns::Rect constrainedFrame(const Window& w, ns::Rect proposed) const;

    std::optional<WindowNumber> focusedWindow(Pid pid) const;
    // The focused window of the frontmost application.
    std::optional<WindowNumber> keyWindow() const;
    // The frontmost on-screen window under a global point (point test),
    // skipping those that ignore the mouse or are fully transparent; below:
    // start behind that window.
    std::optional<WindowNumber> windowAt(ns::Point global, WindowNumber below = 0) const;
    // Applies every pending change that is due now.
    void settle() const;

    // ------------------------------------------------------------------- input
    void moveMouse(ns::Point global);
    void mouseDown(MouseButton button = MouseButton::Left);
    void mouseUp(MouseButton button = MouseButton::Left);
    void holdModifiers(EventFlags flags);
    void releaseModifiers(EventFlags flags);
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // An event a program posts: it goes through the listeners and reaches
    // the desktop like the user's, and moves the pointer with it.
    void postEvent(InputEvent event);
    // Moves the pointer without an event (a cursor warp).
    void warpPointer(ns::Point global);

    ns::Point pointer() const { return pointer_; }  // global
    ns::Point pointerInScreenCoordinates() const { return screenFromGlobal(pointer_); }
    EventFlags modifierFlags() const { return flags_; }
    // Bit n set while button n is down (bit 0 left, 1 right, 2 other).
    std::uint32_t pressedMouseButtons() const { return buttons_; }
    bool isButtonDown(MouseButton button) const;
    double secondsSinceLastInput() const;
    void setDoubleClickInterval(double seconds) { doubleClickInterval_ = seconds; }
    double doubleClickInterval() const { return doubleClickInterval_; }
    // The window a title-bar drag is moving now.
    std::optional<WindowNumber> draggedWindow() const;
    // The window a press on its edge or corner is resizing now.
    std::optional<WindowNumber> resizedWindow() const;
    // The second press of a double-click on a title bar zooms or minimizes
    // the window, or does nothing (the default: scripts and tests ask for
    // it, as a user sets it in the system's settings).
    void setTitleBarDoubleClick(TitleBarDoubleClick action) { titleBarDoubleClick_ = action; }
    TitleBarDoubleClick titleBarDoubleClick() const { return titleBarDoubleClick_; }

    // The pointer over a resizable window's edge or corner shows a resize
    // cursor, and the arrow again once it leaves; a cursor set here stays
    // until the pointer next crosses an edge.
    void setCursor(CursorSpec cursor) {
        cursor_ = std::move(cursor);
        edgeCursorShown_ = false;
    }
    const CursorSpec& cursor() const { return cursor_; }
    // The pointer size of the system's Accessibility settings: the cursors
    // shown over window edges are drawn this many times their size (1 or 2).
    void setCursorScale(double scale) { cursorScale_ = scale > 0 ? scale : 1; }
    double cursorScale() const { return cursorScale_; }

    // The input chain: every event passes the hot-key filters, then the
    // listeners and filters in order (the platform's event taps are
    // filters), then reaches the desktop itself.
    using InputListener = std::function<void(const InputEvent&)>;
    // May change the event; returns false to swallow it: later listeners
    // and the desktop itself do not see it.
    using InputFilter = std::function<bool(InputEvent&)>;
    // Listen-only, after the listeners already there.
    ListenerToken addInputListener(InputListener listener);
    // At the head (before every listener there) or at the tail.
    ListenerToken addInputFilter(InputFilter filter, bool atHead);
    void removeInputListener(ListenerToken token);
    // Before every listener and filter, in the order added.
    void addHotKeyFilter(InputFilter filter);
    // The system stops every event tap from watching the user's input
    // (secure input): the filters get the pseudo-event
    // kCGEventTapDisabledByUserInput, which nothing else sees.
    void disableEventTapsByUserInput();

    // A turn of the scroll wheel at the pointer (lines; positive y scrolls
    // up, towards the top of the content).
    void scrollWheel(double deltaX, double deltaY);

    // --------------------------------------------------------- program windows
    // The window server backend of this program's own windows
    // (Desktop+ProgramWindows.cpp).
    bool isProgramWindow(WindowNumber number) const;
    // What the window's close button does: an application's window closes;
    // the program is asked to close its own, which it may refuse.
    void pressCloseButton(WindowNumber number);
    ns::ServerPid programPid() const override { return ownPid_; }
    double primaryDisplayHeight() const override { return primaryHeight(); }
    double titleBarHeight() const override;
    ns::ServerWindowNumber createWindow(const ns::ServerWindowAttributes& attributes) override;
    void destroyWindow(ns::ServerWindowNumber window) override;
    bool windowExists(ns::ServerWindowNumber window) const override;
    void orderWindow(ns::ServerWindowNumber window, ns::WindowOrderingMode mode, ns::ServerWindowNumber relativeTo) override;
    bool isWindowOrderedIn(ns::ServerWindowNumber window) const override;
    bool isWindowOnScreen(ns::ServerWindowNumber window) const override { return isOnScreen(window); }
    void setWindowLevel(ns::ServerWindowNumber window, int level) override;
    void setProgramWindowFrame(ns::ServerWindowNumber window, const ns::Rect& globalFrame) override;
    // Moves a titled program window on screen down below its display's menu
    // bar; whether it moved.
    bool keepTitleBarBelowMenuBar(Window& window) const;
    ns::Rect windowFrame(ns::ServerWindowNumber window) const override;
    void setWindowAlpha(ns::ServerWindowNumber window, double alpha) override;
    void setWindowIgnoresMouse(ns::ServerWindowNumber window, bool ignores) override;
    void setProgramWindowTitle(ns::ServerWindowNumber window, const std::string& title) override;
    void setWindowHasShadow(ns::ServerWindowNumber window, bool hasShadow) override;
    void setWindowOpaque(ns::ServerWindowNumber window, bool opaque) override;
    void setWindowAccessible(ns::ServerWindowNumber window, bool accessible) override;
    void setWindowParent(ns::ServerWindowNumber child, ns::ServerWindowNumber parent) override;
    void setWindowMinimized(ns::ServerWindowNumber window, bool minimized) override;
    bool isWindowMinimized(ns::ServerWindowNumber window) const override;
    std::vector<ns::ServerWindowNumber> orderedWindowNumbers() const override { return {order_.begin(), order_.end()}; }
    std::uint64_t orderGeneration() const override { return orderGeneration_; }
    std::optional<ns::ServerWindowNumber> topWindowAt(ns::Point global) const override { return windowAt(global); }
    std::optional<ns::ServerWindowNumber> topTrackingWindowAt(ns::Point global) const override;
    std::optional<ns::ServerPid> windowOwner(ns::ServerWindowNumber window) const override;
    void setFocusedProgramWindow(ns::ServerWindowNumber window) override;
    std::optional<ns::ServerWindowNumber> focusedProgramWindow() const override;
    bool programIsActive() const override { return frontmost_ == ownPid_; }
    ns::Point pointerLocation() const override { return pointer_; }
    std::uint32_t mouseButtonsDown() const override { return buttons_; }
    void setSystemCursor(const std::string& name, ns::Point hotSpot, ns::Size imageSize) override;
    void setProgramGrabsKeyboard(bool grabs) override { programGrabsKeyboard_ = grabs; }
    bool programGrabsKeyboard() const override { return programGrabsKeyboard_; }

    // ------------------------------------------------------------- permissions
    // This program's Accessibility and Screen Recording permissions are its
    // entries in the privacy database (below).
    void setAccessibilityTrusted(bool trusted);
    bool accessibilityTrusted() const;
    // The legacy "access for assistive devices" switch.
    void setAccessibilityAPIEnabled(bool on) { axAPIEnabled_ = on; }
    bool accessibilityAPIEnabled() const { return axAPIEnabled_; }
    void noteAccessibilityPrompt() { ++axPrompts_; }
    int accessibilityPromptCount() const { return axPrompts_; }
    void setScreenRecordingGranted(bool granted);
    bool screenRecordingGranted() const;
    void noteScreenRecordingRequest() { ++screenRecordingRequests_; }
    int screenRecordingRequestCount() const { return screenRecordingRequests_; }

    // ----------------------------------------------------------------- capture
    // What the capture framework sees: every window, and one window's
    // picture as the desktop draws it.
    bool captureAllowed() const override { return screenRecordingGranted(); }
    std::vector<sc::BackendWindow> shareableWindows() const override;
    bool shareableWindowExists(sc::WindowID window) const override;
    std::unique_ptr<ns::CairoContext> captureWindowImage(sc::WindowID window, int width, int height) const override;

    // -------------------------------------------------------- privacy database
    // The services each bundle identifier is granted, as the system's
    // privacy settings keep them.
    static constexpr std::string_view kServiceAccessibility = "Accessibility";
    static constexpr std::string_view kServiceScreenCapture = "ScreenCapture";
    // Stands for every service in a reset.
    static constexpr std::string_view kServiceAll = "All";
    void setPrivacyGranted(std::string_view bundleIdentifier, std::string_view service, bool granted);
    bool privacyGranted(std::string_view bundleIdentifier, std::string_view service) const;
    std::vector<std::string> privacyGrants(std::string_view bundleIdentifier) const; // sorted
    // Forgets the grants of one service (or of all) for one bundle, or for
    // every bundle without one. False for a service the system does not know
    // (nothing is forgotten then). Every reset asked for is counted.
    bool resetPrivacy(std::string_view service, const std::optional<std::string>& bundleIdentifier);
    int privacyResetCount() const { return privacyResets_; }

    // This program's bundle: its identifier is that of its own application;
    // these are the version texts of its information list
    // ("CFBundleShortVersionString" and "CFBundleVersion").
    void setBundleVersion(std::string shortVersion, std::string buildVersion);
    const std::string& bundleShortVersion() const { return bundleShortVersion_; }
    const std::string& bundleBuildVersion() const { return bundleBuildVersion_; }

    // ---------------------------------------------------------- system programs
    // Runs one of the system's command-line programs as its own process
    // would: the program by its path, the arguments each as given (no shell
    // reads them). Answers the exit status: 127 for a program the system
    // does not have, 64 for arguments the program does not accept. Known
    // programs: /usr/bin/tccutil ("reset" SERVICE [BUNDLE-ID]).
    int runProgram(const std::string& path, const std::vector<std::string>& arguments);
    // Every program run so far: its path followed by its arguments.
    const std::vector<std::vector<std::string>>& programsRun() const { return programsRun_; }

    // Web addresses handed to the default browser, in order.
    void noteURLOpened(std::string url) { openedURLs_.push_back(std::move(url)); }
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    // Files and bundles opened through the workspace, in order. The system's
    // own bundles under /System are always there; any other path must exist.
    bool openFile(const std::string& path);
    const std::vector<std::string>& openedFiles() const { return openedFiles_; }
    // The application of that name comes forward, launched first when it is
    // not running.
    bool launchApplicationNamed(const std::string& name);
    // The general pasteboard: text by type.
    std::map<std::string, std::string, std::less<>>& pasteboard() { return pasteboard_; }
    const std::map<std::string, std::string, std::less<>>& pasteboard() const { return pasteboard_; }
    // The session's login items. An item on a volume that is not mounted
    // does not resolve to its path.
    struct LoginItem {
        std::uint64_t id = 0;
        std::string path;
        bool mounted = true;
    };
    bool loginItemsAvailable() const { return loginItemsAvailable_; }
    void setLoginItemsAvailable(bool on) { loginItemsAvailable_ = on; }
    const std::vector<LoginItem>& loginItems() const { return loginItems_; }
    bool appendLoginItem(const std::string& path, bool mounted = true) {
        if (!loginItemsAvailable_) return false;
        loginItems_.push_back({++lastLoginItemID_, path, mounted});
        return true;
    }
    bool removeLoginItem(std::uint64_t id) {
        return std::erase_if(loginItems_, [id](const LoginItem& i) { return i.id == id; }) > 0;
    }
    // Applications on the disk that do not run: like the running ones and
    // the program's own bundle, they answer bundle look-ups by path and by
    // bundle identifier.
    using InstalledApplication = InstalledAppSpec;
    void installApplication(InstalledApplication app);
    const std::vector<InstalledApplication>& installedApplications() const { return installed_; }
    // The application bundle at a path (a trailing "/" aside): a running
    // application's first, then an installed one's, then the program's own.
    std::optional<InstalledApplication> bundleAtPath(std::string_view path) const;
    // The path of the application with that bundle identifier, looked up in
    // the same order.
    std::optional<std::string> applicationPathForBundleIdentifier(std::string_view identifier) const;
    // Where the program's bundle lies on this desktop.
    const std::string& programBundlePath() const { return programBundlePath_; }
    void setProgramBundlePath(std::string path) { programBundlePath_ = std::move(path); }
    // The system's light or dark appearance.
    const std::string& appearanceName() const { return appearanceName_; }
    void setAppearanceName(std::string name) { appearanceName_ = std::move(name); }
    // How often a program asked for the system's rating prompt.
    void noteReviewRequested() { ++reviewRequests_; }
    int reviewRequests() const { return reviewRequests_; }
    // Nobody hears this desktop: each beep is logged and counted for whoever
    // checks that a rejected entry beeped.
    void noteBeep();
    // Where this desktop tells the program running on it of launches, wakes,
    // screen changes and the like; null while no program runs.
    void setSystemEventClient(ns::SystemEventClient* client) { systemEvents_ = client; }
    ns::SystemEventClient* systemEvents() const { return systemEvents_; }
    std::size_t beepCount() const { return beeps_; }

    // ----------------------------------------------------------------- network
    // What the desktop's web servers answer (Desktop+Network.cpp). A request
    // for a served address gets its status and body after its delay; one for
    // another path of a served host gets 404 "Not Found"; one for a host
    // nothing is served from fails with kURLErrorCannotFindHost, and every
    // request fails with kURLErrorNotConnectedToInternet while offline.
    struct ServedDocument {
        ns::Data body;
        int status = 200;
        std::string mimeType = "text/html";
        // Seconds the server takes to answer, on the virtual clock.
        double delay = 0;
        // The connection fails after the delay instead of answering.
        bool fails = false;
    };
    void serveURL(const std::string& url, ServedDocument document);
    void stopServingURL(const std::string& url);
    void setNetworkOnline(bool online) { networkOnline_ = online; }
    bool networkOnline() const { return networkOnline_; }
    // Every address requested, in order.
    const std::vector<std::string>& requestedURLs() const { return requestedURLs_; }
    // Loads the network has not finished yet.
    std::size_t pendingLoadCount() const { return loads_.size(); }
    // The backend's side: a load answers its client on the main run loop.
    ns::URLLoadID startLoading(const ns::URLRequest& request, std::shared_ptr<ns::URLLoadingClient> client);
    void cancelLoading(ns::URLLoadID load);

    // ------------------------------------------------------------ sleep, wake
    // The system wakes from sleep: the workspace posts its did-wake
    // notification.
    void wakeFromSleep();
    int wakeCount() const { return wakes_; }

    // ------------------------------------------------- accessibility messaging
    static constexpr double kDefaultMessagingTimeout = 6;
    // The time-out set on the system-wide element; 0: the system's default.
    void setSystemMessagingTimeout(double seconds) { systemTimeout_ = seconds; }
    double systemMessagingTimeout() const { return systemTimeout_; }
    // One Accessibility request to an application: waits its answer delay on
    // the virtual clock, at most the time-out; false when it did not answer.
    bool answerRequest(Pid pid, double timeout);

    // ------------------------------------------------- status items and menus
    MenuServer& menuServer() { return *menuServer_; }
    // The person at this desktop, who answers alerts, panels and menus.
    User& user() { return *user_; }
    const User& user() const { return *user_; }
    const MenuServer& menuServer() const { return *menuServer_; }

    // ------------------------------------------------------------------- trace
    void addTrace(std::string entry);
    const std::vector<std::string>& trace() const { return trace_; }
    // Only the entries that begin with the prefix ("AX set", "CG").
    std::vector<std::string> trace(std::string_view prefix) const;
    std::string traceText() const; // one entry a line
    void clearTrace() { trace_.clear(); }
    // The most entries the trace keeps.
    static constexpr std::size_t kTraceLimit = 200000;

private:
    ns::Point confinedToDisplays(ns::Point global) const;
    struct Listener {
        std::uint64_t id = 0;
        InputListener listener;
        InputFilter filter;
        std::shared_ptr<bool> alive;
    };
    struct TitleBarDrag {
        WindowNumber window = 0;
        ns::Point grabOffset; // pointer minus window origin
    };
    struct EdgeResize {
        WindowNumber window = 0;
        unsigned edges = 0; // kEdge... bits
        ns::Rect startFrame;
        ns::Point startPointer;
    };
    struct ButtonPress {
        WindowNumber window = 0;
        int part = 0; // the title-bar button pressed (a WindowPart)
    };

    void deliver(InputEvent event);
    void serverHandle(const InputEvent& event);
    // Hands the event to the program when it is meant for one of its
    // windows (or to its global monitors otherwise); true when the
    // desktop's own handling must not see it.
    bool routeToProgram(const InputEvent& event);
    void deliverToProgram(WindowNumber window, const InputEvent& event) const;
    void noteProgramFrameChange(WindowNumber window) const;
    // Tells the program whether it is the active application now.
    void noteProgramActivation() const;
    InputEvent makeEvent(EventType type) const;
    void bringToFront(WindowNumber number);
    void refocus(Pid pid);
    void applyPending(Window& w) const;
    void applyFrame(Window& w, ns::Rect frame) const;
    bool isOnScreen(const Window& w) const;
    std::vector<WindowNumber> windowNumbersInOrder() const; // oldest first
    ns::Rect fitToScreen(const Window& w, ns::Rect frame) const;

    std::unique_ptr<MenuServer> menuServer_ = std::make_unique<MenuServer>(*this);
    std::unique_ptr<User> user_ = std::make_unique<User>();
    std::vector<Display> displays_;
    std::optional<DockSpec> dock_;
    std::vector<DockItemSpec> dockItems_;
    std::vector<DockItemAction> dockItemActions_;
    bool separateSpaces_ = true;
    bool menuBarVisible_ = true;
    std::optional<double> mainMenuBarHeight_;
    std::string osVersion_ = "14.0";
    bool displayListFails_ = false;

    std::vector<Application> apps_;
    Pid ownPid_ = 0;
    Pid nextPid_ = 400;
    std::optional<Pid> frontmost_;
    std::map<Pid, WindowNumber> focused_; // each application's focused window

    // Hashed: every look-up by number (the scene, the window list, a
    // layer's place in the order) stays constant as windows are added.
    // Walks that must be repeatable go by the numbers, in order.
    mutable std::unordered_map<WindowNumber, Window> windows_;
    // The windows with requests still to apply, so that settling the
    // desktop does not visit every window.
    mutable std::set<WindowNumber> unsettled_;
    std::deque<WindowNumber> order_; // front to back
    std::uint64_t orderGeneration_ = 0; // moves on with every change of order_
    WindowNumber nextWindow_ = 100;

    ns::Point pointer_;
    EventFlags flags_ = 0;
    std::uint32_t buttons_ = 0;
    ns::AbsoluteTime lastInput_ = 0;
    double doubleClickInterval_ = 0.5;
    ns::AbsoluteTime lastDownTime_ = -1e9;
    ns::Point lastDownPoint_;
    int lastDownButton_ = -1;
    std::int64_t clickCount_ = 0;
    std::optional<TitleBarDrag> drag_;
    std::optional<EdgeResize> resize_;
    TitleBarDoubleClick titleBarDoubleClick_ = TitleBarDoubleClick::None;
    bool edgeCursorShown_ = false;
    void followPointerWithCursor();
    void resizeFromEdges(const EdgeResize& r);
    std::optional<ButtonPress> press_;
    CursorSpec cursor_;
    double cursorScale_ = 1;
    std::vector<Listener> listeners_;
    std::vector<InputFilter> hotKeyFilters_;
    std::int64_t eventsDelivered_ = 0;
    std::uint64_t nextListener_ = 1;
    WindowNumber programGrab_ = 0; // the program window a press began in
    bool programGrabsKeyboard_ = false;

    std::string ownBundleKey() const;
    bool axAPIEnabled_ = true;
    int axPrompts_ = 0;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> privacy_;
    int privacyResets_ = 0;
    std::string bundleShortVersion_ = "1.0";
    std::string bundleBuildVersion_ = "1";
    std::vector<std::vector<std::string>> programsRun_;
    std::vector<std::string> openedURLs_;
    std::map<std::string, ServedDocument> served_;
    std::map<ns::URLLoadID, std::shared_ptr<ns::URLLoadingClient>> loads_;
    ns::URLLoadID nextLoad_ = 1;
    bool networkOnline_ = true;
    std::vector<std::string> requestedURLs_;
    // Answers still on their way reach only the desktop that sent them.
    std::shared_ptr<Desktop*> networkLifetime_ = std::make_shared<Desktop*>(this);
    std::vector<std::string> openedFiles_;
    std::map<std::string, std::string, std::less<>> pasteboard_;
    int reviewRequests_ = 0;
    std::size_t beeps_ = 0;
    ns::SystemEventClient* systemEvents_ = nullptr;
    std::string appearanceName_ = "NSAppearanceNameAqua";
    bool loginItemsAvailable_ = true;
    std::vector<LoginItem> loginItems_;
    std::uint64_t lastLoginItemID_ = 0;
    std::string programBundlePath_ = "/Applications/Quillane.app";
    std::vector<InstalledApplication> installed_;
    int wakes_ = 0;
    int screenRecordingRequests_ = 0;
    double systemTimeout_ = 0;

    std::vector<std::string> trace_;

    std::unique_ptr<DesktopBackends> backends_;
};

} // namespace sim
