#pragma once
// The window handler: the one object that moves other applications' windows.
// It is made on first use and lives until the process ends. Its operations
// are spread over several files by concern:
//   KDMacWinHandler.cpp              the shared instance, shared state
//   KDMacWinHandler+Settings.cpp     creation, the settings reader, the observers, menu-bar height
//   KDMacWinHandler+Access.cpp       focused window, element lookups, raise, close, Dock side
//   KDMacWinHandler+WindowList.cpp   window numbers from elements, window-list bounds, taskbar strip
//   KDMacWinHandler+Geometry.cpp     screens read from the platform, usable frames, lookups
//   KDMacWinHandler+Placement.cpp    setting position and size through Accessibility
//   KDMacWinHandler+Actions.cpp      the action engine: window and screen choice, frames, read-back
//   KDMacWinHandler+Records.cpp      the list of snapped-window records
//   KDMacWinHandler+Grab.cpp         the grab of the window a drag moves
//   KDMacWinHandler+Drag.cpp         drag and modifier-move steps, the drop, double-clicks
//   KDMacWinHandler+Explicit.cpp     placing a window on an explicit rectangle
//   KDMacWinHandler+CustomMove.cpp   the dictionary-driven move and resize
//   KDMacWinHandler+Layouts.cpp      saving and restoring window layouts
//   KDMacWinHandler+OverviewMenu.cpp the overview menu and the menus' window actions
//   KDMacWinHandler+Further.cpp      Dock items, side by side, what is under the pointer
//
// Everything runs on the main thread. Points are in global coordinates (y
// down) unless a parameter says screen coordinates (y up).

#include "engine/APIWindow.h"
#include "engine/AppSnapValues.h"
#include "engine/KDSettings.h"
#include "engine/QLNHighlightPosition.h"
#include "engine/QLNWindowLayoutDescription.h"
#include "engine/QLNWindowActionID.h"
#include "engine/ScreenGeometry.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/ColorObject.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/quartz/WindowList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class DBOverlayWindowBkgrnd;
class KDHandlerHost;
class QLNApp;
namespace engine {
class LayoutCandidates;
}

class KDMacWinHandler : public ns::MenuDelegate {
public:
    // Made on first use (a drag, a modifier move, a shortcut, the status
    // menu, the permission window, the floating copies or quitting), never
    // at launch, and kept for the life of the program.
    static KDMacWinHandler& sharedInstance();
    // Ends the program's handler, with the overview menu's state and the
    // Stage Manager answers it cached; the next use makes a fresh one. The
    // program ends it first when it ends: its observers and timers go while
    // the controllers they reach still exist.
    static void endSharedInstance();
    // The application the handler asks for Snap Areas, menus and windows of
    // its own; null while there is none.
    static KDHandlerHost* host();
    static void setHost(KDHandlerHost* host);

    // The set-up: measures the menu bar, reads the settings, starts the
    // clean-up of the window records and observes the settings, the menu
    // bar's hiding and wake.
    KDMacWinHandler();
    // Only the three observers and the clean-up timer go.
    ~KDMacWinHandler() override;
    KDMacWinHandler(const KDMacWinHandler&) = delete;
    KDMacWinHandler& operator=(const KDMacWinHandler&) = delete;

    // ---- Set-up and settings (+Settings) ---------------------------------
    static constexpr double kRemoveClosedWindowsInterval = 600;
    static constexpr int kLegacyMenubarHeight = 22;

    // The handler's copy of the user's settings, as the settings reader last
    // copied them from the user defaults.
    KDSettings settings;
    // The settings reader: runs at once on the calling thread; called at
    // creation and by every change of the user defaults.
    void userDefaultsChanged();
    // The menu bar's hiding changed (a distributed notification).
    void testtest(const ns::Notification& notification);
    // The system woke: whatever drag was going on is over.
    void workspaceDidWake(const ns::Notification& notification);
    // Window action 5461: pins the focused window as a floating copy (macOS
    // 12.3 and later; nothing before).
    void floatOnTop(const void* sender);
    // Pins or unpins that window as the same action does for the focused one
    // (a window dropped on a Snap Area with the action).
    void floatWindowOnTop(const std::optional<ax::Element>& window);
    // Whether this system has floating copies at all.
    static bool floatingCopiesAvailable();
    // Each display has its own menu bar (macOS 10.9 and later).
    bool multipleMenubarsOnMavericks();
    // Whether window names are readable in the window list, which they are
    // only with the Screen Recording permission.
    bool hasScreenRecordingPermissions();
    // Window pictures and the status item's own click handling: the engine
    // keeps no pictures, so these have no effect or no picture.
    void cleanWindowImageCache(const void* sender);
    void clickStatusItem_clickType(const void* sender, int clickType);
    std::optional<ns::Data> thumbnailForWindow(const std::optional<ax::Element>& window);
    std::optional<ns::Data> thumbnailForWindowNumber(std::int64_t windowNumber);

