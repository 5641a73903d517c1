// The program's own windows on the desktop: levels and order, hit testing,
// key and main window, the delegate, the window list and Accessibility,
// and coordinate conversions on displays around the first.

#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Panel.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/WindowController.h"
#include "platform/quartz/WindowList.h"
#include "platform/sim/WindowParts.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;

namespace {

// Notes every press, drag and release with where it landed.
class NotingView : public ns::View {
public:
    using View::View;
    // One noted event. The position is in the view's own coordinates, not the window's, so tests
    // can compare it directly with a view point.
    struct Seen {
        ns::EventType type;
        Point inView;
        std::int64_t clicks;
    };
    std::vector<Seen> seen;
    bool flipped = false;
    // While false, a click that activates the program is not delivered to the view. Tests that
    // click while another application may be active set it to true.
    bool firstMouse = false;

    bool isFlipped() const override { return flipped; }
    bool acceptsFirstMouse(const ns::Event&) const override { return firstMouse; }
    void mouseDown(const ns::Event& e) override { note(e); }
    void mouseDragged(const ns::Event& e) override { note(e); }
    void mouseUp(const ns::Event& e) override { note(e); }
    void rightMouseDown(const ns::Event& e) override { note(e); }
    void rightMouseUp(const ns::Event& e) override { note(e); }
    void otherMouseDown(const ns::Event& e) override { note(e); }
    void scrollWheel(const ns::Event& e) override { note(e); }

private:
    void note(const ns::Event& e) {
        // Converting from a null view means from window coordinates. The conversion takes the
        // view's origin and its flipped state into account, so a click at window (205, 65) in a
        // flipped view with frame (200, 20, 100, 50) is noted as (5, 5).
        seen.push_back({e.type(), convertPoint_fromView(e.locationInWindow(), nullptr), e.clickCount()});
    }
};

// Keeps what the window reports in the order it was reported. The list only grows, so a test
// either clears it before the step it looks at or expects the earlier entries as well.
class Delegate : public ns::WindowDelegate {
public:
    std::vector<std::string> heard;
    bool allowClose = true;
    void windowDidMove(const ns::Notification&) override { heard.push_back("moved"); }
    void windowDidResize(const ns::Notification&) override { heard.push_back("resized"); }
    void windowDidBecomeKey(const ns::Notification&) override { heard.push_back("key"); }
    void windowDidResignKey(const ns::Notification&) override { heard.push_back("resign key"); }
    bool windowShouldClose(ns::Window&) override {
        heard.push_back("should close");
        return allowClose;
    }
    void windowWillClose(const ns::Notification&) override { heard.push_back("will close"); }
};

class ProgramWindowTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // This display fixes the conversion used by the numbers below: screen coordinates start at
        // its bottom left with y up, global ones at its top left with y down, so screen y is 900
        // minus global y.
        addDisplay({0, 0, 1440, 900});
    }

    // A window whose content fills `screenContent` (screen coordinates)
    // with one noting view over all of it.
    std::shared_ptr<ns::Window> makeWindow(const Rect& screenContent, ns::WindowStyleMask style, int level,
                                           std::shared_ptr<NotingView>* view = nullptr) {
        // The rectangle given here is the content's. A titled window's frame comes out 28 points
        // taller, while a borderless one's frame equals it.
        auto w = std::make_shared<ns::Window>(screenContent, style);
        w->setLevel(level);
        auto v = std::make_shared<NotingView>(Rect({0, 0}, screenContent.size));
        w->contentView()->addSubview(v);
        if (view) *view = v;
        return w;
    }

    // Presses act where the pointer is, so it moves first. A noting view that takes a left click
    // records two events, the press and the release, which is why the tests count in twos.
    void clickAt(Point global, sim::MouseButton b = sim::MouseButton::Left) {
        desk().moveMouse(global);
        desk().mouseDown(b);
        desk().mouseUp(b);
    }

    // Answers the desktop's own record of the window, or null once the window is closed. The
    // record's frame is in global coordinates, unlike the one from the window's frame().
    const sim::Window* serverWindow(const ns::Window& w) { return desk().window(static_cast<sim::WindowNumber>(w.windowNumber())); }
};

