// Input into the program beyond the click: keys and the first responder,
// key equivalents, local and global monitors, tracking areas, cursors,
// and the order taps, program windows and applications see an event in.

#include "platform/appkit/Application.h"
#include "platform/appkit/Cursor.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/TrackingArea.h"
#include "platform/appkit/Window.h"
#include "platform/quartz/Cursor.h"
#include "platform/sim/Keyboard.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::EventType;
using ns::Point;
using ns::Rect;

namespace {

// Writes what it hears as short strings in order of arrival, so a test can compare a whole
// sequence at once. It takes the first mouse as well as the first responder, so a press is noted
// even when it activates the program.
class KeyView : public ns::View {
public:
    using View::View;
    std::vector<std::string> heard;
    std::string takes; // the key equivalent it takes
    bool acceptsFirstResponder() const override { return true; }
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }
    // A press notes the characters with modifiers applied and a release notes them without, so
    // Shift-a reads as down A, up a.
    void keyDown(const ns::Event& e) override { heard.push_back("down " + e.characters()); }
    void keyUp(const ns::Event& e) override { heard.push_back("up " + e.charactersIgnoringModifiers()); }
    // True ends the search for a taker; false passes the key on, to the hook and then to keyDown.
    bool performKeyEquivalent(const ns::Event& e) override {
        if (e.charactersIgnoringModifiers() != takes) return false;
        heard.push_back("equivalent " + takes);
        return true;
    }
    void mouseDown(const ns::Event&) override { heard.push_back("mouse down"); }
    // The suffix makes a comparison with plain "entered" fail if the event came without its
    // tracking area.
    void mouseEntered(const ns::Event& e) override {
        heard.push_back("entered" + std::string(e.trackingArea() ? "" : " without area"));
    }
    void mouseExited(const ns::Event&) override { heard.push_back("exited"); }
    void mouseMoved(const ns::Event& e) override {
        const Point p = convertPoint_fromView(e.locationInWindow(), nullptr);
        heard.push_back("moved " + ns::stringFromPoint(p));
    }
};

class ProgramEventTest : public test::SimDesktopFixture {
protected:
    // The window's content lies at global x 100..500, y 200..500 and the editor's window at x
    // 800..1200, y 100..500. They do not overlap, so a point picks one or the other. The program
    // is activated because keys reach its key window only while it is active.
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        other = addApp("Editor");
        otherWindow = addWindow(other, "Editor", {800, 100, 400, 400});
        window = std::make_shared<ns::Window>(Rect{100, 400, 400, 300}, ns::kWindowStyleMaskTitled);
        view = std::make_shared<KeyView>(Rect{0, 0, 400, 300});
        window->contentView()->addSubview(view);
        window->makeKeyAndOrderFront();
        ns::Application::shared().activateIgnoringOtherApps(true);
        window->makeFirstResponder(view.get());
    }

    // Modifiers are held around both the press and the release, so the key-up still carries them.
    // The name must be one keyCodeForName knows, since its result is dereferenced directly.
    void press(const char* key, sim::EventFlags flags = 0) {
        const int code = *sim::keyCodeForName(key);
        if (flags) desk().holdModifiers(flags);
        desk().keyDown(code);
        desk().keyUp(code);
        if (flags) desk().releaseModifiers(flags);
    }

    sim::Pid other = 0;
    sim::WindowNumber otherWindow = 0;
    std::shared_ptr<ns::Window> window;
    std::shared_ptr<KeyView> view;
};

TEST_F(ProgramEventTest, KeysGoToTheFirstResponderOfTheKeyWindowWhileTheProgramIsActive) {
    press("a");
    press("a", sim::kFlagShift);
    EXPECT_EQ(view->heard, (std::vector<std::string>{"down a", "up a", "down A", "up a"}));

    view->heard.clear();
    desk().activate(other);
    press("b");
    EXPECT_TRUE(view->heard.empty()) << "another application is active";
    EXPECT_FALSE(window->isKeyWindow());
}