    // Bundle identifiers whose window titles are compared by prefix.
    std::vector<std::string> chromeLikeApps;
    // Window titles are readable; decided once, at creation.
    bool canRecordScreen = false;
    // The main menu's bar height measured at creation, and the height in
    // force: that one, or 0 while the system hides the menu bar.
    int systemMenubarHeight = kLegacyMenubarHeight;
    int menubarHeight = kLegacyMenubarHeight;

    // The drag preview. Null colours: the stored archive did not decode.
    std::optional<ns::ColorObject> backgroundColorP;
    std::optional<ns::ColorObject> borderColorP;
    double animationDuration = 0;  // seconds, previewAnimationDuration
    double borderWidthP = 0;       // points, previewBorderWidth
    bool animatePreviewWindow = false; // previewAnimated
    bool cornerSnapTopLeft = false;
    bool cornerSnapTopRight = false;
    bool cornerSnapBottomLeft = false;
    bool cornerSnapBottomRight = false;
    // The preview being shown, the Stage Manager strip indicator, and the
    // previews kept per display (only in the high-performance mode).
    std::shared_ptr<DBOverlayWindowBkgrnd> highlightWindow;
    std::shared_ptr<DBOverlayWindowBkgrnd> stageManagerIndicatorWindow;
    // Keyed by the text form of the screen frame (stringFromRect).
    std::map<std::string, std::shared_ptr<DBOverlayWindowBkgrnd>> previousHighlightWindows;

    // The repeating clean-up of the window records.
    std::shared_ptr<ns::Timer> removeTimer;
    // The drag decision's delay; the other timer is never started.
    std::shared_ptr<ns::Timer> delayTimer;
    std::shared_ptr<ns::Timer> dragPointTimer;

    // The drag and modifier-move state that a wake resets.
    bool relativeMovingActive = false;
    bool firstRelativeMove = true;
    bool firstRelativeResize = true;
    ns::AbsoluteTime lastQuitTime = 0;
    std::optional<ax::Element> theResizingWindow;
    std::optional<ax::Element> theStageFocusedWindow;
    bool didFindResizeCursor = false;

    // Set at creation; nothing reads them.
    bool watching = false;
    bool _dragPointStuffAvailable = false;
    double dockStatusCheckTime = 0;
    ns::Dictionary dockStatusLabels;
    ns::Dictionary dockStatusLabelsByURL;

    // The frontmost application's settings record (a new record's values
    // while nothing follows the frontmost application) and its identifier.
    std::shared_ptr<QLNApp> currentApp();
    AppSnapValues currentAppSnapValues();
    std::optional<std::string> frontmostAppIdentifier();
    bool checkUbar();

    // ---- Accessibility access and lookup (+Access) ----------------------
    ax::Element systemWide;
    bool dockOnLeftAnswer = false;
    ns::AbsoluteTime dockCheckTime = 0;
    bool movingWindowRaised = false;

