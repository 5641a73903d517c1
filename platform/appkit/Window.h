#pragma once
// A window of this program: a window of the desktop (through the window
// server backend) with a content view. Frames are in screen coordinates
// (origin at the bottom left of the first screen, y upwards); the window's
// base coordinates have their origin at the bottom left of its frame.
//
// The server window is made when it is first needed (ordering in, the
// window number) and goes with the window. While ordered in, a window is
// kept alive by the program's window list, as the application keeps its
// windows; closing orders it out and lets go of it.
//
// Windows are made with std::make_shared (they hand out weak references
// of themselves to events and controllers).

#include "platform/appkit/Animation.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Responder.h"
#include "platform/appkit/View.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/appkit/WindowLevel.h"
#include "platform/appkit/WindowServerBackend.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class ViewController;
class WindowController;
class Screen;

using WindowStyleMask = std::uint64_t;
inline constexpr WindowStyleMask kWindowStyleMaskBorderless = 0;
inline constexpr WindowStyleMask kWindowStyleMaskTitled = 1 << 0;
inline constexpr WindowStyleMask kWindowStyleMaskClosable = 1 << 1;
inline constexpr WindowStyleMask kWindowStyleMaskMiniaturizable = 1 << 2;
inline constexpr WindowStyleMask kWindowStyleMaskResizable = 1 << 3;
inline constexpr WindowStyleMask kWindowStyleMaskUtilityWindow = 1 << 4;
inline constexpr WindowStyleMask kWindowStyleMaskNonactivatingPanel = 1 << 7;
inline constexpr WindowStyleMask kWindowStyleMaskHUDWindow = 1 << 13;
inline constexpr WindowStyleMask kWindowStyleMaskFullSizeContentView = 1 << 15;

using WindowCollectionBehavior = std::uint64_t;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorDefault = 0;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorCanJoinAllSpaces = 1 << 0;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorMoveToActiveSpace = 1 << 1;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorManaged = 1 << 2;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorTransient = 1 << 3;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorStationary = 1 << 4;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorParticipatesInCycle = 1 << 5;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorIgnoresCycle = 1 << 6;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorFullScreenPrimary = 1 << 7;
inline constexpr WindowCollectionBehavior kWindowCollectionBehaviorFullScreenAuxiliary = 1 << 8;

enum class BackingStoreType { Retained = 0, Nonretained = 1, Buffered = 2 };

// The window's notification names, posted on the default centre with the
// window as object, beside the delegate messages.
inline constexpr const char* kWindowDidMoveNotification = "NSWindowDidMoveNotification";
inline constexpr const char* kWindowDidResizeNotification = "NSWindowDidResizeNotification";
inline constexpr const char* kWindowDidBecomeKeyNotification = "NSWindowDidBecomeKeyNotification";
inline constexpr const char* kWindowDidResignKeyNotification = "NSWindowDidResignKeyNotification";
inline constexpr const char* kWindowDidBecomeMainNotification = "NSWindowDidBecomeMainNotification";
inline constexpr const char* kWindowDidResignMainNotification = "NSWindowDidResignMainNotification";
inline constexpr const char* kWindowWillCloseNotification = "NSWindowWillCloseNotification";

class Window : public Responder, public std::enable_shared_from_this<Window> {
public:
    // The content rectangle in screen coordinates; the frame adds the title
    // bar of a titled window.
    Window(const Rect& contentRect, WindowStyleMask style, BackingStoreType backing = BackingStoreType::Buffered,
           bool defer = false);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual std::string className() const { return "NSWindow"; }

    // ------------------------------------------------------------- geometry
    // The presented frame: a running animation's value now.
    Rect frame() const;
    // Moves and resizes the window; the delegate hears moved and resized.
    virtual void setFrame_display(const Rect& frame, bool display);
    // Animated over animationResizeTime; the frame reads the animation's
    // value at every time and the end value is set when it is over.
    virtual void setFrame_display_animate(const Rect& frame, bool display, bool animate);
    virtual TimeInterval animationResizeTime(const Rect& newFrame) const;
    void setFrameOrigin(Point origin);
    void setFrameTopLeftPoint(Point topLeft);
    void setContentSize(Size size);
    // Centred horizontally, a little above the middle, on the window's screen.
    void center();
    Rect contentRectForFrameRect(const Rect& frame) const;
    Rect frameRectForContentRect(const Rect& content) const;
    // The screen the window is mostly on; none off every screen.
    std::optional<Screen> screen() const;

    // Base coordinates (origin at the frame's bottom left) and screen ones.
    Rect convertRectToScreen(const Rect& r) const;
    Rect convertRectFromScreen(const Rect& r) const;
    Point convertPointToScreen(Point p) const;
    Point convertPointFromScreen(Point p) const;
    // The older names of the same conversions.
    Point convertBaseToScreen(Point p) const { return convertPointToScreen(p); }
    Point convertScreenToBase(Point p) const { return convertPointFromScreen(p); }
    // The pointer in base coordinates.
    Point mouseLocationOutsideOfEventStream() const;

