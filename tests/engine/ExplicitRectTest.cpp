// Placing a window on an explicit rectangle: the window and screen chosen,
// the rectangle kept on screen for the first request, the order of the
// requests, the snapped-window record and the menu checks posted.

#include "tests/engine/ActionFixture.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// Both rectangles are compared with a tolerance of 0.01, so a rounding difference passes while a
// shift of one point, which one of the tests below looks for, does not. A mismatch prints both
// frames and lets the test go on.
void expectFrame(const ns::Rect& got, const ns::Rect& want) {
    EXPECT_TRUE(ns::nearlyEqual(got, want, 0.01)) << ns::stringFromRect(got) << " expected " << ns::stringFromRect(want);
}

// The tests read two things from the desktop: the frame a window ends at, and the requests sent on
// the way there. The second matters because an intermediate position leaves no mark on the final
// frame.
class ExplicitRectTest : public test::ActionFixture {
protected:
    // The positions sent as "AXPosition", in order.
    std::vector<ns::Point> positionsSent() {
        // The trace keeps requests in the order they were sent, so front() is the first position
        // asked for and back() the last. The text from the first brace on is parsed as the point;
        // an entry without a brace would make substr throw.
        std::vector<ns::Point> out;
        for (const std::string& e : desk().trace("AX set AXPosition "))
            out.push_back(ns::pointFromString(e.substr(e.find('{'))));
        return out;
    }
};

TEST_F(ExplicitRectTest, RectangleWithoutScreenFramePlacesTheGivenWindow) {
    addLaptop();
    // This window has the focus but is not the one passed in, so a placement that followed the
    // focus would show as a change of its frame.
    const auto focused = addFocusedWindow("Focused", {500, 300, 300, 200});
    const auto n = addWindow(appPid(), "Other", {100, 100, 400, 300});
    handler().setSpecificRect_forWindow({200, 150, 700, 500}, elementOf(n));
    expectFrame(frameOf(n), {200, 150, 700, 500});
    expectFrame(frameOf(focused), {500, 300, 300, 200});
    EXPECT_EQ(menuChecks, 1);
    // The record is the placed window's own, with the frame from before.
    const auto record = handler().getExistingApiWindowWithID(n);
    // The checks below read through the record, so the test has to stop here when there is none.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->oldSize, (ns::Size{400, 300}));
    EXPECT_EQ(record->oldPosition, (ns::Point{100, 100}));
    EXPECT_EQ(record->newSize, (ns::Size{700, 500}));
    // On this path resizedPosition holds the origin from before the placement, {100, 100}, and not
    // the {200, 150} the window was moved to; newSize, by contrast, is the requested size.
    EXPECT_EQ(record->resizedPosition, (ns::Point{100, 100}));
    EXPECT_FALSE(handler().getExistingApiWindowWithID(focused));
}

TEST_F(ExplicitRectTest, WithoutAWindowTheFocusedOneIsPlaced) {
    addLaptop();
    const auto n = addFocusedWindow("Notes", {100, 100, 400, 300});
    // No window is given and the last argument asks for the active one. The empty screen frame
    // names no display, so x stays 0 and is not moved by a point.
    handler().setSpecificRect_forWindow_atScreen_useActiveWindow({0, 25, 720, 875}, std::nullopt, {}, true);
    expectFrame(frameOf(n), {0, 25, 720, 875});
    // The short form takes just the rectangle and also ends at the focused window.
    handler().setSpecificRect({10, 40, 500, 400});
    expectFrame(frameOf(n), {10, 40, 500, 400});
}

TEST_F(ExplicitRectTest, RectangleOnItsDisplaysLeftEdgeMovesOnePointRight) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    const auto n = addFocusedWindow("Notes", {1500, 100, 400, 300});
    // The rectangle's x and the x of the screen frame passed along are both 1440, so the window
    // lands at 1441. The width stays 720, which moves the right edge by a point too.
    handler().setSpecificRect_forWindow_atScreen_useActiveWindow({1440, 25, 720, 875}, std::nullopt,
                                                                {1440, 0, 1440, 900}, true);
    expectFrame(frameOf(n), {1441, 25, 720, 875});
    // A call that names a screen frame posts two menu checks; the first test, which names none,
    // expects one.
    EXPECT_EQ(menuChecks, 2);
}