    std::optional<ax::Element> getCurrentlyFocusedWindow();
    std::optional<ax::Element> getCurrentlyFocusedWindowForApp(const std::optional<ax::Element>& app);
    std::optional<ax::Element> getAXWindowWithWindowID(std::int64_t windowNumber);
    std::optional<ax::Element> getAXWindowWithWindowID_ownerPID(std::int64_t windowNumber, ax::Pid ownerPID);
    void bringAXUIElementToFront(const std::optional<ax::Element>& window);
    void bringToFrontWindowUnderCursor();
    bool isDockOnLeft();
    void closeWindow(const std::optional<ax::Element>& window);
    void minimizeWindow(const std::optional<ax::Element>& window);
    std::vector<ax::Element> getAllVisibleWindows();
    // The same windows each once, in the order of their first place there:
    // every application with a window on screen is asked once.
    std::vector<ax::Element> getAllVisibleWindowsOnce();
    bool isAPIActivated();
    bool getMinimizeOnDoubleclick();
    // Focus, full screen, stacking and hiding.
    std::int64_t getCurrentlyFocusedWindowNumber();
    std::optional<ax::Element> getCurrentlyFocusedUIElementForApp(const std::optional<ax::Element>& app);
    void showMenuForSelectedElement();
    void makeFullScreen();
    bool isFullscreen();
    bool isCurrentlyFocusedWindowOnFullScreenSpace();
    std::optional<ax::Element> getAXWindowForWindow(const cg::WindowInfo& entry);
    std::vector<cg::WindowInfo> normalWindowsSorted();
    void activateSecondWindowInStack();
    void hideWindowWithID(std::int64_t windowNumber);
    bool unhideWindowWithID(std::int64_t windowNumber);
    void closeWindowWithID(std::int64_t windowNumber);
    void activateWindowWithTitle_belongsToApp(const std::string& title, const std::string& app);
    void activateWindowWithNumber(std::int64_t windowNumber);
    void activatePreviousWindow();
    std::optional<std::string> getAttributeNameAtMousePosition();
    void zoomWindowUnderCursor();
    void hideAllApplications();
    void enableAccessibility();
    void moveWindowToCurrentSpace(std::int64_t windowNumber);
    void sendToBack(std::int64_t windowNumber);
    void activatePreviousApp(bool flag);
    void activateWindowWithNumber_raise_appID_completionBlock(std::int64_t windowNumber, bool raise,
                                                              ax::Pid appID, std::function<void()> completion);
    bool isScreenFullScreen(const ns::Screen& screen);
    bool isWindowOnFullScreenSpaceWithRef_orWindowNumber(const std::optional<ax::Element>& window,
                                                          std::int64_t windowNumber);

    // ---- Window list queries (+WindowList) ------------------------------
    bool taskbarStripActive = false;
    double taskbarStripHeight = 0;

    std::int64_t getWindowNumberForAXUIElementRef(const std::optional<ax::Element>& window);
    // The same with the window's AXSize already read, which is not asked
    // again, and the window's time-out left as the caller set it.
    std::int64_t getWindowNumberForAXUIElementRef(const std::optional<ax::Element>& window,
                                                  std::optional<ns::Size> knownSize);
    // While a scope lives, the numbers of its windows are worked out from
    // one copy of the window list, at the first look-up, and kept: an
    // operation that places many windows reads the list once, not once or
    // twice for every window. A window's number does not change.
    class WindowNumberScope {
    public:
        WindowNumberScope(KDMacWinHandler& handler, std::vector<ax::Element> windows);
        ~WindowNumberScope();
        WindowNumberScope(const WindowNumberScope&) = delete;
        WindowNumberScope& operator=(const WindowNumberScope&) = delete;

    private:
        friend class KDMacWinHandler;
        KDMacWinHandler& handler_;
        WindowNumberScope* outer_;
        std::vector<ax::Element> windows_;
        std::optional<std::unordered_map<ax::Element, std::int64_t>> numbers_;
    };
    std::int64_t getWindowNumberUbar(bool lookForTaskbar);
    // How a look-up matches the window list: by title prefix for
    // applications that decorate their titles, and by title only when the
    // titles can be read.
    struct WindowNumberMatching {
        bool chrome = false;
        bool messages = false;
        bool compareTitles = true;
    };
    WindowNumberMatching windowNumberMatching();
    static std::int64_t windowNumberInList(const std::vector<cg::WindowInfo>& list,
                                           const std::optional<std::string>& title, ns::Size size,
                                           const WindowNumberMatching& how);
    std::optional<std::int64_t> numberInScope(WindowNumberScope& scope, const ax::Element& window);
    std::int64_t getWindowNumber();
    ns::Rect getPositionForWindowID(std::int32_t windowNumber);
    std::optional<std::string> windowNameForElement(const std::optional<ax::Element>& element);
    bool isWindowStillOpen(std::int64_t windowNumber);
    // Regular-expression texts of application names the window switcher leaves out.
    std::vector<std::string> windowSwitcherIgnoreList;
    // {"n": display name, "p": path} per installed application, once a query finished.
    std::vector<ns::Dictionary> installedApps;
    // The window whose live rectangle is asked for; 0 for none.
    std::int64_t liveRectWindowNumber = 0;
    std::optional<cg::WindowInfo> getWindowDescriptionForWindowID(std::int64_t windowNumber);
    ns::Rect getWindowPosition();
    ns::Rect getWindowLiveRectForFocusedWindow();
    std::vector<ax::Pid> getProcessIdentifiersForApplicationsThatContainWindowsWithTitle(const std::string& title);
    bool isIgnoredApp_excludeList(const std::string& name, const std::optional<std::string>& excludeList);
    bool isMissionControlActive();
    std::string getWindowListDescription();
    std::vector<ns::Dictionary> listOfInstalledApps();
    void queryFinish(const std::vector<std::pair<std::string, std::string>>& namesAndPaths);
    std::vector<ax::Element> getAllStandardWindows();
    void findAppWithName(const std::string& name);

