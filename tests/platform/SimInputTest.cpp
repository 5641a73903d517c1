// Input on the simulated desktop: events to listeners, title-bar drags,
// clicks on title-bar buttons, modifier keys, posted events, idle time.

#include "platform/appkit/Event.h"
#include "platform/carbon/MouseButtonState.h"
#include "platform/quartz/Cursor.h"
#include "platform/quartz/EventSource.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;
using sim::EventType;
using sim::InputEvent;

namespace {

// The back window covers x 100 to 900 and y 100 to 700, the front one x 600 to 1100 and y 400 to
// 800, so they overlap. Points used by the tests are picked so that it is clear which window they
// hit.
class SimInputTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        editor = addApp("Editor");
        term = addApp("Terminal");
        back = addWindow(editor, "Back", {100, 100, 800, 600});
        front = addWindow(term, "Front", {600, 400, 500, 400});
        desk().activate(term);
        // Added last, so that seen holds just the events a test produces itself.
        desk().addInputListener([this](const InputEvent& e) { seen.push_back(e); });
    }

    // Reduces the recorded events to their types, for tests where the sequence matters and not the
    // details.
    std::vector<EventType> types() const {
        std::vector<EventType> out;
        for (const auto& e : seen) out.push_back(e.type);
        return out;
    }

    sim::Pid editor = 0, term = 0;
    sim::WindowNumber back = 0, front = 0;
    std::vector<InputEvent> seen;
};

TEST_F(SimInputTest, TitleBarDragMovesTheWindowAndBringsItsApplicationForward) {
    desk().moveMouse({300, 110}); // the back window's title bar
    desk().mouseDown();
    EXPECT_EQ(desk().frontmostPid(), editor);
    EXPECT_EQ(desk().windowOrder().front(), back);
    desk().moveMouse({320, 130});
    desk().moveMouse({350, 160});
    // The pointer went from (300, 110) to (350, 160), so the window moves by 50 each way, from
    // (100, 100) to (150, 150).
    EXPECT_EQ(desk().window(back)->frame, Rect(150, 150, 800, 600));
    EXPECT_EQ(desk().draggedWindow(), back);
    desk().mouseUp();
    desk().moveMouse({400, 200});
    // The release ended the drag, so this last move leaves the window alone and is reported as a
    // plain move.
    EXPECT_EQ(desk().window(back)->frame, Rect(150, 150, 800, 600));
    EXPECT_EQ(types(), (std::vector<EventType>{EventType::MouseMoved, EventType::LeftMouseDown,
                                               EventType::LeftMouseDragged, EventType::LeftMouseDragged,
                                               EventType::LeftMouseUp, EventType::MouseMoved}));
    EXPECT_EQ(seen[2].location, (Point{320, 130}));
}

TEST_F(SimInputTest, DragsBelowTheTitleBarOrOfFixedWindowsMoveNothing) {
    desk().moveMouse({300, 130}); // 30 points below the top: content
    desk().mouseDown();
    desk().moveMouse({500, 300});
    desk().mouseUp();
    EXPECT_EQ(desk().window(back)->frame, Rect(100, 100, 800, 600));
    EXPECT_EQ(desk().frontmostPid(), editor); // the click still activates

    // window() gives access to the desktop's own record, so the change applies to the window
    // itself.
    desk().window(front)->movable = false;
    // The click before brought the editor forward, so its window now covers part of this one. It
    // ends at x 900, which leaves x 1000 free.
    desk().moveMouse({1000, 410}); // its title bar, clear of the back window
    desk().mouseDown();
    EXPECT_EQ(desk().frontmostPid(), term);
    desk().moveMouse({1050, 500});
    desk().mouseUp();
    // The pointer moved by (50, 90) with the button held. The press activated the terminal but
    // started no drag.
    EXPECT_EQ(desk().window(front)->frame, Rect(600, 400, 500, 400));
}