TEST_F(ProgramWindowTest, AProgramWindowIsADesktopWindowOfTheProgramAtItsLevel) {
    auto w = makeWindow({100, 500, 400, 300}, ns::kWindowStyleMaskTitled | ns::kWindowStyleMaskClosable, 1500);
    w->setTitle("Overlay");
    EXPECT_FALSE(w->isVisible());
    w->orderFront();
    ASSERT_TRUE(w->isVisible());
    const sim::Window* sw = serverWindow(*w);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->owner, desk().ownPid());
    EXPECT_EQ(sw->layer, 1500);
    EXPECT_EQ(sw->title, "Overlay");
    // Screen (100, 500) with 300 of content and a 28-point title bar: the
    // global top is 900 - 828.
    EXPECT_EQ(sw->frame, Rect(100, 72, 400, 328));
    // The same rectangle seen from the bottom left: its global bottom edge is 72 + 328 = 400, and
    // 900 - 400 gives 500.
    EXPECT_EQ(w->frame(), Rect(100, 500, 400, 328));

    const auto list = cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, cg::kNullWindowID);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().number, static_cast<cg::WindowID>(w->windowNumber()));
    EXPECT_EQ(list.front().ownerPID, desk().ownPid());
    EXPECT_EQ(list.front().layer, 1500);

    w->orderOut();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(desk().isOnScreen(static_cast<sim::WindowNumber>(w->windowNumber())));
    // The record is still there after orderOut but not after close, so the number is copied out
    // before sw stops being usable.
    const sim::WindowNumber number = sw->number;
    w->close();
    EXPECT_EQ(desk().window(number), nullptr) << "a closed window leaves the desktop";
}