    // ---- Screen geometry (+Geometry) ------------------------------------
    double stageManagerLeftGap = 0;
    double stageManagerSnappingIncrease = 0;

    // The screens and desktop facts as the platform reports them now.
    engine::ScreenLayout currentScreenLayout();
    ns::Rect getReallyVisibleFrameForScreen(const std::optional<ns::Screen>& screen);
    ns::Rect getReallyVisibleFrameForScreen_careForStageManager(const std::optional<ns::Screen>& screen,
                                                                bool careForStageManager);
    double menubarHeightForScreen(const std::optional<ns::Screen>& screen);
    double stageManagerLeftGapForScreen(const std::optional<ns::Screen>& screen);
    double stageManagerSnappingIncreaseForScreen(const std::optional<ns::Screen>& screen);
    ns::Rect flippedScreenBounds(const ns::Rect& r);
    std::optional<ns::Screen> screenWithMouseCursor();
    std::optional<ns::Screen> screenWithWindowRect(const ns::Rect& windowGlobal);
    ns::Rect screenRectForMonitorThatContainsMouse();
    ns::Rect screenRectForMonitorThatContainsActiveWindow();
    ns::Rect screenRectForMainMonitor();
    double getMenubarHeight();
    std::optional<ns::Screen> findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
        int direction, int numberOfScreens, const ns::Rect& windowFrameGlobal, int originDisplay,
        const ns::Rect& matchingRect);
    static std::optional<ns::Screen> screenWithPoint(ns::Point p);
    static std::optional<ns::Screen> screenWithMenuBar();
    static float menuScreenHeight();
    static ns::Point carbonPointFrom(ns::Point p);
    static ns::Point cocoaPointFrom(ns::Point p);

    // ---- Placement through Accessibility (+Placement) --------------------
    double dockWidthRight = 0;

    void setPosition_forWindow(ns::Point position, const std::optional<ax::Element>& window);
    void setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(
        ns::Size size, const std::optional<ax::Element>& window, const ns::Rect& screenRect,
        ns::Point position, int dockPosition, int parameter);
    void setSize_forWindow_atScreenRect_atPosition_dockPosition(ns::Size size,
                                                               const std::optional<ax::Element>& window,
                                                               const ns::Rect& screenRect,
                                                               ns::Point position, int dockPosition);
    bool prepareSnapForWindow(const std::optional<ax::Element>& window);
    void cleanUpAfterSnap_restoreEnhancements(const std::optional<ax::Element>& window, bool restore);
    // The position check: whether the window's list bounds stand within 3
    // points of the requested position.
    bool windowLandedAt(const std::optional<ax::Element>& window, ns::Point requested);

    // ---- The action engine (+Actions) -----------------------------------
    // The record number of a drop while snap back is off: its frame is not
    // kept, so no window-list number is looked up for it.
    static constexpr std::int64_t kUnrecordedDropWindowNumber = -2;
    // The pointer position passed when no pointer picks the screen.
    static constexpr ns::Point kNoPointer{-1, -1};

    std::int32_t lastWindowAction = 0;
    bool mouseSnappedPending = false;
    bool titlebarActionPending = false;
    ns::AbsoluteTime tilebarSnapTime = 0;
    ns::Point titlebarSnapPoint;
    // The window being dragged and how it was grabbed; filled by the grab.
    std::optional<ax::Element> theMovingWindow;
    std::optional<std::string> movingWindowTitle;
    bool grabStartedByDrag = false;

    void moveWindow(QLNWindowActionID action);
    void changeWindowSize(QLNWindowActionID action);
    void changeWindowSize_forWindow(QLNWindowActionID action, const std::optional<ax::Element>& window);
    void changeWindowSize_forWindow_isSmooth_mousePosition(QLNWindowActionID action,
                                                          const std::optional<ax::Element>& window,
                                                          bool isSmooth, ns::Point mousePosition);
    void changeWindowSize_forWindow_isSmooth_mousePosition_cycle(QLNWindowActionID action,
                                                                const std::optional<ax::Element>& window,
                                                                bool isSmooth, ns::Point mousePosition,
                                                                int cycle);
    void moveWindowAtPosition_toPosition(ns::Point globalPoint, QLNWindowActionID action);
    void moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
        ns::Point screenPoint, QLNWindowActionID action, bool smooth, bool useActiveWindow, bool mouseSnapped);
    std::optional<ax::Element> getWindowAtPosition(ns::Point globalPoint);
    // The element under the pointer (asked of systemWide), or the window it
    // lies in when it has one.
    std::optional<ax::Element> windowUnderPointer();
    std::optional<ax::Element> activeWindow();
    void loopThrough();
    int careForDrawer_position(const std::optional<ax::Element>& window, ns::Point position);
    void showMoveToNextMonitorWarningMT();
    void movingWindowTo(QLNWindowActionID action);
    void snapWithDraggingArea(int area);

    // The warning of a move to the next monitor: queued at most once per run
    // (however many screens one call tests), and shown at most once.
    bool moveWarningQueued = false;
    bool moveWarningShown = false;

    // Queues work on the main queue; it is dropped when this handler is gone
    // by the time it is due, so a late retry never reaches a dead handler.
    void performAfterDelay(double seconds, std::function<void(KDMacWinHandler&)> block);