TEST_F(SimInputTest, TitleBarStaysBelowTheMenuBar) {
    desk().moveMouse({300, 110});
    desk().mouseDown();
    desk().moveMouse({300, 1});
    // The pointer rose by 109 points, which would put the top at 100 - 109 = -9. It is held at 25,
    // the lower edge of the menu bar.
    EXPECT_EQ(desk().window(back)->frame.origin, (Point{100, 25}));
    desk().mouseUp();
}

TEST_F(SimInputTest, AHeadFilterThatSwallowsAPressKeepsItFromEveryoneElse) {
    std::vector<EventType> filtered;
    desk().addInputFilter(
        [&](const InputEvent& e) {
            filtered.push_back(e.type);
            // Returning false swallows the event. Neither the desktop nor the fixture's listener
            // gets the press, so there is no activation and no window drag.
            return e.type != EventType::LeftMouseDown;
        },
        /*atHead=*/true);
    desk().moveMouse({300, 110});
    desk().mouseDown();
    desk().moveMouse({400, 200});
    desk().mouseUp();
    EXPECT_EQ(desk().window(back)->frame, Rect(100, 100, 800, 600));
    EXPECT_EQ(desk().frontmostPid(), term);
    // The filter stands at the head and sees all four events, while the listener gets three.
    EXPECT_EQ(filtered.size(), 4u);
    // The move is still reported as a drag although the press was swallowed: the button counts as
    // down.
    EXPECT_EQ(types(), (std::vector<EventType>{EventType::MouseMoved, EventType::LeftMouseDragged,
                                               EventType::LeftMouseUp}));
}

TEST_F(SimInputTest, ListenersCanBeRemovedEvenWhileEventsAreDelivered) {
    int calls = 0;
    // Declared before the listener because the block refers to it. It gets its value when
    // addInputListener returns, before the first event arrives.
    sim::ListenerToken token;
    token = desk().addInputListener([&](const InputEvent&) {
        ++calls;
        desk().removeInputListener(token);
    });
    desk().moveMouse({10, 10});
    desk().moveMouse({20, 20});
    EXPECT_EQ(calls, 1);
    // The fixture's own listener has to get both events, although another one was removed during
    // the first delivery.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SimInputTest, ClickCountsFollowTheDoubleClickInterval) {
    desk().moveMouse({300, 110});
    // The presses come at 0, 0.2 and 0.4 s, close enough together to count 1, 2, 3.
    for (int i = 0; i < 3; ++i) {
        desk().mouseDown();
        desk().mouseUp();
        sim::Desktop::current().clock().advance(0.2);
    }
    // The clock stands at 0.6 after the loop and at 1.1 after this, 0.7 s since the last press, so
    // counting starts again.
    sim::Desktop::current().clock().advance(0.5);
    desk().mouseDown();
    desk().mouseUp();
    std::vector<std::int64_t> counts;
    for (const auto& e : seen)
        if (e.type == EventType::LeftMouseUp) counts.push_back(e.clickCount);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 2, 3, 1}));
    // A press elsewhere starts again.
    desk().mouseDown();
    desk().mouseUp();
    sim::Desktop::current().clock().advance(0.1);
    // Only 0.1 s has passed, so the time alone would continue the count. The 20 points of distance
    // make it a new first click.
    desk().moveMouse({320, 110});
    desk().mouseDown();
    EXPECT_EQ(seen.back().clickCount, 1);
    desk().mouseUp();
}

TEST_F(SimInputTest, ClickOnTitleBarButtonsActsOnRelease) {
    // The front window's close button sits 7 points in, 6 down.
    desk().moveMouse({614, 414});
    desk().mouseDown();
    // The press alone does not close the window. That happens on release over the same button.
    EXPECT_TRUE(desk().window(front));
    desk().mouseUp();
    EXPECT_FALSE(desk().window(front));
    // Pressing the minimize button and leaving it before release does nothing.
    desk().moveMouse({134, 114});
    // The point is 34 points in and 14 down from the back window's corner at (100, 100).
    desk().mouseDown();
    desk().moveMouse({300, 300});
    desk().mouseUp();
    EXPECT_FALSE(desk().window(back)->minimized);
    desk().moveMouse({134, 114});
    desk().mouseDown();
    desk().mouseUp();
    EXPECT_TRUE(desk().window(back)->minimized);
}