    // ----------------------------------------------------------------- views
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    void setContentView(std::shared_ptr<View> view);
    const std::shared_ptr<ViewController>& contentViewController() const { return contentViewController_; }
    // Its view becomes the content view.
    void setContentViewController(std::shared_ptr<ViewController> controller);

    Responder* firstResponder() const { return firstResponder_ ? firstResponder_ : const_cast<Window*>(this); }
    // Asks the old responder to resign and the new one to accept; null makes
    // the window itself first responder.
    bool makeFirstResponder(Responder* responder);

    // ------------------------------------------------------------- ordering
    WindowLevel level() const { return level_; }
    // Panels of some classes take another level than the one asked for
    // (ColorPanel.h); child windows follow their parent's level.
    virtual void setLevel(WindowLevel level);
    virtual void orderFront(const void* sender = nullptr);
    void orderFrontRegardless();
    void orderBack(const void* sender = nullptr);
    void orderOut(const void* sender = nullptr);
    // Above or below another window (0: all of its level) or out.
    void orderWindow_relativeTo(WindowOrderingMode place, std::int64_t otherWindowNumber);
    void makeKeyAndOrderFront(const void* sender = nullptr);
    bool isVisible() const;
    // Orders the window in (front) or out.
    void setIsVisible(bool visible);
    // Ordered in, not minimised, the application not hidden.
    bool isOnScreen() const;
    std::int64_t windowNumber() const;
    // The number of the frontmost on-screen window under a point in screen
    // coordinates, whoever owns it (0: none); with a window number, the
    // first such window behind that one.
    static std::int64_t windowNumberAtPoint_belowWindowWithWindowNumber(Point screenPoint, std::int64_t below);

    // --------------------------------------------------------- child windows
    // A child window stands just above (or below) its parent, at least at
    // the parent's level, moves with the parent and is ordered out and in
    // again with it. The parent keeps its children alive; a window has one
    // parent at most (adding it to another takes it from the first).
    void addChildWindow_ordered(std::shared_ptr<Window> child, WindowOrderingMode place);
    // The child stays where it is, on screen or not.
    void removeChildWindow(Window& child);
    std::vector<std::shared_ptr<Window>> childWindows() const;
    Window* parentWindow() const { return parent_; }

    // ----------------------------------------------------------- key, main
    void makeKeyWindow();
    void makeMainWindow();
    // The program's key window while the program is the active application.
    bool isKeyWindow() const;
    bool isMainWindow() const;
    virtual bool canBecomeKeyWindow() const;
    // A click makes such a window key only when it lands on a view that
    // takes the keyboard (a text field, a text view).
    virtual bool becomesKeyOnlyIfNeeded() const { return false; }
    virtual bool canBecomeMainWindow() const;
    virtual void becomeKeyWindow();
    virtual void resignKeyWindow();