// The window server keeps a titled window's title bar on its display below
// the menu bar, when it is shown and when it is moved; a window without a
// title bar goes where it is put.
TEST_F(ProgramWindowTest, ATitledWindowStaysBelowTheMenuBar) {
    const auto second = addDisplay({1440, -200, 1280, 1024});
    // The second display's top lies 200 points above the first one's, so the limit there is its
    // own top edge plus its own menu bar, not the 25 of the first display.
    const double secondTop = desk().display(second)->frame.minY() + desk().menuBarHeight(second);
    // The tops follow from the content rectangles. For the third case the content ends at 300 +
    // 200 = 500, the title bar at 528, so the global top is 372; moved up by 400 it would be at
    // -28 and is held at 25. The borderless window has no title bar to add and goes from -100 to
    // -500 unhindered.
    const struct {
        const char* name;
        ns::WindowStyleMask style;
        Rect screenContent;
        double shownTop; // the global top the server shows it at
        double movedTop; // and after it was moved 400 points up
    } cases[] = {
        {"titled, above the top", ns::kWindowStyleMaskTitled, {100, 800, 300, 200}, 25, 25},
        {"titled, in the menu bar", ns::kWindowStyleMaskTitled, {100, 660, 300, 200}, 25, 25},
        {"titled, below it", ns::kWindowStyleMaskTitled, {100, 300, 300, 200}, 900 - 528, 25},
        {"titled, on the second display", ns::kWindowStyleMaskTitled, {1500, 1000, 300, 200}, secondTop, secondTop},
        {"borderless", ns::kWindowStyleMaskBorderless, {100, 800, 300, 200}, 900 - 1000, 900 - 1400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = makeWindow(c.screenContent, c.style, 0);
        w->orderFront();
        EXPECT_EQ(serverWindow(*w)->frame.minY(), c.shownTop);
        EXPECT_EQ(w->frame(), desk().screenFromGlobal(serverWindow(*w)->frame)) << "the window knows where it is";
        // The move starts from the frame the window has now, after any correction by the server,
        // not from the rectangle it was made with. The frame checks on both sides of it fail if
        // the window keeps the requested position instead of the corrected one.
        w->setFrameOrigin({w->frame().origin.x, w->frame().origin.y + 400});
        EXPECT_EQ(serverWindow(*w)->frame.minY(), c.movedTop);
        EXPECT_EQ(w->frame(), desk().screenFromGlobal(serverWindow(*w)->frame));
        w->close();
    }
}

TEST_F(ProgramWindowTest, OrderingKeepsLevelsAndHonoursRelativeRequests) {
    const auto app = addApp("Editor");
    const auto other = addWindow(app, "Other", {0, 0, 300, 300});
    auto normalA = makeWindow({0, 0, 100, 100}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
    auto normalB = makeWindow({0, 0, 100, 100}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
    auto floating = makeWindow({0, 0, 100, 100}, ns::kWindowStyleMaskBorderless, ns::kFloatingWindowLevel);
    // Ordered first on purpose: the two normal windows ordered to the front after it must still
    // end up beneath it.
    floating->orderFront();
    normalA->orderFront();
    normalB->orderFront();
    auto n = [](const auto& w) { return static_cast<sim::WindowNumber>(w->windowNumber()); };
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(floating), n(normalB), n(normalA), other}));
    // The program's own windows in order follow every change of the order.
    auto& program = ns::ProgramWindows::shared();
    EXPECT_EQ(program.orderedWindows(), (std::vector<ns::Window*>{floating.get(), normalB.get(), normalA.get()}));

    // The back means the back of its level across all applications, so normalB also goes behind
    // the Editor's window. The program's own list leaves that window out and only shows normalB
    // behind normalA.
    normalB->orderBack();
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(floating), n(normalA), other, n(normalB)}));
    EXPECT_EQ(program.orderedWindows(), (std::vector<ns::Window*>{floating.get(), normalA.get(), normalB.get()}));
    // Placing it relative to normalA also brings it back in front of the other application's
    // window, since normalA is already there.
    normalB->orderWindow_relativeTo(ns::WindowOrderingMode::Above, normalA->windowNumber());
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(floating), n(normalB), n(normalA), other}));
    EXPECT_EQ(program.orderedWindows(), (std::vector<ns::Window*>{floating.get(), normalB.get(), normalA.get()}));
    {
        auto later = makeWindow({0, 0, 100, 100}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
        later->orderFront();
        EXPECT_EQ(program.orderedWindows(),
                  (std::vector<ns::Window*>{floating.get(), later.get(), normalB.get(), normalA.get()}));
        // The program's list is made of plain pointers, so closing must take this window out
        // before the shared pointer releases it at the end of the block.
        later->close();
    }
    EXPECT_EQ(program.orderedWindows(), (std::vector<ns::Window*>{floating.get(), normalB.get(), normalA.get()}));
    normalB->orderWindow_relativeTo(ns::WindowOrderingMode::Below, normalA->windowNumber());
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(floating), n(normalA), n(normalB), other}));
    // A window of another level is no anchor: the request keeps the level.
    normalB->orderWindow_relativeTo(ns::WindowOrderingMode::Above, floating->windowNumber());
    // Before the request normalB was third, behind normalA. It now leads its own level, which is
    // second place overall, because the floating window stays above it.
    EXPECT_EQ(desk().windowOrder().at(1), n(normalB));

    // Changing the level of a visible window moves it at once, without another order call. The
    // status level lies above the floating one, so normalA passes both other windows.
    normalA->setLevel(ns::kStatusWindowLevel);
    EXPECT_EQ(desk().windowOrder().front(), n(normalA));
    EXPECT_EQ(ns::ProgramWindows::shared().orderedWindows(),
              (std::vector<ns::Window*>{normalA.get(), floating.get(), normalB.get()}));
}