TEST_F(SimInputTest, ModifierKeysSendOneFlagsChangeEach) {
    desk().holdModifiers(sim::kFlagControl | sim::kFlagOption);
    // One call with two modifiers gives two events, control first, and each carries the flags held
    // so far.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, EventType::FlagsChanged);
    EXPECT_EQ(seen[0].flags, sim::kFlagControl);
    EXPECT_EQ(seen[0].keyCode, sim::kKeyCodeControl);
    EXPECT_EQ(seen[1].flags, sim::kFlagControl | sim::kFlagOption);
    // Control is 0x40000 and option 0x80000, together 0xC0000.
    EXPECT_EQ(cg::eventSourceFlagsState(cg::EventSourceStateID::HIDSystemState), 0xC0000u);
    EXPECT_EQ(ns::Event::modifierFlags(), ns::kEventModifierFlagControl | ns::kEventModifierFlagOption);

    desk().keyDown(123);
    EXPECT_EQ(seen.back().type, EventType::KeyDown);
    EXPECT_EQ(seen.back().flags, 0xC0000u);
    desk().holdModifiers(sim::kFlagControl); // already down: nothing
    // The two modifier events and the key press. Holding a key that is already down adds none.
    EXPECT_EQ(seen.size(), 3u);
    desk().releaseModifiers(sim::kFlagControl | sim::kFlagOption | sim::kFlagCommand);
    // Command was not held, so releasing three modifiers sends just two events: 3 + 2 = 5.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.back().flags, 0u);
}

TEST_F(SimInputTest, ButtonStateIsSeenEverywhere) {
    desk().mouseDown(sim::MouseButton::Right);
    // The state is a bit mask with the left button in bit 0 and the right one in bit 1, so the
    // right button alone reads 2.
    EXPECT_EQ(ns::Event::pressedMouseButtons(), 2u);
    EXPECT_EQ(carbon::getCurrentButtonState(), 2u);
    EXPECT_TRUE(cg::eventSourceButtonState(cg::EventSourceStateID::CombinedSessionState, sim::MouseButton::Right));
    desk().moveMouse({50, 60});
    // The type of a drag event follows the button that is held.
    EXPECT_EQ(seen.back().type, EventType::RightMouseDragged);
    desk().mouseUp(sim::MouseButton::Right);
    EXPECT_EQ(carbon::getCurrentEventButtonState(), 0u);
    EXPECT_EQ(types(), (std::vector<EventType>{EventType::RightMouseDown, EventType::RightMouseDragged,
                                               EventType::RightMouseUp}));
}

TEST_F(SimInputTest, PostedEventsCarryTheirMarkAndMoveThePointer) {
    InputEvent e;
    e.type = EventType::LeftMouseDown;
    // The pointer has not been moved here first. The posted event brings its own location, and the
    // pointer takes it over.
    e.location = {300, 110};
    // A mark chosen by the sender, which listeners can read to recognise events the program posted
    // itself.
    e.sourceUserData = 1234569;
    cg::postEvent(e);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].postedByProgram);
    EXPECT_EQ(seen[0].sourceUserData, 1234569);
    EXPECT_EQ(cg::eventLocation(), (Point{300, 110}));
    EXPECT_TRUE(desk().isButtonDown(sim::MouseButton::Left));
    // The desktop takes it like the user's press.
    EXPECT_EQ(desk().frontmostPid(), editor);
}

