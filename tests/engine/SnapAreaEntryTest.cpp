// The entry a Snap Area drop comes through: which window it acts on, and
// how a drop snapped by the pointer picks the screen of a next-monitor
// action.

#include "tests/engine/ActionFixture.h"
#include "tests/support/FrameExpectations.h"

#include "engine/QLNWindowActionID.h"

#include <gtest/gtest.h>

#include <string>

namespace wa = WindowAction;

namespace {

using test::expectFrame;

class SnapAreaEntryTest : public test::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        addLaptop();
        addDisplay({1440, 0, 1440, 900});
    }

    void drop(QLNWindowActionID action, bool useActiveWindow, bool mouseSnapped) {
        handler().moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
            desk().pointerInScreenCoordinates(), action, true, useActiveWindow, mouseSnapped);
        settle();
    }

    const ns::Rect kOnRightScreen{1600, 100, 600, 400};
    const ns::Rect kMaximizedLeft{0, 25, 1440, 875};
    const ns::Rect kMaximizedRight{1440, 25, 1440, 875};
};

// ---- The screen of a next-monitor drop -------------------------------------

// The window sits on the right screen and the pointer on the left one. By
// the window the next monitor is the left screen; snapped by the pointer the
// source is the pointer's screen, so the next one is the right screen.
TEST_F(SnapAreaEntryTest, SnappedByThePointerTheNextMonitorFollowsThePointer) {
    struct Case {
        bool mouseSnapped;
        ns::Rect frame;
    };
    for (const Case& c : {Case{false, kMaximizedLeft}, Case{true, kMaximizedRight}}) {
        SCOPED_TRACE(c.mouseSnapped ? "snapped by the pointer" : "not snapped by the pointer");
        const auto n = addFocusedWindow("Notes " + std::to_string(c.mouseSnapped), kOnRightScreen);
        desk().moveMouse({300, 450});
        drop(wa::MaximizeOnNextMonitor, true, c.mouseSnapped);
        expectFrame(frameOf(n), c.frame);
        // Cleared once a source screen is found, so later drops go by the window.
        EXPECT_FALSE(handler().mouseSnappedPending);
        desk().closeWindow(n);
    }
}

// An ordinary action goes by the pointer on a drop either way.
TEST_F(SnapAreaEntryTest, SnappedByThePointerChangesNothingForAnOrdinaryAction) {
    const auto n = addFocusedWindow("Notes", kOnRightScreen);
    desk().moveMouse({300, 450});
    drop(wa::Maximize, true, true);
    expectFrame(frameOf(n), kMaximizedLeft);
    EXPECT_FALSE(handler().mouseSnappedPending);
}

// These two ids only leave the flag set: nothing is placed, the engine does
// not run (no menu check), and the next drop that reaches the engine
// directly still goes by the pointer.
TEST_F(SnapAreaEntryTest, IdsThatOnlyLeaveTheFlagSet) {
    const auto n = addFocusedWindow("Notes", kOnRightScreen);
    desk().moveMouse({300, 450});
    for (QLNWindowActionID id : {2010, 2011}) {
        SCOPED_TRACE("id " + std::to_string(id));
        handler().mouseSnappedPending = false;
        desk().clearTrace();
        menuChecks = 0;
        drop(id, true, true);
        EXPECT_TRUE(handler().mouseSnappedPending);
        EXPECT_TRUE(setRequests().empty());
        EXPECT_EQ(menuChecks, 0);
        EXPECT_EQ(frameOf(n), kOnRightScreen);
    }

    handler().changeWindowSize_forWindow_isSmooth_mousePosition(wa::MaximizeOnNextMonitor, elementOf(n), true,
                                                                 desk().pointerInScreenCoordinates());
    settle();
    expectFrame(frameOf(n), kMaximizedRight);
    EXPECT_FALSE(handler().mouseSnappedPending);
}

// ---- The window -------------------------------------------------------------

TEST_F(SnapAreaEntryTest, WithoutTheActiveWindowTheWindowUnderThePointerIsMoved) {
    const auto focused = addFocusedWindow("Notes", {100, 100, 600, 400});
    const auto under = addWindow(appPid(), "Under", {1600, 500, 400, 300});
    desk().moveMouse({1700, 600});
    drop(wa::LeftHalf, false, false);
    expectFrame(frameOf(under), {1440, 25, 720, 875});
    EXPECT_EQ(frameOf(focused), (ns::Rect{100, 100, 600, 400}));
}

// Nothing under the pointer: the window being dragged comes before the
// focused one, which is the last resort.
TEST_F(SnapAreaEntryTest, NothingUnderThePointerTakesTheMovingWindowThenTheFocusedOne) {
    const auto focused = addFocusedWindow("Notes", {100, 100, 600, 400});
    const auto other = addApp("Viewer", "com.example.viewer");
    const auto dragged = addWindow(other, "Picture", {1600, 500, 400, 300});
    desk().focusWindow(focused);
    desk().moveMouse({1400, 850}); // the bare desktop
    ASSERT_EQ(handler().getWindowAtPosition(desk().pointer()), std::nullopt);

    handler().theMovingWindow = elementOf(dragged);
    drop(wa::Maximize, false, false);
    expectFrame(frameOf(dragged), kMaximizedLeft);
    EXPECT_EQ(frameOf(focused), (ns::Rect{100, 100, 600, 400}));

    handler().theMovingWindow.reset();
    desk().setWindowFrame(dragged, {1600, 500, 400, 300}); // off the pointer again
    drop(wa::Maximize, false, false);
    expectFrame(frameOf(focused), kMaximizedLeft);
}

TEST_F(SnapAreaEntryTest, WithoutAFocusedWindowTheActiveEntryTakesTheMovingWindow) {
    const auto viewer = addApp("Viewer", "com.example.viewer");
    const auto dragged = addWindow(viewer, "Picture", {1600, 500, 400, 300});
    const auto empty = addApp("Empty", "com.example.empty");
    desk().activate(empty);
    ASSERT_EQ(handler().getCurrentlyFocusedWindow(), std::nullopt);
    desk().moveMouse({300, 450});

    drop(wa::Maximize, true, false);
    EXPECT_EQ(frameOf(dragged), (ns::Rect{1600, 500, 400, 300})); // no window at all

    handler().theMovingWindow = elementOf(dragged);
    drop(wa::Maximize, true, false);
    expectFrame(frameOf(dragged), kMaximizedLeft);
}

TEST_F(SnapAreaEntryTest, NothingWithoutAccessibility) {
    const auto n = addFocusedWindow("Notes", kOnRightScreen);
    desk().setAccessibilityTrusted(false);
    desk().moveMouse({300, 450});
    drop(wa::MaximizeOnNextMonitor, true, true);
    EXPECT_FALSE(handler().mouseSnappedPending);
    EXPECT_EQ(menuChecks, 0);
    EXPECT_EQ(frameOf(n), kOnRightScreen);
}

} // namespace