// Which window a click reaches: the topmost under the pointer by level,
// looking through windows that ignore the mouse; another application's
// window in front takes it away from the program.
TEST_F(ProgramWindowTest, ClicksReachTheTopmostWindowThatTakesTheMouse) {
    std::shared_ptr<NotingView> normalView, floatingView, overlayView;
    auto normal = makeWindow({100, 400, 300, 300}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel, &normalView);
    auto floating = makeWindow({150, 450, 300, 300}, ns::kWindowStyleMaskBorderless, ns::kFloatingWindowLevel, &floatingView);
    auto overlay = makeWindow({0, 0, 1440, 900}, ns::kWindowStyleMaskBorderless, 1500, &overlayView);
    // The clicks below must count even when they are the ones that activate the program, as the
    // last one is after the Editor took the focus.
    for (auto* v : {normalView.get(), floatingView.get(), overlayView.get()}) v->firstMouse = true;
    overlay->setIgnoresMouseEvents(true);
    floating->orderFront();
    overlay->orderFront();
    normal->orderFront(); // ordered last, still below the floating window

    // In global coordinates the normal window covers x 100 to 400 and y 200 to 500, the floating
    // one x 150 to 450 and y 150 to 450, so (200, 400) lies in both. The overlay covers the whole
    // display.
    const Point both{200, 400}; // global: screen y 500, inside both
    clickAt(both);
    EXPECT_EQ(floatingView->seen.size(), 2u);
    EXPECT_TRUE(normalView->seen.empty());
    EXPECT_TRUE(overlayView->seen.empty());

    floating->setIgnoresMouseEvents(true);
    clickAt(both);
    // This is the view's first click, as the one before went to the floating window. The count
    // stays at 2 for the next check, which proves that the third click did not arrive.
    EXPECT_EQ(normalView->seen.size(), 2u);

    const auto app = addApp("Editor");
    const auto other = addWindow(app, "Other", {0, 0, 1000, 800});
    // Focusing puts the Editor's window in front of the normal one at the same level. The two
    // higher windows still ignore the mouse, so nothing of the program's is left to take the
    // click.
    desk().focusWindow(other);
    clickAt(both);
    EXPECT_EQ(normalView->seen.size(), 2u) << "the other application's window is in front";
    EXPECT_EQ(desk().windowAt(both), other);

    overlay->setIgnoresMouseEvents(false);
    clickAt(both);
    EXPECT_EQ(overlayView->seen.size(), 2u) << "level 1500 is above every normal window";
}

TEST_F(ProgramWindowTest, PressDragAndReleaseGoToTheViewThePressBeganIn) {
    std::shared_ptr<NotingView> left;
    auto w = makeWindow({100, 300, 400, 300}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel, &left);
    left->setFrame({0, 0, 200, 300});
    // The two views share the window at window x 200, which is global x 300. This one does not
    // overlap the left view, so each point in the content belongs to one of them.
    auto right = std::make_shared<NotingView>(Rect{200, 0, 200, 300});
    w->contentView()->addSubview(right);
    left->firstMouse = true;
    w->orderFront();

    desk().moveMouse({150, 400}); // screen (150, 500): window (50, 200)
    desk().mouseDown();
    desk().moveMouse({450, 420}); // over the right view, then off the window
    desk().moveMouse({700, 420});
    desk().mouseUp();
    // The press, two drags and the release. The first drag passes over the right view and the
    // second is outside the window, yet the left view gets them all.
    ASSERT_EQ(left->seen.size(), 4u);
    EXPECT_EQ(left->seen[0].type, ns::EventType::LeftMouseDown);
    EXPECT_EQ(left->seen[0].inView, (Point{50, 200}));
    EXPECT_EQ(left->seen[2].type, ns::EventType::LeftMouseDragged);
    // Positions are not cut off at the view's edges: 700 - 100 gives x 600 in a view 200 wide, and
    // screen y 480 less the window's 300 gives y 180.
    EXPECT_EQ(left->seen[2].inView, (Point{600, 180}));
    EXPECT_EQ(left->seen[3].type, ns::EventType::LeftMouseUp);
    EXPECT_TRUE(right->seen.empty());

    // Right and other buttons, a double click, the scroll wheel.
    desk().moveMouse({350, 400});
    desk().mouseDown(sim::MouseButton::Right);
    desk().mouseUp(sim::MouseButton::Right);
    desk().mouseDown();
    desk().mouseUp();
    desk().mouseDown();
    desk().mouseUp();
    // No release follows for this button, and the noting view would not record one, so the
    // expected list holds a single event for it.
    desk().mouseDown(sim::MouseButton::Other);
    desk().scrollWheel(0, -3);
    std::vector<ns::EventType> types;
    for (const auto& s : right->seen) types.push_back(s.type);
    EXPECT_EQ(types, (std::vector<ns::EventType>{ns::EventType::RightMouseDown, ns::EventType::RightMouseUp,
                                                 ns::EventType::LeftMouseDown, ns::EventType::LeftMouseUp,
                                                 ns::EventType::LeftMouseDown, ns::EventType::LeftMouseUp,
                                                 ns::EventType::OtherMouseDown, ns::EventType::ScrollWheel}));
    // Entry 4 is the second left press, after the right pair and the first left pair. It counts 2
    // because the pointer did not move between the two clicks.
    EXPECT_EQ(right->seen[4].clicks, 2);
}