TEST_F(ProgramEventTest, KeyEquivalentsGoToTheViewsThenTheHookThenTheFirstResponder) {
    std::vector<std::string> hook;
    ns::ProgramWindows::shared().setKeyEquivalentHandler([&](const ns::Event& e) {
        hook.push_back(e.charactersIgnoringModifiers());
        return e.charactersIgnoringModifiers() == "q";
    });
    view->takes = "w";
    // The view takes w, so the hook is not asked. The view refuses q, which the hook takes, and
    // both refuse e, which then arrives as an ordinary keyDown. Releases are no part of this
    // search: the view hears "up" for all three.
    press("w", sim::kFlagCommand);
    press("q", sim::kFlagCommand);
    press("e", sim::kFlagCommand);
    press("x"); // no Command: a plain key, no equivalent asked of the hook
    EXPECT_EQ(hook, (std::vector<std::string>{"q", "e"}));
    EXPECT_EQ(view->heard, (std::vector<std::string>{"equivalent w", "up w", "up q", "down e", "up e", "down x", "up x"}));
}

TEST_F(ProgramEventTest, LocalMonitorsSeeTheProgramsEventsFirstAndMaySwallowOrChangeThem) {
    std::vector<EventType> seen;
    const auto swallow = ns::EventMonitor::addLocalMonitorForEventsMatchingMask(
        ns::kEventMaskKeyDown | ns::kEventMaskLeftMouseDown, [&](const ns::Event& e) -> std::optional<ns::Event> {
            seen.push_back(e.type());
            // Returning no event stops the press here, so the view hears no mouse down.
            if (e.type() == EventType::LeftMouseDown) return std::nullopt;
            ns::Event changed = e;
            // The view gets the changed press as "down z". The release is outside the mask and
            // arrives untouched as "up a".
            changed.setCharacters("z", "z");
            return changed;
        });
    press("a");
    desk().moveMouse({300, 400});
    desk().mouseDown();
    desk().mouseUp();
    EXPECT_EQ(seen, (std::vector<EventType>{EventType::KeyDown, EventType::LeftMouseDown}));
    EXPECT_EQ(view->heard, (std::vector<std::string>{"down z", "up a"}));

    ns::EventMonitor::removeMonitor(swallow);
    // The pointer has not moved since the swallowed press, so the same press now reaches the view
    // while seen stays at two.
    desk().mouseDown();
    EXPECT_EQ(view->heard.back(), "mouse down");
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ProgramEventTest, GlobalMonitorsSeeOnlyWhatGoesToOtherApplicationsAndTapsComeFirst) {
    std::vector<std::string> order;
    desk().addInputFilter(
        [&](const sim::InputEvent& e) {
            if (e.type == sim::EventType::LeftMouseDown) order.push_back("tap");
            return true;
        },
        true);
    ns::EventMonitor::addGlobalMonitorForEventsMatchingMask(ns::kEventMaskLeftMouseDown | ns::kEventMaskKeyDown,
                                                          [&](const ns::Event& e) {
                                                              order.push_back(e.type() == EventType::KeyDown ? "global key"
                                                                                                             : "global");
                                                              // The click or key belongs to another application,
                                                              // so there is no window of the program to name.
                                                              EXPECT_EQ(e.window(), nullptr);
                                                          });
    ns::EventMonitor::addLocalMonitorForEventsMatchingMask(ns::kEventMaskLeftMouseDown, [&](const ns::Event& e) {
        order.push_back("local");
        return std::optional<ns::Event>(e);
    });

    desk().moveMouse({300, 400}); // the program's window
    desk().mouseDown();
    desk().mouseUp();
    desk().moveMouse({1000, 300}); // the editor's window
    desk().mouseDown();
    desk().mouseUp();
    // Releases are noted nowhere, so each click leaves two entries: the tap, then the local
    // monitor for the program's window or the global one for the editor's.
    EXPECT_EQ(order, (std::vector<std::string>{"tap", "local", "tap", "global"}));
    EXPECT_EQ(desk().frontmostPid(), other) << "the editor got its click";

    // Keys of other applications reach a global monitor only while the
    // program is trusted.
    order.clear();
    // The editor is active after its click, so k goes to it. The first press is heard; the second
    // comes after trust is withdrawn and is not, which leaves one entry.
    press("k");
    desk().setAccessibilityTrusted(false);
    press("k");
    EXPECT_EQ(order, std::vector<std::string>{"global key"});
}