    // ------------------------------------------------------------ appearance
    double alphaValue() const;
    void setAlphaValue(double alpha);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);
    // None: the window's standard background (light grey).
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool on);
    bool ignoresMouseEvents() const { return ignoresMouse_; }
    void setIgnoresMouseEvents(bool ignores);
    WindowCollectionBehavior collectionBehavior() const { return collectionBehavior_; }
    void setCollectionBehavior(WindowCollectionBehavior behavior) { collectionBehavior_ = behavior; }
    WindowStyleMask styleMask() const { return style_; }
    void setStyleMask(WindowStyleMask style);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    bool isReleasedWhenClosed() const { return releasedWhenClosed_; }
    void setReleasedWhenClosed(bool on) { releasedWhenClosed_ = on; }
    bool hidesOnDeactivate() const { return hidesOnDeactivate_; }
    void setHidesOnDeactivate(bool on) { hidesOnDeactivate_ = on; }
    bool canHide() const { return canHide_; }
    void setCanHide(bool on) { canHide_ = on; }
    bool isOneShot() const { return oneShot_; }
    void setOneShot(bool on) { oneShot_ = on; }
    bool isMovable() const { return movable_; }
    void setMovable(bool on);
    bool isMovableByWindowBackground() const { return movableByBackground_; }
    void setMovableByWindowBackground(bool on) { movableByBackground_ = on; }
    bool acceptsMouseMovedEvents() const { return acceptsMouseMoved_; }
    void setAcceptsMouseMovedEvents(bool on) { acceptsMouseMoved_ = on; }
    bool allowsConcurrentViewDrawing() const { return concurrentDrawing_; }
    void setAllowsConcurrentViewDrawing(bool on) { concurrentDrawing_ = on; }
    // Whether Accessibility clients see the window among the program's.
    bool isAccessibilityElement() const { return accessible_; }
    void setAccessibilityElement(bool on);
    const std::string& accessibilityRole() const { return accessibilityRole_; }
    void setAccessibilityRole(std::string role) { accessibilityRole_ = std::move(role); }

    // -------------------------------------------------------------- delegate
    WindowDelegate* delegate() const { return delegate_; }
    void setDelegate(WindowDelegate* delegate) { delegate_ = delegate; }
    WindowController* windowController() const { return windowController_; }
    void setWindowController(WindowController* controller) { windowController_ = controller; }
    Responder* nextResponder() const override;
    // Each window keeps its own undo steps.
    UndoManager* undoManager() override { return &undoManager_; }

    // --------------------------------------------------------------- closing
    // The close button: asks the delegate (windowShouldClose), then closes.
    void performClose(const void* sender = nullptr);
    // Tells the delegate it will close, orders out and lets go.
    virtual void close();
    void miniaturize(const void* sender = nullptr);
    void deminiaturize(const void* sender = nullptr);
    bool isMiniaturized() const;
    // What the close button runs instead of performClose, when set.
    void setCloseButtonAction(std::function<void()> action) { closeButtonAction_ = std::move(action); }

    // --------------------------------------------------------------- drawing
    // Draws the window's content (background and content view) into a
    // context whose device space is the frame, origin at its top left.
    void drawContent(GraphicsContext& context);
    void display();
    void displayIfNeeded();
    virtual void update();
    // Windows keep no pixels between pictures (a window is drawn whenever
    // the desktop is), so there is no cached image or shadow to renew.
    void discardCachedImage() {}
    void invalidateShadow() {}

    // ---------------------------------------------------------------- events
    // Dispatches an event of this window: mouse events to the view hit (and
    // the presses' follow-ups to the view the press began in), keys to the
    // first responder after the key equivalents.
    virtual void sendEvent(const Event& event);
    bool performKeyEquivalent(const Event& event) override;
    // The end of a key's way up the chain: the window's key equivalents
    // (a default button's Return), then its controller.
    void keyDown(const Event& event) override;

    // --------------------------------------------------------------- animator
    class Animator {
    public:
        explicit Animator(Window& window) : window_(window) {}
        void setFrame_display(const Rect& frame, bool display);
        void setAlphaValue(double alpha);

    private:
        Window& window_;
    };
    Animator animator() { return Animator(*this); }

    // The server window, made on demand; 0 without a backend.
    ServerWindowNumber serverWindow() const;
    // The server window went away with its desktop: forget it.
    void detachFromServer();
    // The server moved or resized it.
    void serverFrameChanged();

protected:
    // Where the views' drawing starts: the content area in base coordinates.
    double titleBarHeight() const;

private:
    friend class ProgramWindows;
    ServerWindowAttributes attributes() const;
    void applyFrame(const Rect& frame, bool notify);
    void pushFrameToServer() const;
    void pushAlphaToServer() const;
    void layoutContentView();
    void noteFrameChange(const Rect& oldFrame);
    void post(const char* name);
    void dispatchMouse(const Event& event);
    struct ChildWindow {
        std::shared_ptr<Window> window;
        WindowOrderingMode place = WindowOrderingMode::Above;
    };
    void orderChildWindow(const ChildWindow& child);
    void orderChildWindows();
    void moveChildWindows(Point delta);
    void detachFromServerParent();

    Rect frame_; // model frame, screen coordinates
    std::optional<AnimatedValue<Rect>> frameAnimation_;
    std::uint64_t frameGeneration_ = 0;
    double alpha_ = 1;
    std::optional<AnimatedValue<double>> alphaAnimation_;
    std::uint64_t alphaGeneration_ = 0;
    WindowStyleMask style_;
    WindowLevel level_ = kNormalWindowLevel;
    std::string title_;
    bool opaque_ = true;
    std::optional<Color> backgroundColor_;
    bool hasShadow_ = true;
    bool ignoresMouse_ = false;
    WindowCollectionBehavior collectionBehavior_ = kWindowCollectionBehaviorDefault;
    bool releasedWhenClosed_ = true;
    bool hidesOnDeactivate_ = false;
    bool canHide_ = true;
    bool oneShot_ = false;
    bool movable_ = true;
    bool movableByBackground_ = false;
    UndoManager undoManager_;
    bool acceptsMouseMoved_ = false;
    bool concurrentDrawing_ = true;
    bool accessible_ = true;
    std::string accessibilityRole_ = "AXWindow";
    std::function<void()> closeButtonAction_;

    std::shared_ptr<View> contentView_;
    std::shared_ptr<ViewController> contentViewController_;
    Responder* firstResponder_ = nullptr;
    WindowDelegate* delegate_ = nullptr;
    WindowController* windowController_ = nullptr;
    // The view a press began in: drags and the release go to it.
    std::weak_ptr<View> mouseDownView_;
    int mouseDownButton_ = -1;

    std::vector<ChildWindow> children_;
    Window* parent_ = nullptr;

    mutable ServerWindowNumber serverWindow_ = 0;
    mutable std::uint64_t serverGeneration_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace ns
