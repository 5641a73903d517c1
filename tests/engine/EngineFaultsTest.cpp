// Faults of the action engine and snap back that a review found, each with
// the scenario that shows it: records filed under the dragged window, the
// title-bar mark lost between the two passes, the frame recorded for a
// delayed placement, the window centre on stacked displays, number settings
// that are not finite, and the maximized old size judged on the pointer's
// screen.

#include "tests/engine/ActionFixture.h"
#include "tests/support/FrameExpectations.h"

#include "engine/QLNWindowActionID.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace wa = WindowAction;

namespace {

using test::expectFrame;

class EngineFaultsTest : public test::ActionFixture {
protected:
    void run(QLNWindowActionID a) {
        handler().moveWindow(a);
        settle();
    }

    // What a grab of window n leaves behind, as if the user held it.
    void grab(sim::WindowNumber n) {
        handler().theMovingWindow = elementOf(n);
        handler().movingWindowTitle = desk().window(n)->title;
    }
};

// Window A is held (its title is the dragged title) while window B is
// snapped and restored from the keyboard: B's record is B's own, and B gets
// its own frame back, not A's.
TEST_F(EngineFaultsTest, AGivenWindowIsFiledAndRestoredUnderItsOwnNumber) {
    addLaptop();
    const auto a = addFocusedWindow("Alpha", {50, 60, 500, 300});
    const auto b = addFocusedWindow("Beta", {300, 200, 640, 480});
    grab(a);
    run(wa::LeftHalf);
    ASSERT_EQ(handler().windowList.size(), 1u);
    EXPECT_EQ(handler().windowList.front()->windowNumber, b);
    EXPECT_EQ(handler().windowList.front()->oldSize, (ns::Size{640, 480}));

    // Alpha is snapped too; restoring Beta finds Beta's record.
    desk().focusWindow(a);
    run(wa::RightHalf);
    desk().focusWindow(b);
    run(wa::RestoreOldSize);
    expectFrame(frameOf(b), {300, 200, 640, 480});
    expectFrame(frameOf(a), {720, 25, 720, 875});
    ASSERT_EQ(handler().windowList.size(), 1u);
    EXPECT_EQ(handler().windowList.front()->windowNumber, a);
}

// Alpha is held while snap back runs for the window under the pointer,
// Beta: Beta's own record is found, also when it was filed through another
// element of the window than the one found at the pointer.
TEST_F(EngineFaultsTest, SnapBackOfTheWindowUnderThePointerFindsItsRecord) {
    addLaptop();
    const auto a = addFocusedWindow("Alpha", {50, 60, 500, 300});
    const auto b = addFocusedWindow("Beta", {300, 200, 640, 480});
    run(wa::RightHalf);
    grab(a);
    handler().grabDeferred = true;
    handler().windowList.front()->element.reset();
    desk().moveMouse({1000, 400});
    handler().resizeWindowUnderCursorToOldSizeIfNecessary();
    settle();
    EXPECT_EQ(frameOf(b).size, (ns::Size{640, 480}));
    EXPECT_TRUE(handler().windowList.empty());
}

// With the pointer's screen for actions, a shortcut finds its screen only in
// the second pass; the title-bar mark the first pass consumed goes with it.
TEST_F(EngineFaultsTest, TitleBarMarkSurvivesTheSecondPass) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    const auto n = addFocusedWindow("Notes", {100, 100, 600, 400});
    handler().settings.windowActionOnMouseMonitor = true;
    handler().titlebarActionPending = true;
    desk().moveMouse({2000, 300});
    run(wa::Maximize);
    expectFrame(frameOf(n), {1440, 25, 1440, 875});
    ASSERT_EQ(handler().windowList.size(), 1u);
    EXPECT_TRUE(handler().windowList.front()->snappedByTitlebar);
    EXPECT_FALSE(handler().titlebarActionPending);
    EXPECT_EQ(handler().titlebarSnapPoint, (ns::Point{2000, 300}));
}