TEST_F(ProgramEventTest, TrackingAreasHearThePointerEnterMoveAndLeaveAtTheTopWindowOnly) {
    view->addTrackingArea(std::make_shared<ns::TrackingArea>(
        Rect{100, 100, 100, 100}, ns::kTrackingMouseEnteredAndExited | ns::kTrackingMouseMoved | ns::kTrackingActiveAlways,
        view.get()));
    // Window (100, 400) + area (100, 100): screen x 200..300, y 500..600,
    // global y 300..400.
    desk().moveMouse({150, 350});
    // This move crosses into the area and gives "entered" without a "moved". The next, to (260,
    // 350), is screen y 900 - 350 = 550; less the window's origin (100, 400) that is (160, 150) in
    // the view. Repeating the point gives nothing new, and leaving gives "exited" alone.
    desk().moveMouse({250, 350});
    desk().moveMouse({260, 350});
    desk().moveMouse({260, 350});
    desk().moveMouse({350, 350});
    EXPECT_EQ(view->heard, (std::vector<std::string>{"entered", "moved {160, 150}", "exited"}));

    // Another window in front hides the area: the pointer over it is out.
    view->heard.clear();
    desk().moveMouse({250, 350});
    desk().setWindowFrame(otherWindow, {0, 0, 1440, 900});
    // The editor's window now covers the whole display. The pointer moves by one point and is
    // still within the area's bounds, but the area is no longer in the top window.
    desk().focusWindow(otherWindow);
    desk().moveMouse({251, 350});
    EXPECT_EQ(view->heard, (std::vector<std::string>{"entered", "exited"}));

    // An area active only in the key window is quiet while the program is
    // not active.
    view->heard.clear();
    auto second = std::make_shared<KeyView>(Rect{0, 0, 50, 50});
    window->contentView()->addSubview(second);
    second->addTrackingArea(std::make_shared<ns::TrackingArea>(
        Rect{0, 0, 50, 50}, ns::kTrackingMouseEnteredAndExited | ns::kTrackingActiveInKeyWindow, second.get()));
    // The window comes back in front without activating the program, so the silence is due to the
    // inactive program and not to a covering window. Global (120, 470) is window (20, 30), inside
    // the 50-point square.
    window->orderFront();
    desk().moveMouse({120, 470});
    EXPECT_TRUE(second->heard.empty());
}