private:
    // The engine's pass. A pass that found no screen asks once more with
    // isSmooth inverted and hands on the title-bar mark it consumed, so the
    // record of the second pass still says the title bar snapped it.
    void runWindowAction(QLNWindowActionID action, const std::optional<ax::Element>& window, bool isSmooth,
                         ns::Point mousePosition, int cycle, bool titlebarMark);

public:
    // ---- The grab of the dragged window (+Grab) ----------------------------
    // What the grab records: a deferred grab (a tab torn off, a drag from
    // the Stage Manager strip) counts as moved; otherwise a held window
    // counts as moved once its window-list origin differs from the start
    // frame taken at the grab (checkIfMoved).
    bool windowDidMove = false;
    bool grabDeferred = false;
    bool tabTearOff = false;
    bool stripStartSuppressedRight = false;
    bool stripStartSuppressedLeft = false;
    std::int32_t grabStartWindowNumber = 0;
    ns::Rect grabStartFrame;
    void checkIfMoved();

    // The grab; true when a window (or a deferred grab's placeholder) is
    // now theMovingWindow. Started by a title-bar drag, by a modifier move,
    // or by a drag the program posted.
    bool fetchWindowUnderCursorStartedByDrag();
    bool fetchWindowUnderCursorNOTStartedByDrag();
    bool fetchWindowUnderCursorStartedBySynthDrag();
    bool fetchWindowUnderCursor();
    // Forgets the window being moved: the drag ends without snapping.
    void deleteMovingWindow();
    // While the don't-snap keys are held the drag check shows no preview
    // and grabs no window, so the drop snaps nothing; letting go of them
    // mid-drag lets the next check grab the window under the pointer again.
    void holdOffSnapping(bool held);
    bool snappingHeldOff = false;
    bool isAPIActivatedWithout();
    void allowSnapNow();
    // The system cursor shows a window being resized, not moved.
    bool isResizeCursor(ns::Point hotSpot, ns::Size imageSize) const;
    // A window-list entry worth grabbing: layer 0, at least 200 x 200.
    static bool shouldUseWindow(const std::optional<cg::WindowInfo>& entry);
    static std::optional<cg::WindowInfo> windowInfoUnderCursor();
    static std::optional<ns::RunningApplication> appUnderMousePointer();
    // A Stage Manager thumbnail under the point.
    bool isPointOverStageWindow_onScreenWithFrame(ns::Point p, const ns::Rect& screenFrame);
    // Frames (top-left global) of the focused window of a process (pid < 1:
    // of the system) and of the window under the pointer.
    ns::Rect getWindowRectForCurrentlyFocusedWindowWithProcessID(ax::Pid pid);
    ns::Rect getWindowRectForCurrentlyFocusedWindow();
    ns::Rect getWindowRectForHoveredWindow();
    std::optional<ax::Element> getWindowUnderCursor();

    // ---- Drags and modifier moves as the listener drives them (+Drag) ---
    bool relativeMoveJustStarted = false;
    // Pointer travel of a modifier move or resize not yet applied, and
    // whether it has passed QLNMoveTreshold once in this move or resize.
    double pendingDX = 0;
    double pendingDY = 0;
    bool relativeThresholdPassed = false;
    void startRelativeWindowMoving();
    void startRelativeWindowMovingSynth(bool synthesized);
    // The drop: the Snap Area coordinator first, then the action of the
    // preview still shown. Also the end of a modifier move.
    void stopRelativeWindowMoving();
    void stopRelativeWindowResizing();
    void changeWindowPositionRelativeToX_andY(double dx, double dy);
    void changeWindowSizeRelativeToX_andY(double dx, double dy);

    // ---- The drag decision and the preview (+DragCheck, +Preview) --------
    // The position of the preview shown or being built (0: none), a preview
    // asked for and not yet built, and the strip sides kept off after a
    // preview closed in the Stage Manager strip.
    QLNHighlightPosition highlightPosition = HighlightPosition::None;
    bool previewRequested = false;
    bool edgeOnlySuppressedRight = false;
    bool edgeOnlySuppressedLeft = false;
    // The drag check, on every drag event once a window is grabbed; with the
    // delay setting, the first preview of an approach waits for the timer.
    void checkMousePositionAndCreateHighlightWindowIfNecessary();
    void calledByTimer();
    void checkMousePositionAndCreateHighlightWindowIfNecessary2();
    // Asks for the preview of a position on screen index i (of
    // ns::Screen::screens()); it is built on the main queue.
    void createHighlightWindowAtPosition_onScreen(QLNHighlightPosition position, std::size_t screen);
    // Builds it, or closes the one shown (a change of zone takes two checks).
    std::shared_ptr<DBOverlayWindowBkgrnd> createHighlightWindowForUIElementAtPosition_onScreen(
        QLNHighlightPosition position, std::size_t screen);
    void closeHighlightWindow();
    std::shared_ptr<DBOverlayWindowBkgrnd> createStageManagerIndicatorWindow();
    std::shared_ptr<DBOverlayWindowBkgrnd> windowForScreenFrame(const ns::Rect& screenFrame);
    // The point with y replaced by the rectangle's height minus y.
    static ns::Point pointFlippedInRect(ns::Point p, const ns::Rect& r);
    // The frame (screen coordinates) the drop of a position on a screen
    // gives the window: the action engine's own frame for the position's
    // action. None for a position without an action or an empty frame.
    std::optional<ns::Rect> previewFrameForPosition_onScreen(QLNHighlightPosition position, std::size_t screen,
                                                             const engine::ScreenLayout& layout);

    // ---- Title-bar double-click (+Titlebar) --------------------------------
    // A double-click at the pointer; true when it acted or found the click
    // handled already, false when it was not on a title bar. Asked twice for
    // one click (both taps deliver it), it answers the second time as the
    // first without acting again.
    bool checkTitlebarAndPerformAction(QLNWindowActionID action);
    bool titlebarAtPosition(ns::Point globalPoint);
    bool draggableAtPosition_distanceFromTop(ns::Point globalPoint, double distanceFromTop);
    void showMinimizeOnDoubleClickWarningMT();
    bool doesWindowHaveStandardButtons(const std::optional<ax::Element>& window);
    static constexpr double kTitlebarRestoreWindow = 10000;
    static constexpr double kSamePointRestoreBlock = 1.0;
    static constexpr double kQuitRepeatBlock = 0.3;
    static constexpr double kSmallestDoubleClickWindow = 20;
    static constexpr double kDraggableAreaDepth = 80;
    std::optional<ns::Point> titlebarRestorePointer;

