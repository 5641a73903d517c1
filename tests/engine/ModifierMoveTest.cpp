// The modifier move and resize steps: the first step grabs, the threshold
// holds back small travel, whole points are applied, a full-screen window
// never moves, and a resize never goes below one point.

#include "engine/KDMacWinHandler.h"
#include "shell/input/QLNSwitchObserver.h"
#include "tests/engine/HandlerFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;
using ns::Size;

namespace {

class ModifierMoveTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
        desk().activate(app);
        // The pointer lies inside the window, which spans x 100 to 700 and y 100 to 500, so the
        // first step has something to grab.
        desk().moveMouse({400, 300});
        handler().startRelativeWindowMoving();
    }
    sim::Pid app = 0;
    sim::WindowNumber win = 0;
};

TEST_F(ModifierMoveTest, TheThresholdHoldsBackTravelAndThenAppliesAllOfIt) {
    defaults().setFloat_forKey(5, "QLNMoveTreshold");
    handler().changeWindowPositionRelativeToX_andY(0, 0);
    ASSERT_TRUE(handler().theMovingWindow) << "the first step grabs and moves nothing";
    EXPECT_EQ(frameOf(win).origin, (Point{100, 100}));
    handler().changeWindowPositionRelativeToX_andY(4, 0);
    EXPECT_EQ(frameOf(win).origin, (Point{100, 100})) << "4 points are below the threshold";
    // Travel held back is added up, not lost: 4 + 2 = 6 across and 0 + 1 = 1 down. 6 passes the
    // threshold of 5, and the window goes from 100, 100 to 106, 101.
    handler().changeWindowPositionRelativeToX_andY(2, 1);
    EXPECT_EQ(frameOf(win).origin, (Point{106, 101})) << "at 6 points the whole travel";
    handler().changeWindowPositionRelativeToX_andY(0.5, 0.5);
    EXPECT_EQ(frameOf(win).origin, (Point{106, 101})) << "less than a point waits";
    // The fractions add up per axis: x reaches 0.5 + 0.5 = 1 and moves, y reaches 0.75 and still
    // waits.
    handler().changeWindowPositionRelativeToX_andY(0.5, 0.25);
    EXPECT_EQ(frameOf(win).origin, (Point{107, 101}));
    EXPECT_FALSE(handler().relativeMoveJustStarted);
}

TEST_F(ModifierMoveTest, AFullScreenWindowIsNeverMoved) {
    desk().setFullScreen(win, true);
    // The frame is read after the switch to full screen, which may change it.
    const Rect before = frameOf(win);
    handler().changeWindowPositionRelativeToX_andY(0, 0);
    EXPECT_FALSE(handler().theMovingWindow);
    // A second first step, because the refused grab must not succeed on a later try either.
    handler().changeWindowPositionRelativeToX_andY(0, 0);
    handler().changeWindowPositionRelativeToX_andY(50, 50);
    EXPECT_EQ(frameOf(win), before);
}

// The application's own minimum size is for the snaps; a resize by hand
// goes below it, down to one point.
TEST_F(ModifierMoveTest, AResizeStopsAtOnePointOnly) {
    handler().changeWindowSizeRelativeToX_andY(0, 0);
    ASSERT_TRUE(handler().theResizingWindow);
    // 600 - 5000 and 400 - 5000 are both negative, and each side is held at 1 on its own.
    handler().changeWindowSizeRelativeToX_andY(-5000, -5000);
    ASSERT_FALSE(sizesSent().empty());
    EXPECT_EQ(sizesSent().back(), (Size{1, 1}));

    QLNSwitchObserver observer;
    ASSERT_TRUE(observer.currentQLNApplication);
    // The minimum is given to the application the observer holds as current. A width of 1 sent
    // afterwards, far below 200, shows that the resize does not consult it.
    observer.currentQLNApplication->minSize = {200, 150};
    handler().changeWindowSizeRelativeToX_andY(-5000, 30);
    const Size sent = sizesSent().back();
    EXPECT_EQ(sent.width, 1);
    EXPECT_GE(sent.height, 30);
}

TEST_F(ModifierMoveTest, AMoveRaisesTheWindowOnceWhenAskedTo) {
    defaults().setBool_forKey(true, "bringMovingWindowToFront");
    // This window starts at x 500, right of the pointer at 400, so it can be raised above Notes
    // without being the one grabbed.
    const auto front = addWindow(app, "Front", {500, 250, 600, 400});
    desk().raiseWindow(front);
    handler().changeWindowPositionRelativeToX_andY(0, 0);
    ASSERT_TRUE(handler().theMovingWindow);
    handler().changeWindowPositionRelativeToX_andY(5, 5);
    handler().changeWindowPositionRelativeToX_andY(5, 5);
    EXPECT_EQ(desk().trace("AX action AXRaise").size(), 1u);
    EXPECT_TRUE(handler().movingWindowRaised);
    // Stopping sets the first-step flags again, so the next move or resize starts with a new grab.
    handler().stopRelativeWindowMoving();
    EXPECT_FALSE(handler().movingWindowRaised);
    EXPECT_TRUE(handler().firstRelativeMove);
    EXPECT_TRUE(handler().firstRelativeResize);
}

} // namespace