TEST_F(ExplicitRectTest, DrawerOnTheLeftNarrowsTheRectangle) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Mail";
    spec.frame = {400, 100, 600, 400};
    // The drawer's frame is relative to the window: it starts 200 points left of it and is 200
    // wide, so window and drawer together span 200 points more than the window.
    spec.children.push_back({"AXDrawer", "", "", {-200, 20, 200, 360}});
    const auto n = addFocusedWindow(spec);
    desk().clearTrace();
    handler().setSpecificRect_forWindow({0, 25, 1000, 800}, elementOf(n));
    ASSERT_FALSE(sizesSent().empty());
    // The rectangle has to hold window and drawer together: 1000 - 200 leaves 800 for the window,
    // which then starts at 0 + 200 = 200 so that the drawer begins at x 0.
    EXPECT_EQ(sizesSent().front(), (ns::Size{800, 800}));
    EXPECT_EQ(positionsSent().back(), (ns::Point{200, 25}));
}

TEST_F(ExplicitRectTest, FirstPositionKeepsTheCurrentWidthOnScreenWithTwoScreens) {
    addLaptop();
    // The width is kept on screen in the first request when there are two screens; this display,
    // left of the laptop, is there to make the second one.
    addDisplay({-1440, 0, 1440, 900});
    const auto n = addFocusedWindow("Notes", {100, 100, 600, 400});
    desk().clearTrace();
    // 50 points beyond the right edge of the usable frame.
    handler().setSpecificRect_forWindow({890, 100, 600, 400}, elementOf(n));
    const auto positions = positionsSent();
    ASSERT_GE(positions.size(), 2u);
    // 890 + 600 reaches 1490, past the right edge at 1440, so the first request uses 1440 - 600 =
    // 840. The last request carries the x that was asked for.
    EXPECT_EQ(positions.front(), (ns::Point{840, 100}));
    EXPECT_EQ(positions.back(), (ns::Point{890, 100}));

    // 50 points below the usable frame's bottom: the current height is kept
    // on screen, on any number of screens.
    desk().setWindowFrame(n, {100, 100, 600, 400});
    // The window is back at its start and the trace is emptied, so that front() below is the first
    // request of the second call.
    desk().clearTrace();
    handler().setSpecificRect_forWindow({100, 550, 600, 400}, elementOf(n));
    const auto below = positionsSent();
    ASSERT_GE(below.size(), 2u);
    // 550 + 400 reaches 950, past the bottom at 900, so the first request uses 900 - 400 = 500.
    EXPECT_EQ(below.front(), (ns::Point{100, 500}));
    EXPECT_EQ(below.back(), (ns::Point{100, 550}));
}

TEST_F(ExplicitRectTest, WindowLargerThanTheScreenFrameGetsItsSizeFirst) {
    addLaptop();
    // The height of 870 exceeds the 800 of the screen frame passed below, which is what makes the
    // size go out before any position.
    const auto n = addFocusedWindow("Tall", {100, 25, 500, 870});
    desk().clearTrace();
    handler().setSpecificRect_forWindow_atScreen_useActiveWindow({0, 25, 720, 500}, elementOf(n), {0, 0, 1440, 800},
                                                                false);
    // The prefix matches size and position requests alike, so the first entry tells which kind was
    // sent first.
    const auto sets = desk().trace("AX set AX");
    ASSERT_FALSE(sets.empty());
    EXPECT_THAT(sets.front(), StartsWith("AX set AXSize"));
    expectFrame(frameOf(n), {0, 25, 720, 500});
    EXPECT_EQ(menuChecks, 2);
}

TEST_F(ExplicitRectTest, WithSnapBackOffNoRecordIsKept) {
    addLaptop();
    const auto n = addFocusedWindow("Notes", {100, 100, 400, 300});
    // Snap back decides about the record alone: the window is still placed as asked.
    handler().settings.snapBack = false;
    handler().setSpecificRect_forWindow({0, 25, 720, 875}, elementOf(n));
    expectFrame(frameOf(n), {0, 25, 720, 875});
    EXPECT_TRUE(handler().windowList.empty());
}

TEST_F(ExplicitRectTest, WindowWithoutSizeOrPositionIsLeftAloneAndNothingIsPosted) {
    addLaptop();
    const auto n = addFocusedWindow("Notes", {100, 100, 400, 300});
    // The element is taken while the window exists; after the close it refers to a window that can
    // no longer report a size or position.
    const ax::Element closed = elementOf(n);
    desk().closeWindow(n);
    desk().clearTrace();
    handler().setSpecificRect_forWindow({0, 25, 720, 875}, closed);
    EXPECT_TRUE(desk().trace("AX set AX").empty());
    EXPECT_EQ(menuChecks, 0);
    EXPECT_TRUE(handler().windowList.empty());
}