private:
    static ns::Rect frameOfWindow(const std::optional<ax::Element>& window);
    // (+Drag) The drop after its notice (a deferred drop's retry runs this
    // part again), and what every drag leaves behind at its end.
    void stopRelativeWindowMovingWithoutNotice();
    void endDrag();
    bool takePendingTravel(double dx, double dy, double& appliedX, double& appliedY);
    void raiseMovingWindowOnce(const std::optional<ax::Element>& window);
    // (+DragCheck) The preview shown when it would be rebuilt unchanged.
    bool previewWouldBeRebuiltUnchanged(QLNHighlightPosition position, std::size_t screen,
                                        const engine::ScreenLayout& layout);
    void closeShownPreview();
    // (+Titlebar) The double-click last answered: its time, pointer and answer.
    struct TitlebarCheck {
        ns::AbsoluteTime time = 0;
        ns::Point pointer;
        bool answer = false;
    };
    std::optional<TitlebarCheck> lastTitlebarCheck_;
    bool checkTitlebarOnce(QLNWindowActionID action, ns::Point pointer);
    std::shared_ptr<KDMacWinHandler*> lifetime_ = std::make_shared<KDMacWinHandler*>(this);

public:
    // ---- Window records (+Records) ---------------------------------------
    std::vector<std::shared_ptr<APIWindow>> windowList;
    WindowNumberScope* windowNumberScope_ = nullptr;
    std::recursive_mutex lock;

    std::shared_ptr<APIWindow> getExistingApiWindowWithID(std::int64_t windowNumber);
    std::shared_ptr<APIWindow> getApiWindowWithID(std::int64_t windowNumber);
    // The record of a given window: the one its element was last snapped
    // through, else the one filed under its own window number (never the
    // dragged window's). The size, when read already, is not asked again.
    std::shared_ptr<APIWindow> getExistingApiWindowForWindow(const std::optional<ax::Element>& window,
                                                             std::optional<ns::Size> knownSize = std::nullopt);
    void addWindowToList(const std::shared_ptr<APIWindow>& record);
    void removeWindowFromList(const std::shared_ptr<APIWindow>& record);
    // Drops the records of windows that closed, unless the user has been
    // idle for more than 20 s (the window list may then be stale).
    void removeClosedWindowsFromList();
    // The archive of the list under "savedWindowInformation", at quit.
    void saveWindowList();

    // Snap back: the dragged window, the window under the pointer, or the
    // given one gets its size from before the first snap again; with
    // restoreOldPosition also its old position (window action 10).
    void resizeWindowToOldSizeIfNecessary();
    void resizeWindowUnderCursorToOldSizeIfNecessary();
    bool resizeWindowToOldSizeIfNecessary_restoreOldPosition(const std::optional<ax::Element>& window,
                                                             bool restoreOldPosition);
    // The same for a given window without the position; the windows of every
    // application with a title like a pattern.
    bool resizeWindowToOldSizeIfNecessary(const std::optional<ax::Element>& window);
    std::vector<ax::Element> getAllWindowsWithTitle(const std::string& title);

    // ---- Explicit rectangles (+Explicit, +CustomMove) ----------------------
    // Gives a window the rectangle r (global): the given window, else the
    // focused or the dragged one. screenFrame (screen coordinates; a width
    // of 1 or less: none) is the frame of the display the rectangle was made
    // for; screen, when given, is the screen the window is kept on.
    void setSpecificRect_forWindow_withScreenFrame_onScreen_useActiveWindow(ns::Rect r,
                                                                          const std::optional<ax::Element>& window,
                                                                          const ns::Rect& screenFrame,
                                                                          const std::optional<ns::Screen>& screen,
                                                                          bool useActiveWindow);
    void setSpecificRect_forWindow_atScreen_useActiveWindow(const ns::Rect& r, const std::optional<ax::Element>& window,
                                                           const ns::Rect& screenFrame, bool useActiveWindow);
    void setSpecificRect_forWindow(const ns::Rect& r, const std::optional<ax::Element>& window);
    // The focused window to a rectangle; the move and resize a stored
    // description asks for.
    void setSpecificRect(const ns::Rect& r);
    void customMoveAndResize(const ns::Dictionary& settings);
    void customMoveAndResize_useWindow(const ns::Dictionary& settings, const std::optional<ax::Element>& window);

    // ---- Window layouts (+Layouts) ----------------------------------------
    // The entry of the layout ids (the status menu, the overview menu and
    // the shortcuts): 2001, 2003, 2005, 2007 save slot 1 to 4, the even ids
    // up to 2008 restore it, 5461 pins the focused window; others nothing.
    void performWindowLayoutAction(QLNWindowActionID action);
    void saveCurrentWindowLayoutWithID(std::int64_t layoutID);
    // Reads the slot of layoutID - 1 now, parses it 10 ms later off the main
    // thread and restores it on the main queue.
    void restoreWindowLayoutWithID(std::int64_t layoutID);
    // The same under "win-lay-NAME".
    void saveCurrentWindowLayoutWithName(const std::string& name);
    void restoreWindowLayoutWithName(const std::string& name);
    // Every suitable visible window once, in window-list order; with
    // withReferences each keeps its element.
    std::vector<QLNWindowLayoutDescription> generateAllWindowLayoutDescription(bool withReferences);
    // Queues the passes on the main queue and returns.
    void restoreLayout(std::vector<engine::LayoutDescription> saved);
    // Accuracies 1 to 4 in turn, each over the saved windows the previous
    // ones left unmatched; current none: the windows there are now.
    void restoreLayout_matchingAccuracy_newCurrent(std::vector<engine::LayoutDescription> saved, int accuracy,
                                                  std::optional<std::vector<QLNWindowLayoutDescription>> current);
    // The current windows without the one that took the saved window's
    // frame; none when no window matched.
    std::optional<std::vector<QLNWindowLayoutDescription>> restoreWindow_forLayout_matchingAccuracy(
        const engine::LayoutDescription& saved, const std::vector<QLNWindowLayoutDescription>& current,
        int accuracy);
    bool shouldRestoreAccuracy1Saved_current_sameApps(const engine::LayoutDescription& saved,
                                                      const engine::LayoutDescription& current,
                                                      const engine::SameAppDescriptions& sameApps);
    bool shouldRestoreAccuracy2Saved_current_sameApps(const engine::LayoutDescription& saved,
                                                      const engine::LayoutDescription& current,
                                                      const engine::SameAppDescriptions& sameApps);
    bool shouldRestoreAccuracy3Saved_current_sameApps(const engine::LayoutDescription& saved,
                                                      const engine::LayoutDescription& current,
                                                      const engine::SameAppDescriptions& sameApps);
    bool shouldRestoreAccuracy4Saved_current_sameApps(const engine::LayoutDescription& saved,
                                                      const engine::LayoutDescription& current,
                                                      const engine::SameAppDescriptions& sameApps);
    // Has a close button (as an attribute or among its children) and is not
    // full screen.
    bool isThisAStandardWindow(const std::optional<ax::Element>& window);

    // ---- The overview menu (+OverviewMenu) --------------------------------
    // How long after the menu closed it cannot open again.
    static constexpr double kMenuReopenDelay = 0.05;
    // The menu the last call built; replaced by the next.
    std::shared_ptr<ns::Menu> theMenu;

    // Opens the overview menu at the pointer; its items act on the window at
    // the point (global). Nothing while the menu is open or just closed, or
    // when no switch but the layouts' is on.
    void showOverviewMenu(ns::Point globalPoint);
    // The item's action on the window at the item's point.
    void overViewMove(ns::MenuItem& sender);
    // The item's action on the focused window, or the layout it names.
    void menubarMenuMove(ns::MenuItem& sender);
    std::uint64_t getModifierForID_fromDict(std::int64_t actionID, const ns::Dictionary& shortcuts);
    std::optional<std::string> getCharacterForID_fromDict(std::int64_t actionID, const ns::Dictionary& shortcuts);
    void menuWillOpen(ns::Menu& menu) override;
    void menuDidClose(ns::Menu& menu) override;
    // The 0.05 s timer's target: the menu may open again.
    void closeMenu();
    // YES while the overview menu is open and for 0.05 s after; process-wide.
    static bool isOverviewMenuOpen();

    // ---- Further window operations (+Further) ------------------------------
    // The Dock's items (the children of the first child of the Dock
    // process's application element) whose AXURL is the URL text show App
    // Exposé or are pressed; nothing without a Dock process.
    void showDockExposeForItemWithURL(const std::string& url);
    void pressDockItemWithURL(const std::string& url);
    // The front-most normal windows (normalWindowsSorted) side by side: the
    // first takes the first action of the name, the second the next, and so
    // on; windows beyond the list stay where they are.
    void sideBySideTwoLastWindows();          // left half, right half
    void sideBySideTwoLastWindowsLastRight(); // right half, left half
    void sideBySideThreeLastWindows();        // left, middle, right third
    void sideBySideThreeLastWindowsLastRight();
    void sideBySideFourLastWindows();         // top left, top right, bottom left, bottom right
    void sideBySideFourLastWindowsLastBottomRight();
    void saveActiveWindow();
    void restoreActiveWindow();
    // Every visible window to the usable frame of the screen under the
    // pointer, keeping its size.
    void moveAllWindowsToMouseMonitor();
    // What lies under the pointer: its window minimized (with the
    // permission) or closed, its application hidden or asked to quit.
    void minimizeWindowUnderCursor();
    void closeWindowUnderCursor();
    void hideAppUnderCursor();
    void quitAppUnderCursor();

private:
    std::shared_ptr<QLNApp> fallbackApp_;

    // (+Layouts) The restore of the layout stored under a defaults key.
    void restoreStoredLayout(const std::string& key);
    // The displays a restored frame must land on, global: frames and usable frames.
    struct LayoutDisplays {
        std::vector<ns::Rect> frames;
        std::vector<ns::Rect> usable;
    };
    LayoutDisplays layoutDisplays();
    // The index of the current window that took the saved window's frame;
    // a window claimedElsewhere answers true for is passed over.
    std::optional<std::size_t> restoreSavedWindow(const engine::LayoutDescription& saved,
                                                  engine::LayoutCandidates& candidates, int accuracy,
                                                  const LayoutDisplays& displays,
                                                  const std::function<bool(std::size_t)>& claimedElsewhere);

    // (+Settings)
    void setUp();
    void measureMenubar();
    void startRemoveTimer();
    void observeNotifications();
    void showMenubarRestartAlert();
};