TEST_F(ProgramWindowTest, TheActivatingClickOnlyBringsTheWindowForwardUnlessTheViewTakesIt) {
    std::shared_ptr<NotingView> view;
    auto w = makeWindow({100, 300, 400, 300}, ns::kWindowStyleMaskTitled, ns::kNormalWindowLevel, &view);
    Delegate delegate;
    w->setDelegate(&delegate);
    // Ordering to the front shows the window without making it key, so the delegate has heard
    // nothing before the click.
    w->orderFront();
    const auto app = addApp("Editor");
    desk().activate(app);
    // The test means something only while another application is active; otherwise the first click
    // would be an ordinary one.
    ASSERT_FALSE(ns::Application::shared().isActive());

    clickAt({300, 400});
    EXPECT_TRUE(ns::Application::shared().isActive());
    EXPECT_TRUE(w->isKeyWindow());
    // The whole list is compared, so the activating click must make the window key exactly once
    // and report nothing else, such as a move.
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"key"});
    EXPECT_TRUE(view->seen.empty()) << "the first click activates only";
    // The same point again, now with the program active. The view's count of 2 comes from this
    // click alone.
    clickAt({300, 400});
    EXPECT_EQ(view->seen.size(), 2u);
    EXPECT_EQ(desk().keyWindow(), static_cast<sim::WindowNumber>(w->windowNumber()));
}

TEST_F(ProgramWindowTest, TheDelegateHearsMovesResizesAndTheCloseButton) {
    auto w = makeWindow({100, 300, 400, 300},
                        ns::kWindowStyleMaskTitled | ns::kWindowStyleMaskClosable, ns::kNormalWindowLevel);
    Delegate delegate;
    w->setDelegate(&delegate);
    w->makeKeyAndOrderFront();
    ns::Application::shared().activateIgnoringOtherApps(true);
    // Showing the window and activating the program make it key, which the delegate hears. That
    // entry is dropped so that the list starts with the frame changes.
    delegate.heard.clear();

    // The size stays the same, 300 of content plus 28 of title bar, so this is only a move. The
    // next call keeps the origin and changes the width, so it is only a resize. Each must bring
    // one message of its own kind.
    w->setFrame_display({120, 300, 400, 328}, true);
    w->setFrame_display({120, 300, 500, 328}, true);
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"moved", "resized"}));
    EXPECT_EQ(w->contentView()->frame(), Rect(0, 0, 500, 300));

    // The user drags the title bar: the window server moves it, the window
    // hears of it.
    delegate.heard.clear();
    // A copy, so the points of the drag stay put while the window moves. Ten points below the top
    // edge lies inside the 28-point title bar.
    const Rect g = serverWindow(*w)->frame;
    desk().moveMouse({g.midX(), g.minY() + 10});
    desk().mouseDown();
    desk().moveMouse({g.midX() + 30, g.minY() + 50});
    desk().mouseUp();
    // The pointer went 30 right and 40 down. Down is a larger global y but a smaller screen y, so
    // the origin goes from (120, 300) to (150, 260).
    EXPECT_EQ(w->frame(), Rect(150, 260, 500, 328));
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"moved"});

    // The close button asks the delegate; a refusal keeps the window.
    const Rect closeButton = sim::partFrame(*serverWindow(*w), {sim::WindowPart::CloseButton});
    delegate.allowClose = false;
    delegate.heard.clear();
    clickAt({closeButton.midX(), closeButton.midY()});
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"should close"});
    EXPECT_TRUE(w->isVisible());
    delegate.allowClose = true;
    clickAt({closeButton.midX(), closeButton.midY()});
    // The first entry is the refusal and the other three belong to the second click. The delegate
    // hears of the closing while the window is still key and of the lost key state after that.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"should close", "should close", "will close", "resign key"}));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ProgramWindowTest, OnlyWindowsThatCanBecomeKeyDoAndAWindowControllerShowsItsWindow) {
    auto borderless = makeWindow({0, 0, 100, 100}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
    // It has the same borderless style as the plain window above. Only the class differs, and that
    // decides whether it can become key.
    auto panel = std::make_shared<ns::Panel>(Rect{0, 0, 100, 100}, ns::kWindowStyleMaskBorderless);
    ns::Application::shared().activateIgnoringOtherApps(true);
    borderless->makeKeyAndOrderFront();
    EXPECT_FALSE(borderless->isKeyWindow());
    panel->makeKeyAndOrderFront();
    EXPECT_TRUE(panel->isKeyWindow());
    // A panel may take the keyboard but does not become the main window, so the two states have to
    // be tracked apart.
    EXPECT_FALSE(panel->isMainWindow());

    // Makes its window only when asked to show it. The counter tells whether a second showWindow
    // loads again or uses the window it already has.
    class Controller : public ns::WindowController {
    public:
        int loaded = 0;
        void loadWindow() override {
            setWindow(std::make_shared<ns::Window>(Rect{10, 10, 200, 100}, ns::kWindowStyleMaskTitled));
        }
        void windowDidLoad() override { ++loaded; }
    };
    Controller controller;
    controller.showWindow();
    controller.showWindow();
    EXPECT_EQ(controller.loaded, 1);
    ASSERT_TRUE(controller.window());
    EXPECT_TRUE(controller.window()->isKeyWindow());
    EXPECT_TRUE(controller.window()->isMainWindow());
    // There is one key window at a time: showing the controller's window took that state from the
    // panel.
    EXPECT_FALSE(panel->isKeyWindow());
    // Events and actions the window does not handle go on to its controller.
    EXPECT_EQ(controller.window()->nextResponder(), &controller);
    controller.close();
    // The controller still holds its window after closing it, so it can be asked here; it is
    // hidden, not gone.
    EXPECT_FALSE(controller.window()->isVisible());
}

