// Windows: geometry, ordering, key and main, appearance and closing.

#include "platform/appkit/Window.h"

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/WindowController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessState.h"

#include <algorithm>
#include <cmath>

namespace ns {

namespace {

// The window's standard background.
constexpr Color kWindowBackground = Color::white(0.93);

// Asked of the backend at each call instead of cached, so conversions follow a change of the
// primary display.
double primaryHeight() { return windowServerBackend().primaryDisplayHeight(); }

// Flips between y upwards from the bottom of the primary display and y downwards from its top.
// With a primary height of 900, a rect at y 100 and 200 high has its top edge at 300, so it
// becomes y 600.
Rect globalFromScreen(const Rect& r) { return {r.minX(), primaryHeight() - r.maxY(), r.width(), r.height()}; }
// The flip is its own inverse: the rect at y 600, 200 high, goes back to 900 - 800 = 100.
Rect screenFromGlobal(const Rect& r) { return globalFromScreen(r); }

} // namespace

// The order matters: style_ must be set before frameRectForContentRect, which reads it for the
// title bar, and frame_ before setContentView, which sizes the view from it. No server window is
// made here.
Window::Window(const Rect& contentRect, WindowStyleMask style, BackingStoreType, bool) : style_(style) {
    frame_ = frameRectForContentRect(contentRect);
    auto content = std::make_shared<View>(Rect({0, 0}, contentRect.size));
    content->setAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
    setContentView(std::move(content));
}

Window::~Window() {
    // The children outlive the server window: the server must not take
    // theirs with it.
    for (const ChildWindow& child : children_) {
        // parent_ is a bare pointer and a child may be held elsewhere too, so it is cleared before
        // this window's memory goes.
        child.window->parent_ = nullptr;
        child.window->detachFromServerParent();
    }
    // Views can be shared with other owners and outlive the window; they must not keep pointing at
    // it.
    if (contentView_) contentView_->setWindowRecursively(nullptr);
    // A window that outlives its program belongs to no registry and no
    // server any more: the program closed it and took its server window.
    if (ProcessState* state = currentProcessState())
        if (auto* windows = state->existingPiece<ProgramWindows>()) windows->unregisterWindow(this);
    // A number counts only within the server generation that issued it, so one from an earlier
    // generation is not destroyed here.
    if (serverWindow_ && serverGeneration_ == windowServerGeneration()) windowServerBackend().destroyWindow(serverWindow_);
}

// --------------------------------------------------------------- server side

ServerWindowAttributes Window::attributes() const {
    ServerWindowAttributes a;
    a.title = title_;
    // frame() and alphaValue() give the presented values, so a server window made in the middle of
    // an animation starts at the step now showing, not at the stored model value.
    a.frame = globalFromScreen(frame());
    a.level = level_;
    a.alpha = alphaValue();
    a.ignoresMouse = ignoresMouse_;
    const bool titled = (style_ & kWindowStyleMaskTitled) != 0;
    a.hasTitleBar = titled;
    // A button needs both its own style bit and a title bar to sit in; a closable window without a
    // title bar gets none.
    a.closeButton = titled && (style_ & kWindowStyleMaskClosable);
    a.minimizeButton = titled && (style_ & kWindowStyleMaskMiniaturizable);
    a.zoomButton = titled && (style_ & kWindowStyleMaskResizable);
    a.movable = movable_;
    a.hasShadow = hasShadow_;
    a.opaque = opaque_;
    a.accessible = accessible_;
    if (!titled) a.subrole = "AXUnknown";
    else if (style_ & kWindowStyleMaskUtilityWindow) a.subrole = "AXFloatingWindow";
    else a.subrole = "AXStandardWindow";
    return a;
}

// Const for callers such as windowNumber(), yet it may create the window, which is why the two
// server fields are mutable. A stored number is reused only if it is nonzero, belongs to the
// present server generation and is still known to the server. Otherwise a new window is made from
// attributes() and registered with the program's list.
ServerWindowNumber Window::serverWindow() const {
    WindowServerBackend& server = windowServerBackend();
    if (serverWindow_ && serverGeneration_ == windowServerGeneration() && server.windowExists(serverWindow_))
        return serverWindow_;
    serverWindow_ = server.createWindow(attributes());
    serverGeneration_ = windowServerGeneration();
    ProgramWindows::shared().registerWindow(const_cast<Window*>(this), serverWindow_);
    return serverWindow_;
}

// Only forgets the number and destroys nothing, so a caller that wants the server window gone
// destroys it first. The next serverWindow() call then makes a fresh one.
void Window::detachFromServer() {
    serverWindow_ = 0;
    serverGeneration_ = 0;
}

namespace {
// The server window only when it exists already.
ServerWindowNumber existing(ServerWindowNumber n, std::uint64_t generation) {
    // Unlike serverWindow(), this never creates anything. Setters can therefore store their value
    // and skip the server when there is no window yet; attributes() hands the stored values over
    // at creation.
    if (!n || generation != windowServerGeneration()) return 0;
    return windowServerBackend().windowExists(n) ? n : 0;
}
} // namespace

void Window::pushFrameToServer() const {
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setProgramWindowFrame(n, globalFromScreen(frame()));
}

void Window::pushAlphaToServer() const {
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowAlpha(n, alphaValue());
}

std::int64_t Window::windowNumber() const { return serverWindow(); }

// ------------------------------------------------------------------ geometry

double Window::titleBarHeight() const {
    // With full-size content the views reach under the title bar, so content and frame are the
    // same rectangle, as they are for a window without a title bar.
    if (!(style_ & kWindowStyleMaskTitled) || (style_ & kWindowStyleMaskFullSizeContentView)) return 0;
    return windowServerBackend().titleBarHeight();
}

Rect Window::contentRectForFrameRect(const Rect& f) const {
    // A frame lower than the bar yields content of height 0 instead of a negative one: with a bar
    // of 22 and a frame 10 high, bar becomes 10.
    const double bar = std::min(titleBarHeight(), f.height());
    return {f.minX(), f.minY(), f.width(), f.height() - bar};
}

// The bar is added at the top, so the origin stays the same. Content 300 high under a bar of 22
// gives a frame of 322, and contentRectForFrameRect takes it back to 300.
Rect Window::frameRectForContentRect(const Rect& c) const {
    return {c.minX(), c.minY(), c.width(), c.height() + titleBarHeight()};
}

Rect Window::frame() const {
    // While an animation runs, frame_ still holds the value from before it; the end value is
    // stored only when the animation commits.
    if (frameAnimation_) return frameAnimation_->valueAt(now());
    return frame_;
}

// Ends any running animation at once: the reset stops frame() from reading it, and the new
// generation makes its pending commit do nothing.
void Window::setFrame_display(const Rect& frame, bool display) {
    frameAnimation_.reset();
    ++frameGeneration_;
    applyFrame(frame, true);
    if (display) this->display();
}

// frame_ is stored first because the push and the layout both read it. Listeners are told last, so
// they find the server and the content view already up to date.
void Window::applyFrame(const Rect& frame, bool notify) {
    const Rect old = frame_;
    frame_ = frame;
    pushFrameToServer();
    layoutContentView();
    if (notify) noteFrameChange(old);
}

// Origin and size are judged apart, and one change can report both. As y runs upwards, making a
// window lower while its top stays put also raises its origin, so it counts as moved and resized,
// and the children shift by the same amount.
void Window::noteFrameChange(const Rect& old) {
    if (old.origin != frame_.origin) {
        moveChildWindows({frame_.minX() - old.minX(), frame_.minY() - old.minY()});
        if (delegate_) delegate_->windowDidMove({kWindowDidMoveNotification, this, {}});
        post(kWindowDidMoveNotification);
    }
    if (old.size != frame_.size) {
        if (delegate_) delegate_->windowDidResize({kWindowDidResizeNotification, this, {}});
        post(kWindowDidResizeNotification);
    }
}

void Window::layoutContentView() {
    if (!contentView_) return;
    const Rect content = contentRectForFrameRect(frame_);
    const Rect wanted({0, 0}, content.size);
    // Setting an equal frame is skipped, so a plain move does not disturb the view tree.
    if (contentView_->frame() != wanted) contentView_->setFrame(wanted);
}

// An override can vary the time with the new frame; zero or less makes setFrame_display_animate
// set the frame at once.
TimeInterval Window::animationResizeTime(const Rect&) const { return 0.2; }

void Window::setFrame_display_animate(const Rect& frame, bool display, bool animate) {
    const TimeInterval duration = animate ? animationResizeTime(frame) : 0;
    if (duration <= 0) {
        setFrame_display(frame, display);
        return;
    }
    // This number identifies the animation. Any later frame change raises the counter, and the
    // commit below compares the two before it acts.
    const std::uint64_t generation = ++frameGeneration_;
    // Starting from the presented frame lets a new animation take over smoothly from one still
    // under way.
    frameAnimation_ = AnimatedValue<Rect>{this->frame(), frame, now(), duration, TimingFunction::EaseInEaseOut};
    ProgramWindows::shared().startAnimationTicks();
    // The callback holds a bare this and does not keep the window alive; alive_ is handed over
    // with it. The commit goes through the virtual setFrame_display, so overrides see the end
    // value, and the delegate hears of the change then.
    scheduleAnimationCommit(duration, alive_, [this, generation, frame, display] {
        if (frameGeneration_ == generation) setFrame_display(frame, display);
    });
}

// The size is the presented one, so moving a window in mid-animation stops it at the size it has
// just then.
void Window::setFrameOrigin(Point origin) { setFrame_display(Rect(origin, frame().size), true); }

void Window::setFrameTopLeftPoint(Point topLeft) {
    const Rect f = frame();
    // The origin is the bottom edge: a top of 800 and a height of 300 give y 500.
    setFrame_display(Rect({topLeft.x, topLeft.y - f.height()}, f.size), true);
}

void Window::setContentSize(Size size) {
    const Rect f = frame();
    const Rect content = contentRectForFrameRect(f);
    // Keeps the top left corner in place and lets the bottom edge move. With a bar of 22, a frame
    // at y 100 and 322 high has its content top at 400; a new content height of 200 gives y 200
    // and a frame height of 222, so the frame's top is still 422.
    const Rect wanted = frameRectForContentRect({content.minX(), content.maxY() - size.height, size.width, size.height});
    setFrame_display(wanted, true);
}

std::optional<Screen> Window::screen() const {
    const Rect f = frame();
    std::optional<Screen> best;
    double bestArea = 0;
    for (const Screen& s : Screen::screens()) {
        const Rect i = intersection(s.frame(), f);
        const double area = i.width() * i.height();
        // The strict comparison starts from 0, so a screen without overlap is not chosen, and of
        // two equal overlaps the earlier screen wins.
        if (area > bestArea) {
            bestArea = area;
            best = s;
        }
    }
    return best;
}

void Window::center() {
    std::optional<Screen> s = screen();
    // A window off every screen is brought to the main one; with no screen at all it stays where
    // it is.
    if (!s) s = Screen::mainScreen();
    if (!s) return;
    const Rect vf = s->visibleFrame();
    const Rect f = frame();
    const double x = vf.minX() + (vf.width() - f.width()) / 2;
    // A little above the middle: a third of the room below it stays above.
    const double y = vf.minY() + (vf.height() - f.height()) * 2 / 3;
    // With a visible height of 900 and a window of 300, 600 is free: 400 goes below the window and
    // 200 above. Rounding keeps the origin on whole units.
    setFrameOrigin({std::round(x), std::round(y)});
}

Rect Window::convertRectToScreen(const Rect& r) const {
    // Base and screen coordinates differ only by the presented frame's origin, so sizes are
    // unchanged and results follow a running animation.
    const Rect f = frame();
    return offsetRect(r, f.minX(), f.minY());
}

Rect Window::convertRectFromScreen(const Rect& r) const {
    const Rect f = frame();
    return offsetRect(r, -f.minX(), -f.minY());
}

Point Window::convertPointToScreen(Point p) const {
    const Rect f = frame();
    return {p.x + f.minX(), p.y + f.minY()};
}

Point Window::convertPointFromScreen(Point p) const {
    const Rect f = frame();
    return {p.x - f.minX(), p.y - f.minY()};
}

Point Window::mouseLocationOutsideOfEventStream() const {
    const Point g = windowServerBackend().pointerLocation();
    // A point has no height to subtract, so the flip is simply the primary height less y.
    return convertPointFromScreen({g.x, primaryHeight() - g.y});
}

// --------------------------------------------------------------------- views

void Window::setContentView(std::shared_ptr<View> view) {
    // Setting the same view again must not detach it and attach it anew, nor take the focus from
    // its subviews.
    if (contentView_ == view) return;
    if (contentView_) {
        contentView_->viewWillMoveToWindow(nullptr);
        contentView_->setWindowRecursively(nullptr);
        makeFirstResponder(nullptr);
    }
    contentView_ = std::move(view);
    if (!contentView_) return;
    // The content view is the root of its tree, so a view taken from inside another one leaves its
    // superview first.
    contentView_->removeFromSuperview();
    contentView_->viewWillMoveToWindow(this);
    // Sized from the model frame_, as in layoutContentView, not from an animation's present step.
    const Rect content = contentRectForFrameRect(frame_);
    contentView_->setFrame(Rect({0, 0}, content.size));
    contentView_->setWindowRecursively(this);
}

void Window::setContentViewController(std::shared_ptr<ViewController> controller) {
    contentViewController_ = std::move(controller);
    // Passing null drops the controller but leaves its view in place as the content view.
    if (contentViewController_) setContentView(contentViewController_->view());
}

bool Window::makeFirstResponder(Responder* responder) {
    Responder* current = firstResponder_;
    if (current == responder) return true;
    // The old responder may refuse, and then nothing has changed.
    if (current && !current->resignFirstResponder()) return false;
    // By now the old responder has resigned, so when the new one declines, the focus falls to the
    // window itself and the call still returns false.
    if (responder && responder != this && (!responder->acceptsFirstResponder() || !responder->becomeFirstResponder())) {
        firstResponder_ = nullptr;
        return false;
    }
    // The window as its own first responder is stored as null; firstResponder() turns that back
    // into the window.
    firstResponder_ = responder == this ? nullptr : responder;
    return true;
}

Responder* Window::nextResponder() const {
    if (windowController_) return windowController_;
    return nullptr;
}

// ------------------------------------------------------------------ ordering

void Window::setLevel(WindowLevel level) {
    level_ = level;
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowLevel(n, level);
    // A new level takes the window to the front of that level: its
    // children come along.
    if (isVisible()) orderChildWindows();
}

void Window::orderFront(const void*) { orderWindow_relativeTo(WindowOrderingMode::Above, 0); }
void Window::orderFrontRegardless() { orderWindow_relativeTo(WindowOrderingMode::Above, 0); }
void Window::orderBack(const void*) { orderWindow_relativeTo(WindowOrderingMode::Below, 0); }
void Window::orderOut(const void*) { orderWindow_relativeTo(WindowOrderingMode::Out, 0); }

void Window::orderWindow_relativeTo(WindowOrderingMode place, std::int64_t other) {
    // Ordering out may drop the last reference to this window.
    const std::shared_ptr<Window> keep = weak_from_this().lock();
    if (place == WindowOrderingMode::Out) {
        // Ordering out never makes a server window just to hide it.
        if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().orderWindow(n, place, 0);
        ProgramWindows::shared().noteOrderedOut(this);
        // Iterates over a copy, because code run by a child's ordering out may change children_.
        // The copy also holds the children alive through the loop.
        for (const ChildWindow& child : std::vector<ChildWindow>(children_)) child.window->orderOut();
        return;
    }
    // Ordering in is where the server window usually comes into being; if none can be had, the
    // program's list is not told and the children stay as they are.
    const ServerWindowNumber n = serverWindow();
    if (!n) return;
    // Negative numbers become 0, which means the whole level and not one window.
    windowServerBackend().orderWindow(n, place, static_cast<ServerWindowNumber>(std::max<std::int64_t>(0, other)));
    ProgramWindows::shared().noteOrderedIn(this);
    // Comes after the parent is placed, since the children are placed in relation to it.
    orderChildWindows();
}

void Window::makeKeyAndOrderFront(const void* sender) {
    orderFront(sender);
    makeKeyWindow();
}

bool Window::isVisible() const {
    // With no server window the answer is false, and asking does not create one.
    const ServerWindowNumber n = existing(serverWindow_, serverGeneration_);
    return n && windowServerBackend().isWindowOrderedIn(n);
}

void Window::setIsVisible(bool visible) {
    if (visible) orderFront();
    else orderOut();
}

bool Window::isOnScreen() const {
    const ServerWindowNumber n = existing(serverWindow_, serverGeneration_);
    return n && windowServerBackend().isWindowOnScreen(n);
}

// ------------------------------------------------------------------ key, main

bool Window::canBecomeKeyWindow() const { return (style_ & kWindowStyleMaskTitled) != 0; }
bool Window::canBecomeMainWindow() const { return (style_ & kWindowStyleMaskTitled) != 0; }

void Window::makeKeyWindow() {
    if (!canBecomeKeyWindow()) return;
    ProgramWindows::shared().setKey(this);
    // A key window becomes main as well when it may; makeMainWindow alone leaves the key window as
    // it is.
    if (canBecomeMainWindow()) makeMainWindow();
}

void Window::makeMainWindow() {
    if (canBecomeMainWindow()) ProgramWindows::shared().setMain(this);
}

// The program's window list holds the one answer; the window keeps no flag of its own that could
// disagree.
bool Window::isKeyWindow() const { return ProgramWindows::shared().keyWindow() == this; }
bool Window::isMainWindow() const { return ProgramWindows::shared().mainWindow() == this; }

void Window::becomeKeyWindow() {
    if (delegate_) delegate_->windowDidBecomeKey({kWindowDidBecomeKeyNotification, this, {}});
    post(kWindowDidBecomeKeyNotification);
}

void Window::resignKeyWindow() {
    if (delegate_) delegate_->windowDidResignKey({kWindowDidResignKeyNotification, this, {}});
    post(kWindowDidResignKeyNotification);
}

// ---------------------------------------------------------------- appearance

double Window::alphaValue() const {
    if (alphaAnimation_) return alphaAnimation_->valueAt(now());
    return alpha_;
}

void Window::setAlphaValue(double alpha) {
    // The same cancelling as in setFrame_display, with a counter of its own, so fading and moving
    // do not interrupt each other.
    alphaAnimation_.reset();
    ++alphaGeneration_;
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    pushAlphaToServer();
}

void Window::setOpaque(bool opaque) {
    opaque_ = opaque;
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowOpaque(n, opaque);
}

void Window::setHasShadow(bool on) {
    hasShadow_ = on;
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowHasShadow(n, on);
}

void Window::setIgnoresMouseEvents(bool ignores) {
    ignoresMouse_ = ignores;
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowIgnoresMouse(n, ignores);
}

void Window::setStyleMask(WindowStyleMask style) {
    // Must be worked out before style_ changes, because the title bar height depends on it.
    // Dropping the title bar from a frame 322 high with a bar of 22 leaves one of 300 at the same
    // origin.
    const Rect content = contentRectForFrameRect(frame_);
    style_ = style;
    // The content stays where it is; the frame grows or loses the title bar.
    frame_ = frameRectForContentRect(content);
    // The server's title bar and buttons follow the style: make it anew.
    if (auto n = existing(serverWindow_, serverGeneration_)) {
        // Read before the window is destroyed, as it cannot be asked afterwards.
        const bool visible = windowServerBackend().isWindowOrderedIn(n);
        ProgramWindows::shared().unregisterWindow(this);
        windowServerBackend().destroyWindow(n);
        // Forgetting the old number makes orderFront create a window with the new style. A window
        // that was not visible gets its new one when it is next needed.
        detachFromServer();
        if (visible) orderFront();
    }
    layoutContentView();
}

void Window::setTitle(std::string title) {
    title_ = std::move(title);
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setProgramWindowTitle(n, title_);
}

void Window::setMovable(bool on) { movable_ = on; }

void Window::setAccessibilityElement(bool on) {
    accessible_ = on;
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowAccessible(n, on);
}

void Window::Animator::setAlphaValue(double alpha) {
    const AnimationContext& group = AnimationContext::currentContext();
    if (group.duration() <= 0) {
        window_.setAlphaValue(alpha);
        return;
    }
    const std::uint64_t generation = ++window_.alphaGeneration_;
    // Starts from the presented alpha, so a fade reversed halfway turns round without a jump. The
    // end value is clamped here because the animation reads it directly; the commit clamps its own
    // copy in setAlphaValue.
    window_.alphaAnimation_ = group.animation(window_.alphaValue(), std::clamp(alpha, 0.0, 1.0));
    ProgramWindows::shared().startAnimationTicks();
    // The callback captures the window and not this: animator() returns a temporary that is gone
    // long before the commit runs.
    Window& w = window_;
    scheduleAnimationCommit(group.duration(), w.alive_, [&w, generation, alpha] {
        if (w.alphaGeneration_ == generation) w.setAlphaValue(alpha);
    });
}

void Window::Animator::setFrame_display(const Rect& frame, bool display) {
    const AnimationContext& group = AnimationContext::currentContext();
    if (group.duration() <= 0) {
        window_.setFrame_display(frame, display);
        return;
    }
    const std::uint64_t generation = ++window_.frameGeneration_;
    // Duration and timing come from the current animation group, so animationResizeTime has no say
    // on this path.
    window_.frameAnimation_ = group.animation(window_.frame(), frame);
    ProgramWindows::shared().startAnimationTicks();
    Window& w = window_;
    scheduleAnimationCommit(group.duration(), w.alive_, [&w, generation, frame, display] {
        if (w.frameGeneration_ == generation) w.setFrame_display(frame, display);
    });
}

// ------------------------------------------------------------------- closing

void Window::performClose(const void*) {
    // A set action replaces the whole procedure: neither the delegate's question nor close() runs
    // unless the action does it.
    if (closeButtonAction_) {
        closeButtonAction_();
        return;
    }
    // Only this path asks; calling close() directly gives the delegate no chance to refuse.
    if (delegate_ && !delegate_->windowShouldClose(*this)) return;
    close();
}

void Window::close() {
    // Ordering out, leaving the parent and unregistering can each drop a reference; this one keeps
    // the window alive to the end of the function.
    const std::shared_ptr<Window> keep = weak_from_this().lock();
    // Delegate and observers hear of the closing first, while the window still has its children,
    // its parent and its server window.
    if (delegate_) delegate_->windowWillClose({kWindowWillCloseNotification, this, {}});
    post(kWindowWillCloseNotification);
    // Must come before the children are let go, since orderOut finds them through children_.
    orderOut();
    // The children went out with the window; they are let go with it.
    for (const ChildWindow& child : std::vector<ChildWindow>(children_)) removeChildWindow(*child.window);
    if (parent_) parent_->removeChildWindow(*this);
    ProgramWindows::shared().unregisterWindow(this);
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().destroyWindow(n);
    // The object itself stays usable for whoever still holds it: ordering it in again makes and
    // registers a new server window.
    detachFromServer();
}

void Window::miniaturize(const void*) {
    // Makes the server window if there is none yet, while deminiaturize only acts on an existing
    // one.
    if (auto n = serverWindow()) windowServerBackend().setWindowMinimized(n, true);
    if (delegate_) delegate_->windowDidMiniaturize({"NSWindowDidMiniaturizeNotification", this, {}});
}

void Window::deminiaturize(const void*) {
    if (auto n = existing(serverWindow_, serverGeneration_)) windowServerBackend().setWindowMinimized(n, false);
    if (delegate_) delegate_->windowDidDeminiaturize({"NSWindowDidDeminiaturizeNotification", this, {}});
}

bool Window::isMiniaturized() const {
    const ServerWindowNumber n = existing(serverWindow_, serverGeneration_);
    return n && windowServerBackend().isWindowMinimized(n);
}

// ------------------------------------------------------------------- drawing

void Window::drawContent(GraphicsContext& ctx) {
    const Rect f = frame();
    ctx.saveState();
    // Base coordinates: origin at the bottom left, y upwards.
    ctx.translate(0, f.height());
    // Together with the translation this maps y to height - y: in a frame 300 high, base y 0 lands
    // on device y 300 and base y 300 on 0.
    ctx.scale(1, -1);
    const Rect content({0, 0}, contentRectForFrameRect(f).size);
    // The content starts at the base origin and ends below the title bar, so neither the
    // background nor a view can paint over that strip.
    ctx.clipToRect(content);
    const Color background = backgroundColor_.value_or(kWindowBackground);
    // A fully transparent background is not filled, which leaves what the context already holds.
    if (background.alpha > 0) ctx.fillRect(content, background);
    if (contentView_) contentView_->displayInContext(ctx);
    ctx.restoreState();
}

void Window::display() {
    // Nothing keeps pixels between pictures: a window is drawn whenever the
    // desktop is drawn. What display does is clear the marks.
    std::vector<View*> stack;
    // Walks the tree with a stack of its own instead of recursion; the order of visits does not
    // matter, as each view only has its mark cleared.
    if (contentView_) stack.push_back(contentView_.get());
    while (!stack.empty()) {
        View* v = stack.back();
        stack.pop_back();
        v->setNeedsDisplay(false);
        for (const auto& s : v->subviews()) stack.push_back(s.get());
    }
}

void Window::displayIfNeeded() { display(); }

void Window::update() {
    if (delegate_) delegate_->windowDidUpdate({"NSWindowDidUpdateNotification", this, {}});
}

void Window::post(const char* name) { NotificationCenter::defaultCenter().post(Notification{name, this, {}}); }

// Takes over a frame the server has already applied. It does not use applyFrame, which would push
// the frame straight back to the server.
void Window::serverFrameChanged() {
    const ServerWindowNumber n = existing(serverWindow_, serverGeneration_);
    if (!n) return;
    const Rect f = screenFromGlobal(windowServerBackend().windowFrame(n));
    // applyFrame stores frame_ before pushing it, so a report of that same frame ends here and the
    // listeners are not told twice.
    if (f == frame_) return;
    // The server's frame wins over a running animation, whose pending commit is made void as well.
    frameAnimation_.reset();
    ++frameGeneration_;
    const Rect old = frame_;
    frame_ = f;
    layoutContentView();
    noteFrameChange(old);
}

} // namespace ns