// A placement that waits for the position check records the frame the
// retry places the window at: after the drawer and the fixed-size
// alignment, and with the window's own size when it cannot be resized; so
// snap back still recognises the snapped window.
TEST_F(EngineFaultsTest, DelayedPlacementRecordsTheFrameItPlaces) {
    struct Case {
        std::string name;
        bool resizable;
        bool drawer;
        ns::Size recordedSize;
        ns::Point recordedAt;
    };
    const Case cases[] = {
        {"fixed size", false, false, {300, 400}, {1440 - 300, 25}},
        {"drawer on the right", true, true, {720 - 100, 875}, {720, 25}},
    };
    addLaptop();
    handler().settings.QLNBrokenAPICheckEnabled = true;
    handler().settings.QLNBrokenAPICheckDelay = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::WindowSpec spec;
        spec.title = c.name;
        spec.frame = {100, 100, 300, 400};
        spec.resizable = c.resizable;
        spec.latency = 0.3;
        if (c.drawer) spec.children.push_back({"AXDrawer", "", "", {400, 20, 100, 300}});
        const auto n = addFocusedWindow(spec);
        handler().windowList.clear();
        run(wa::RightHalf);
        ASSERT_EQ(handler().windowList.size(), 1u);
        EXPECT_EQ(handler().windowList.front()->newSize, c.recordedSize);
        EXPECT_EQ(handler().windowList.front()->resizedPosition, c.recordedAt);
        EXPECT_EQ(frameOf(n).origin, c.recordedAt);
        if (!c.resizable) {
            // Dragged away, the window's record still matches its size.
            desk().window(n)->latency = 0;
            handler().settings.QLNBrokenAPICheckEnabled = false;
            grab(n);
            handler().grabDeferred = true;
            desk().moveMouse({700, 300});
            EXPECT_TRUE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, true));
            EXPECT_TRUE(handler().windowList.empty());
            handler().settings.QLNBrokenAPICheckEnabled = true;
        }
        desk().closeWindow(n);
    }
}

// A display stacked below the first one, and a Dock on the first: the
// window's centre lies on the first display, so its left half is there.
TEST_F(EngineFaultsTest, WindowCentreIsFlippedWithTheFirstScreensFrameHeight) {
    addLaptop();
    addDisplay({0, 900, 1440, 900});
    sim::DockSpec dock;
    dock.size = 64;
    desk().setDock(dock);
    const auto n = addFocusedWindow("Notes", {100, 760, 600, 130});
    run(wa::LeftHalf);
    expectFrame(frameOf(n), {0, 25, 720, 900 - 25 - 64});
    EXPECT_EQ(handler().screenWithWindowRect({100, 760, 600, 130}), ns::Screen::screens().front());
}

// Number settings edited to values a single-precision number cannot hold
// fall back to their registered values, with a log line each, and frames
// stay finite.
TEST_F(EngineFaultsTest, NumberSettingsThatAreNotFiniteFallBack) {
    addLaptop();
    const auto n = addFocusedWindow("Notes", {100, 100, 600, 400});
    defaults().setDouble_forKey(1e39, "padding");
    defaults().setDouble_forKey(-1e39, "QLNGapAboveDock");
    defaults().setDouble_forKey(std::nan(""), "cornerArea");
    defaults().setBool_forKey(true, "QLNLeaveGapAboveDock");
    const KDSettings& s = handler().settings;
    EXPECT_EQ(s.padding, 0);
    EXPECT_EQ(s.QLNGapAboveDock, 3);
    EXPECT_EQ(s.cornerArea, 30);
    for (const char* key : {"padding is not a finite number", "QLNGapAboveDock is not a finite number",
                            "cornerArea is not a finite number"})
        EXPECT_TRUE(ns::logContains(key)) << key;
    run(wa::LeftHalf);
    const ns::Rect f = frameOf(n);
    EXPECT_TRUE(std::isfinite(f.minX()) && std::isfinite(f.minY()) && std::isfinite(f.width()) &&
                std::isfinite(f.height()));
    expectFrame(f, {0, 25, 720, 875});
}

// Whether the old size filled the screen is judged on the window's screen,
// wherever the pointer is when the restore is asked for.
TEST_F(EngineFaultsTest, MaximizedOldSizeIsJudgedOnTheWindowsOwnScreen) {
    struct Case {
        std::string name;
        ns::Rect start;
        ns::Point pointer;
        bool restored;
    };
    const Case cases[] = {
        {"filled the laptop, pointer on the larger screen", {0, 0, 1440, 900}, {2000, 500}, false},
        {"not filling the larger screen, pointer on the laptop", {1500, 50, 1440, 900}, {700, 450}, true},
    };
    addLaptop();
    addDisplay({1440, 0, 1920, 1080});
    handler().settings.maximizedDontRestore = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler().windowList.clear();
        const auto n = addFocusedWindow(c.name, c.start);
        run(wa::LeftHalf);
        ASSERT_EQ(handler().windowList.size(), 1u);
        const ns::Rect snapped = frameOf(n);
        desk().moveMouse(c.pointer);
        run(wa::RestoreOldSize);
        if (c.restored) expectFrame(frameOf(n), c.start);
        else expectFrame(frameOf(n), snapped);
        EXPECT_TRUE(handler().windowList.empty());
        desk().closeWindow(n);
    }
}

} // namespace