// As the system does: when the key window closes or is ordered out, the
// frontmost other visible window of the program that can become key takes
// the keyboard, so that its keys keep working without a click.
TEST_F(ProgramWindowTest, WhenTheKeyWindowGoesTheNextWindowThatCanBecomeKeyTakesOver) {
    auto back = makeWindow({100, 100, 300, 200}, ns::kWindowStyleMaskTitled, ns::kNormalWindowLevel);
    auto borderless = makeWindow({150, 150, 300, 200}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
    auto front = makeWindow({200, 200, 300, 200}, ns::kWindowStyleMaskTitled, ns::kNormalWindowLevel);
    ns::Application::shared().activateIgnoringOtherApps(true);
    back->makeKeyAndOrderFront();
    // Put between the two titled windows, so that it is the frontmost one left when the front
    // window closes. It cannot become key and has to be passed over.
    borderless->orderFront();
    front->makeKeyAndOrderFront();
    ASSERT_TRUE(front->isKeyWindow());
    front->close();
    EXPECT_TRUE(back->isKeyWindow());
    EXPECT_TRUE(back->isMainWindow());
    // No other window can take it: none is key.
    back->orderOut();
    // The borderless window is still visible here, but it does not qualify, so both states become
    // empty instead of falling to it.
    EXPECT_EQ(ns::ProgramWindows::shared().keyWindow(), nullptr);
    EXPECT_EQ(ns::ProgramWindows::shared().mainWindow(), nullptr);
}

TEST_F(ProgramWindowTest, AccessibilitySeesTheProgramsWindowsUnlessOneIsNoElement) {
    auto listed = makeWindow({100, 400, 300, 200}, ns::kWindowStyleMaskTitled, ns::kNormalWindowLevel);
    listed->setTitle("Listed");
    auto hiddenFromAX = makeWindow({600, 400, 300, 200}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
    // Takes the window out of the Accessibility list only. It is still ordered to the front and
    // remains a normal window for the desktop.
    hiddenFromAX->setAccessibilityElement(false);
    listed->orderFront();
    hiddenFromAX->orderFront();

    const auto windows = ax::copyAttributeValue(ax::application(desk().ownPid()), "AXWindows");
    ASSERT_TRUE(windows.ok());
    // A value that is not a list of elements becomes an empty list, so it fails at the size check
    // below instead of being dereferenced.
    const auto elements = windows.value.asElements().value_or(std::vector<ax::Element>{});
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(ax::copyAttributeValue(elements[0], "AXTitle").value.asString(), "Listed");
    // Positions here are global. The point (200, 400) is screen y 500, inside the listed window's
    // content and well to the left of the other window.
    const auto hit = ax::copyElementAtPosition(ax::systemWide(), 200, 400);
    ASSERT_TRUE(hit.ok());
    EXPECT_EQ(ax::getPid(hit.value).value, desk().ownPid());
}

// A copy handed back (alpha 0) lets clicks through to the window beneath.
TEST_F(ProgramWindowTest, AFullyTransparentWindowLetsThePointerThrough) {
    std::shared_ptr<NotingView> view;
    auto copy = makeWindow({100, 400, 300, 200}, ns::kWindowStyleMaskBorderless, 3, &view);
    view->firstMouse = true;
    copy->orderFront();
    const auto app = addApp("Editor");
    // Exactly beneath the copy: its screen y 400 and height 200 give a global top of 900 - 600 =
    // 300. Every click on one is therefore also over the other.
    const auto real = addWindow(app, "Real", {100, 300, 300, 200});
    // The copy keeps its place in the order and does not ask to ignore the mouse. Transparency
    // alone makes the difference.
    copy->setAlphaValue(0);
    clickAt({200, 400});
    EXPECT_TRUE(view->seen.empty());
    EXPECT_EQ(desk().frontmostPid(), app);
    EXPECT_EQ(desk().windowAt({200, 400}), real);
    // Made opaque again, it takes the click although the Editor is now the active application. It
    // needs no new ordering, and its view accepts the activating click.
    copy->setAlphaValue(1);
    clickAt({200, 400});
    EXPECT_EQ(view->seen.size(), 2u);
}

// Conversions between a view, its window, the screen and the global
// coordinates of the window server, on a display beside the first one.
struct Arrangement {
    const char* name;
    Rect secondGlobal;
};

// Runs each test below once per arrangement, with the 1440 by 900 display from SetUp always
// present as the first one.
class ConversionTest : public ProgramWindowTest, public ::testing::WithParamInterface<Arrangement> {};

TEST_P(ConversionTest, ViewPointsReachTheScreenAndTheDesktopAlike) {
    const auto id = addDisplay(GetParam().secondGlobal);
    // The second display in screen coordinates, where its origin may be negative or above 900. The
    // one above the first starts at y 900, and the one below, with global y 900 to 1700, starts at
    // -800.
    const Rect sf = desk().screenFrame(id);
    std::shared_ptr<NotingView> plain;
    auto w = makeWindow({sf.minX() + 100, sf.minY() + 50, 400, 300}, ns::kWindowStyleMaskTitled,
                        ns::kNormalWindowLevel, &plain);
    plain->setFrame({10, 20, 100, 50});
    plain->firstMouse = true;
    auto flipped = std::make_shared<NotingView>(Rect{200, 20, 100, 50});
    flipped->flipped = true;
    flipped->firstMouse = true;
    w->contentView()->addSubview(flipped);
    w->orderFront();

    EXPECT_EQ(w->screen(), ns::Screen(id));
    const Rect g = serverWindow(*w)->frame;
    // The window's own frame and the server's record must be the same rectangle through the
    // desktop's conversion, on a display whose origin is not (0, 0).
    EXPECT_EQ(g, desk().globalFromScreen(w->frame()));
    // View (5, 5) plus the view's origin (10, 20) is window (15, 25). The content starts at (100,
    // 50) on the display, which gives (115, 75) from its corner.
    EXPECT_EQ(w->convertPointToScreen(plain->convertPoint_toView({5, 5}, nullptr)),
              (Point{sf.minX() + 115, sf.minY() + 75}));
    // Flipped: y runs down from the view's top edge at window y 70.
    EXPECT_EQ(flipped->convertPoint_toView({5, 5}, nullptr), (Point{205, 65}));
    // By way of window coordinates: (5, 5) in the plain view is window (15, 25). From the flipped
    // view's left edge that is 15 - 200 = -185, and from its top edge 70 - 25 = 45.
    EXPECT_EQ(flipped->convertPoint_fromView({5, 5}, plain.get()), (Point{-185, 45}));
    // A flipped rectangle's origin is its upper corner. In the window this one reaches from y 20
    // to 30, so its origin becomes 70 - 30 = 40, where converting the lower corner alone would
    // give 50.
    EXPECT_EQ(plain->convertRect_toView({0, 0, 10, 10}, flipped.get()), (Rect{-190, 40, 10, 10}));
    EXPECT_EQ(w->convertRectFromScreen(w->convertRectToScreen({3, 4, 5, 6})), (Rect{3, 4, 5, 6}));

    // A click at the global point of view point (5, 5) lands there.
    const Point screenPoint = w->convertPointToScreen(flipped->convertPoint_toView({5, 5}, nullptr));
    // The point goes from the view through window and screen to the desktop, and the event comes
    // back the opposite way. Both directions must agree for the view to note the point it started
    // from.
    clickAt(desk().globalFromScreen(screenPoint));
    ASSERT_EQ(flipped->seen.size(), 2u);
    EXPECT_EQ(flipped->seen[0].inView, (Point{5, 5}));
    clickAt(desk().globalFromScreen(w->convertPointToScreen(plain->convertPoint_toView({7, 9}, nullptr))));
    ASSERT_EQ(plain->seen.size(), 2u);
    // Seven and nine differ, so swapped axes would show, and 9 is far from 41, which a wrongly
    // flipped view of height 50 would report.
    EXPECT_EQ(plain->seen[0].inView, (Point{7, 9}));
}

// Each second display touches one edge of the first, so negative and positive offsets are covered
// on both axes. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(Displays, ConversionTest,
                         ::testing::Values(Arrangement{"Left", {-1280, 100, 1280, 800}},
                                           Arrangement{"Right", {1440, -200, 1920, 1080}},
                                           Arrangement{"Above", {-200, -1080, 1920, 1080}},
                                           Arrangement{"Below", {300, 900, 1280, 800}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(ProgramWindowTest, DeactivationResignsTheKeyWindowAndHidesPanelsUntilTheProgramIsBack) {
    auto w = makeWindow({100, 400, 300, 200}, ns::kWindowStyleMaskTitled, ns::kNormalWindowLevel);
    auto panel = std::make_shared<ns::Panel>(Rect{500, 400, 200, 200}, ns::kWindowStyleMaskTitled);
    Delegate delegate;
    w->setDelegate(&delegate);
    ns::Application::shared().activateIgnoringOtherApps(true);
    panel->orderFront();
    w->makeKeyAndOrderFront();
    // Drops the messages from showing the window, so the list starts with what deactivation
    // causes.
    delegate.heard.clear();

    const auto app = addApp("Editor");
    desk().activate(app);
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"resign key"});
    EXPECT_FALSE(w->isKeyWindow());
    EXPECT_FALSE(panel->isVisible()) << "a panel hides while the program is not active";
    EXPECT_TRUE(w->isVisible());

    ns::Application::shared().activateIgnoringOtherApps(true);
    // The list was not cleared in between: one loss and one return, without repeats. The window
    // becomes key again without a click or another order call.
    EXPECT_EQ(delegate.heard, (std::vector<std::string>{"resign key", "key"}));
    EXPECT_TRUE(w->isKeyWindow());
    // The program did not order the panel in again. It comes back with the activation because it
    // was visible when the program was deactivated.
    EXPECT_TRUE(panel->isVisible());

    // A panel the program closes while it is hidden stays closed.
    desk().activate(app);
    // Closing must also cancel the pending return, or the next activation would show a panel the
    // program has closed.
    panel->close();
    ns::Application::shared().activateIgnoringOtherApps(true);
    EXPECT_FALSE(panel->isVisible());
}

} // namespace

namespace {

TEST_F(ProgramWindowTest, AWindowLeftOnNoDisplayComesBackToTheFirstAndHearsItMoved) {
    const auto side = addDisplay({1440, 0, 1280, 800});
    // It lies wholly on the side display, as its x of 1600 is past the first display's right edge
    // at 1440. With that display removed no part of it could be seen.
    auto w = makeWindow({1600, 400, 300, 200}, ns::kWindowStyleMaskBorderless, ns::kNormalWindowLevel);
    Delegate delegate;
    w->setDelegate(&delegate);
    w->orderFront();
    desk().removeDisplay(side);
    // Nothing in the program moved the window, so this message is how it learns of the new frame.
    // Being shown earlier added no entry.
    EXPECT_EQ(delegate.heard, std::vector<std::string>{"moved"});
    // Both origins are global top left corners, so the window's upper corner lands where the first
    // display's usable area begins.
    EXPECT_EQ(desk().globalFromScreen(w->frame()).origin, desk().globalVisibleFrame(desk().primaryDisplay()->id).origin);
}

} // namespace