TEST_F(SimInputTest, WarpMovesThePointerSilentlyAndDragsFollowIt) {
    desk().moveMouse({300, 110});
    desk().mouseDown();
    cg::warpMouseCursorPosition({300, 140});
    // Still the move and the press: warping sends no event, and the window is not moved until the
    // next real one.
    EXPECT_EQ(seen.size(), 2u);
    // In screen coordinates, with y growing upwards: 900 - 140 = 760.
    EXPECT_EQ(ns::Event::mouseLocation(), (Point{300, 760}));
    desk().moveMouse({310, 140});
    // The drag is measured from the press at (300, 110) to (310, 140), which is 10 across and 30
    // down. Measuring from the warped position would lose the 30.
    EXPECT_EQ(desk().window(back)->frame.origin, (Point{110, 130}));
    desk().mouseUp();
}

TEST_F(SimInputTest, IdleTimeCountsFromTheLastEvent) {
    sim::Desktop::current().clock().advance(3);
    // No input has happened yet, so the idle time counts from the start of the clock.
    EXPECT_DOUBLE_EQ(cg::eventSourceSecondsSinceLastEventType(cg::EventSourceStateID::HIDSystemState), 3);
    desk().keyDown(0);
    sim::Desktop::current().clock().advance(1.5);
    EXPECT_DOUBLE_EQ(desk().secondsSinceLastInput(), 1.5);
    desk().warpPointer({1, 1}); // not an input event
    // The warp leaves the idle time as it was, so the 1.5 s since the key press still stand.
    EXPECT_DOUBLE_EQ(desk().secondsSinceLastInput(), 1.5);
    // An event is stamped with the virtual time at which it was sent, now 1.5 s in the past.
    EXPECT_EQ(seen.back().timestamp, ns::now() - 1.5);
}

TEST_F(SimInputTest, CursorIsWhatTheDesktopShows) {
    EXPECT_EQ(cg::currentSystemCursor().name, "arrow");
    desk().setCursor({"resizeLeftRight", {9, 9}, {20, 20}});
    const auto c = cg::currentSystemCursor();
    EXPECT_EQ(c.hotSpot, (Point{9, 9}));
    EXPECT_EQ(c.imageSize, (ns::Size{20, 20}));
}

} // namespace

namespace {

TEST_F(SimInputTest, ThePointerStopsAtTheEdgeOfTheNearestDisplay) {
    // Lies left of the primary and covers x -1920 to 0 and y -180 to 900, so the two displays have
    // different top edges.
    addDisplay({-1920, -180, 1920, 1080});
    // The near edges belong to a display and the far ones do not. A width of 1440 therefore allows
    // x up to 1439, and a display from y -180 with height 1080 allows y up to 899.
    struct Case {
        Point to, expected;
    } cases[] = {
        {{700, -300}, {700, 0}},        // above the primary
        {{2000, 450}, {1439, 450}},     // right of the primary
        {{-2500, 100}, {-1920, 100}},   // left of the second display
        {{-100, 950}, {-100, 899}},     // below the second display
        {{-1000, -100}, {-1000, -100}}, // on a display: kept
    };
    for (const auto& c : cases) {
        // Positions are absolute, so a case does not depend on where the one before left the
        // pointer.
        desk().moveMouse(c.to);
        EXPECT_EQ(desk().pointer(), c.expected) << c.to.x << "," << c.to.y;
    }
}

TEST_F(SimInputTest, ATitleBarDragAboveEveryDisplayKeepsTheWindowOnScreen) {
    // A point 15 below the top of the front window, inside its title bar.
    desk().moveMouse({700, 415});
    desk().mouseDown(sim::MouseButton::Left);
    desk().moveMouse({700, -400});
    desk().mouseUp(sim::MouseButton::Left);
    // The pointer itself stops at y 0, which would still put the window's top at 400 - 415 = -15.
    // The title bar has to stay below the 25 point menu bar.
    EXPECT_GE(desk().window(front)->frame.minY(), 25);
}

} // namespace