TEST_F(ExplicitRectTest, ScreenIsFoundInGlobalCoordinatesForADisplayAbove) {
    addLaptop();
    addDisplay({0, -600, 1440, 600});    // above the first display
    addDisplay({1440, 0, 1440, 900});    // and one to the right, last in order
    const auto n = addFocusedWindow("Notes", {100, 100, 400, 300});
    desk().clearTrace();
    // Global y grows downwards from the top of the first display, so the display above covers -600
    // to 0 and holds the rectangle from -500 to -200.
    handler().setSpecificRect_forWindow({100, -500, 400, 300}, elementOf(n));
    // The display above holds the rectangle: nothing pulls the first request
    // onto the display at the right.
    const auto positions = positionsSent();
    ASSERT_FALSE(positions.empty());
    // A first request pulled onto the display at the right would have an x of 1440 or more.
    EXPECT_EQ(positions.front().x, 100);
    expectFrame(frameOf(n), {100, -500, 400, 300});
}

TEST_F(ExplicitRectTest, FailedPositionCheckRetriesTheSizeAndPositionLater) {
    addLaptop();
    handler().settings.QLNBrokenAPICheckEnabled = true;
    handler().settings.QLNBrokenAPICheckDelay = 0.5;
    sim::WindowSpec spec;
    spec.title = "Slow";
    spec.frame = {100, 100, 400, 300};
    // The window applies a request after 0.2 seconds, so the position check right after the
    // request still sees the old place and fails. The retry comes at 0.5 seconds, when the window
    // has caught up.
    spec.latency = 0.2;
    const auto n = addFocusedWindow(spec);
    desk().clearTrace();
    handler().setSpecificRect_forWindow({300, 200, 600, 500}, elementOf(n));
    // The kept position only, and the last size request; the first size and
    // the final position wait for the retry.
    EXPECT_EQ(positionsSent().size(), 1u);
    const std::size_t sizesNow = sizesSent().size();
    EXPECT_GE(sizesNow, 1u);
    // One second covers the retry delay of 0.5 and the latency of 0.2 that follows. The counts
    // above have to be taken before this step.
    settle(1);
    EXPECT_EQ(positionsSent().size(), 2u);
    EXPECT_GT(sizesSent().size(), sizesNow);
    expectFrame(frameOf(n), {300, 200, 600, 500});
}

TEST_F(ExplicitRectTest, CustomMoveAndResizeGivesTheFocusedWindowTheLeftHalf) {
    addLaptop();
    const auto n = addFocusedWindow("Notes", {100, 100, 400, 300});
    // The value 0 selects the focused window. Relative sizes are percentages of the usable frame:
    // 50 of 1440 gives 720 and 100 of 875 gives 875. The origin keys carry no new value, so the
    // window goes to that frame's corner, {0, 25}.
    const ns::Dictionary left{{"MVLActiveOrHoveredWindow", ns::Value(0)},
                              {"MVLUseVisibleFrame", ns::Value(true)},
                              {"MVLChangeWindowWidth", ns::Value(1)},
                              {"MVLChangeWidthRelative", ns::Value(1)},
                              {"MVLNewWindowWidthRelative", ns::Value(50.0)},
                              {"MVLChangeWindowHeight", ns::Value(1)},
                              {"MVLChangeHeightRelative", ns::Value(1)},
                              {"MVLNewWindowHeightRelative", ns::Value(100.0)},
                              {"MVLChangeXOrigin", ns::Value(1)},
                              {"MVLChangeYOrigin", ns::Value(1)}};
    handler().customMoveAndResize(left);
    expectFrame(frameOf(n), {0, 25, 720, 875});
}

TEST_F(ExplicitRectTest, CustomMoveAndResizeByTitleHandlesEveryMatchingWindow) {
    addLaptop();
    const auto a = addFocusedWindow("Log 1", {100, 100, 400, 300});
    const auto b = addWindow(appPid(), "Log 2", {600, 400, 300, 200});
    const auto c = addWindow(appPid(), "Notes", {700, 100, 300, 200});
    // The value 2 selects windows by title, and the star stands for any ending: "Log 1" and "Log
    // 2" match, "Notes" does not. With the relative key at 0, the width is taken in points.
    const ns::Dictionary d{{"MVLActiveOrHoveredWindow", ns::Value(2)},
                           {"MVLTitleToMatch", ns::Value("Log*")},
                           {"MVLChangeWindowWidth", ns::Value(1)},
                           {"MVLChangeWidthRelative", ns::Value(0)},
                           {"MVLNewWindowWidthAbsolute", ns::Value(250.0)}};
    handler().customMoveAndResize(d);
    EXPECT_EQ(frameOf(a).width(), 250);
    EXPECT_EQ(frameOf(b).width(), 250);
    EXPECT_EQ(frameOf(c).width(), 300);
}