TEST_F(ProgramEventTest, TrackingAreasFollowThePointerOverATransparentWindowAndThroughOtherApplicationsDrags) {
    view->addTrackingArea(std::make_shared<ns::TrackingArea>(
        Rect{100, 100, 100, 100}, ns::kTrackingMouseEnteredAndExited | ns::kTrackingActiveAlways, view.get()));
    // A fully transparent window lets clicks through, not the pointer.
    window->setAlphaValue(0);
    desk().moveMouse({250, 350});
    // No window takes a click at this point, since the editor's begins at x 800, and yet the area
    // hears the pointer.
    EXPECT_EQ(desk().windowAt({250, 350}), std::nullopt);
    desk().moveMouse({350, 350});
    EXPECT_EQ(view->heard, (std::vector<std::string>{"entered", "exited"}));

    // A drag that began in another application's window crosses the area.
    view->heard.clear();
    window->setAlphaValue(1);
    desk().moveMouse({900, 200});
    // The press lands in the editor's window, so the moves that follow are the editor's drag. The
    // area hears the pointer pass as if no button were down.
    desk().mouseDown();
    desk().moveMouse({250, 350});
    desk().moveMouse({350, 350});
    desk().mouseUp();
    EXPECT_EQ(view->heard, (std::vector<std::string>{"entered", "exited"}));

    // The program's own drags keep the areas quiet.
    view->heard.clear();
    desk().moveMouse({150, 350});
    // The press is at window (50, 150), in the view but outside the area. It follows a click in
    // the editor's window, so it may have to activate the program; acceptsFirstMouse lets the view
    // hear it even then.
    desk().mouseDown();
    desk().moveMouse({250, 350});
    desk().moveMouse({350, 350});
    desk().mouseUp();
    EXPECT_EQ(view->heard, (std::vector<std::string>{"mouse down"}));
}

TEST_F(ProgramEventTest, CursorsAreSetPushedAndPoppedOnTheSystemCursor) {
    // set replaces the current cursor and push stacks one over it, so the first pop brings the
    // resize cursor back. The second finds nothing left to uncover and falls back to the arrow.
    ns::Cursor::resizeLeftRightCursor().set();
    EXPECT_EQ(cg::currentSystemCursor().name, "resizeLeftRight");
    EXPECT_EQ(cg::currentSystemCursor().hotSpot, (Point{9, 9}));
    EXPECT_EQ(cg::currentSystemCursor().imageSize, (ns::Size{20, 20}));
    ns::Cursor::IBeamCursor().push();
    EXPECT_EQ(ns::Cursor::currentSystemCursor(), ns::Cursor::IBeamCursor());
    ns::Cursor::pop();
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::resizeLeftRightCursor());
    ns::Cursor::pop();
    EXPECT_EQ(ns::Cursor::currentSystemCursor(), ns::Cursor::arrowCursor()) << "popping past the bottom";
}

} // namespace

namespace {

TEST_F(ProgramEventTest, WithoutAKeyWindowKeysStillReachTheMonitorsAndTheHookWhileTheProgramHasThem) {
    // With its window out, the program has no key window but remains active, as SetUp left it.
    window->orderOut();
    std::vector<std::string> local, hook, global;
    ns::EventMonitor::addLocalMonitorForEventsMatchingMask(ns::kEventMaskKeyDown, [&](const ns::Event& e) {
        local.push_back(e.charactersIgnoringModifiers());
        return std::optional<ns::Event>(e);
    });
    ns::EventMonitor::addGlobalMonitorForEventsMatchingMask(ns::kEventMaskKeyDown,
                                                          [&](const ns::Event& e) { global.push_back(e.characters()); });
    ns::ProgramWindows::shared().setKeyEquivalentHandler([&](const ns::Event& e) {
        hook.push_back(e.charactersIgnoringModifiers());
        return true;
    });
    press("a");
    press("q", sim::kFlagCommand);
    EXPECT_EQ(local, (std::vector<std::string>{"a", "q"})) << "active: the keys are the program's";
    EXPECT_EQ(hook, std::vector<std::string>{"q"});

    desk().activate(other);
    press("b");
    EXPECT_EQ(global, std::vector<std::string>{"b"}) << "inactive: another application's key";
    // A menu the program tracks holds the keyboard, active or not.
    ns::ProgramWindows::shared().beginKeyboardGrab();
    // The editor is still active, yet this key goes to the local monitor as its third, after a and
    // q, and the global one does not hear it. Once the grab ends, c is the editor's key again.
    press("down");
    ns::ProgramWindows::shared().endKeyboardGrab();
    press("c");
    EXPECT_EQ(local.size(), 3u);
    EXPECT_EQ(global, (std::vector<std::string>{"b", "c"}));
}

} // namespace