TEST_F(ExplicitRectTest, CustomMoveAndResizeChoosesTheTargetScreen) {
    addLaptop();
    addDisplay({1440, 0, 1920, 1080});
    // The whole area of the screen the keys name; a rectangle starting on
    // its screen's left edge moves one point right.
    struct Case {
        const char* what;
        ns::Dictionary keys;
        ns::Rect want;
    };
    // Screen coordinates count upwards from the bottom of the first display. The larger display is
    // 1080 high and shares its top edge, so its bottom lies at 900 - 1080 = -180, the y in the
    // second case.
    const Case cases[] = {
        {"the screen under the pointer", {{"MVLScreensToMove", ns::Value(-1)}}, {1441, 0, 1920, 1080}},
        {"the screen with that frame (screen coordinates)",
         {{"MVLScreensToMove", ns::Value(-2)}, {"MVLSpecificScreenFrame", ns::Value("{{1440, -180}, {1920, 1080}}")}},
         {1441, 0, 1920, 1080}},
        {"one screen to the right", {{"MVLScreensToMove", ns::Value(1)}, {"MVLDirectionToMove", ns::Value(2)}},
         {1441, 0, 1920, 1080}},
        {"no such screen frame: its own screen",
         {{"MVLScreensToMove", ns::Value(-2)}, {"MVLSpecificScreenFrame", ns::Value("{{5, 5}, {10, 10}}")}},
         {0, 0, 1440, 900}},
    };
    for (const Case& c : cases) {
        // Each case starts on the laptop, so reaching the larger display takes a move. Closing the
        // window at the end of the case keeps it out of the next one.
        const auto n = addFocusedWindow(c.what, {0, 0, 720, 450});
        // The pointer is on the larger display in every case; the last one shows that an unknown
        // screen frame falls back to the window's screen and not to the pointer's.
        desk().moveMouse({2000, 500});
        ns::Dictionary keys = c.keys;
        keys["MVLActiveOrHoveredWindow"] = ns::Value(0);
        // The whole area: the window covers it wherever it lands.
        for (const char* k : {"MVLChangeWindowWidth", "MVLChangeWidthRelative", "MVLChangeWindowHeight",
                              "MVLChangeHeightRelative", "MVLChangeXOrigin", "MVLChangeYOrigin"})
            keys[k] = ns::Value(1);
        keys["MVLNewWindowWidthRelative"] = ns::Value(100.0);
        keys["MVLNewWindowHeightRelative"] = ns::Value(100.0);
        handler().customMoveAndResize(keys);
        expectFrame(frameOf(n), c.want);
        desk().closeWindow(n);
    }
}

TEST_F(ExplicitRectTest, CustomMoveAndResizeMovesTheHoveredWindowWithinTheUsableFrame) {
    addLaptop();
    const auto focused = addFocusedWindow("Focused", {800, 500, 300, 200});
    const auto hovered = addWindow(appPid(), "Hovered", {100, 100, 400, 300});
    // The point lies inside the hovered window and outside the focused one, so the two ways of
    // choosing a window give different results.
    desk().moveMouse({300, 200});
    const ns::Dictionary d{{"MVLActiveOrHoveredWindow", ns::Value(1)},
                           {"MVLUseVisibleFrame", ns::Value(true)},
                           {"MVLChangeXOrigin", ns::Value(1)},
                           {"MVLChangeYOrigin", ns::Value(1)},
                           {"MVLNewXAbsolute", ns::Value(10.0)},
                           {"MVLNewYAbsolute", ns::Value(10.0)}};
    handler().customMoveAndResize(d);
    // The offsets count from the corner of the usable frame: 0 + 10 and 25 + 10. No key changes
    // width or height, so the size stays.
    expectFrame(frameOf(hovered), {10, 35, 400, 300});
    expectFrame(frameOf(focused), {800, 500, 300, 200});
}

} // namespace
