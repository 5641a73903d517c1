/*
 * Builds simulated desktops of one to three displays and compares the rectangles, heights and
 * screens the handler derives from them with values worked out by hand. A test places its
 * displays, sets the Dock, Stage Manager or handler fields, and then asks, since the answers
 * follow the state at that moment. Displays and pointer are placed in global coordinates, y
 * growing down from the laptop's top; screen frames come back with y growing up from its bottom.
 * The laptop's usable height starts at 900 - 25 = 875, the 25 being the menu bar.
 */
#include "platform/sim/SystemDefaults.h"

#include "tests/engine/HandlerFixture.h"

namespace {

class HandlerGeometryTest : public test::HandlerFixture {
protected:
    sim::DisplayID addLaptop(double notch = 0) {
        sim::DisplaySpec spec;
        spec.frame = {0, 0, 1440, 900};
        spec.main = true;
        spec.notchLeftWidth = notch;
        return desk().addDisplay(spec);
    }
    // Puts the Dock on the desktop and then writes the same state to its defaults, so that the
    // visible frames and the stored settings agree. Settings a test stores beforehand are read
    // again through that second step.
    void setDock(sim::DockSide side, double size = 70, bool autoHide = false) {
        sim::DockSpec dock;
        dock.side = side;
        dock.size = size;
        dock.autoHide = autoHide;
        desk().setDock(dock);
        sim::writeDockDefaults(desk());
    }
    ns::Screen screen(std::size_t i) { return ns::Screen::screens().at(i); }
    ns::Rect usable(std::optional<ns::Screen> s) { return handler().getReallyVisibleFrameForScreen(s); }
};

TEST_F(HandlerGeometryTest, LayoutReadsTheDesktop) {
    addLaptop(600);
    addDisplay({1440, 0, 1920, 1080});
    setDock(sim::DockSide::Left);
    sim::writeStageManagerDefaults(true, true);
    desk().setMainMenuBarHeight(37);
    handler().taskbarStripActive = true;
    handler().taskbarStripHeight = 32;
    handler().stageManagerLeftGap = 150;

    const engine::ScreenLayout layout = handler().currentScreenLayout();
    ASSERT_EQ(layout.screens.size(), 2u);
    EXPECT_EQ(layout.screens[0].frame, (ns::Rect{0, 0, 1440, 900}));
    // The Dock's 70 points come off the left, 1440 - 70 = 1370. The Stage Manager gap of 150, the
    // taskbar strip of 32 and the menu bar height of 37 leave this rectangle alone; the layout
    // carries them as separate values.
    EXPECT_EQ(layout.screens[0].visibleFrame, (ns::Rect{70, 0, 1370, 875}));
    EXPECT_EQ(layout.screens[0].auxiliaryTopLeftAreaWidth, 600);
    EXPECT_EQ(layout.screens[1].frame, (ns::Rect{1440, -180, 1920, 1080}));
    EXPECT_EQ(layout.screens[1].auxiliaryTopLeftAreaWidth, 0);
    EXPECT_TRUE(layout.menuBar.visible);
    EXPECT_TRUE(layout.menuBar.systemAtLeast12);
    EXPECT_EQ(layout.menuBar.mainMenuBarHeight, 37);
    EXPECT_TRUE(layout.dockOnLeft);
    EXPECT_TRUE(layout.stageManagerEnabled);
    EXPECT_TRUE(layout.stageManagerEnabledButHiding);
    EXPECT_EQ(layout.stageManagerLeftGap, 150);
    EXPECT_TRUE(layout.taskbarStripActive);
    EXPECT_EQ(layout.taskbarStripHeight, 32);
}

TEST_F(HandlerGeometryTest, GapAboveAShownDock) {
    addLaptop();
    // Written as the user does: moving the Dock writes the Dock's settings,
    // and every change of the defaults has the handler read its own again.
    defaults().setBool_forKey(true, "QLNLeaveGapAboveDock");
    defaults().setFloat_forKey(3, "QLNGapAboveDock");
    setDock(sim::DockSide::Bottom);
    // The gap is stacked on the Dock: 70 + 3 = 73 points at the bottom, and 875 - 73 = 802 remain.
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 73, 1440, 802}));
    // An auto-hidden Dock keeps a strip of 4 points: no gap.
    setDock(sim::DockSide::Bottom, 70, true);
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 4, 1440, 871}));
    setDock(sim::DockSide::Right);
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 0, 1367, 875}));
}

TEST_F(HandlerGeometryTest, BottomGapOnlyWhereNoDockIsAtTheBottom) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    setDock(sim::DockSide::Bottom);
    handler().settings.QLNBottomScreenGapEnabled = true;
    handler().settings.QLNBottomScreenGap = 10;
    // The laptop shows the Dock, so its gap of 10 is left out: 875 - 70 = 805. The second screen
    // has no Dock and does lose the 10 points.
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 70, 1440, 805}));
    EXPECT_EQ(usable(screen(1)), (ns::Rect{1440, 10, 1440, 865}));
    handler().settings.QLNBottomScreenGapEnabledEvenIfDockIsVisible = true;
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 80, 1440, 795}));
}

TEST_F(HandlerGeometryTest, StageManagerStripFollowsTheDock) {
    addLaptop();
    sim::writeStageManagerDefaults(true, false);
    handler().stageManagerLeftGap = 150;
    // Dock and strip take opposite edges: x starts after the Dock at 70, and the width is 1440 -
    // 70 - 150 = 1220.
    setDock(sim::DockSide::Left);
    // With the Dock on the left the strip is at the right edge.
    EXPECT_EQ(usable(screen(0)), (ns::Rect{70, 0, 1220, 875}));

    // The next handler() call makes a new handler whose gap starts at 0, so the 150 must be set
    // again.
    KDMacWinHandler::endSharedInstance();
    handler().stageManagerLeftGap = 150;
    setDock(sim::DockSide::Bottom);
    EXPECT_EQ(usable(screen(0)), (ns::Rect{150, 70, 1290, 805}));
    EXPECT_EQ(handler().getReallyVisibleFrameForScreen_careForStageManager(screen(0), false),
              (ns::Rect{0, 70, 1440, 805}));
}

TEST_F(HandlerGeometryTest, StageManagerStripWhileHiding) {
    addLaptop();
    sim::writeStageManagerDefaults(true, true);
    handler().stageManagerLeftGap = 150;
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 0, 1440, 875}));
    handler().settings.MVLStageManagerLeaveGapEvenIfHiding = true;
    EXPECT_EQ(usable(screen(0)), (ns::Rect{150, 0, 1290, 875}));
    // The widths for a screen: a tenth of its width and an eighth by default.
    EXPECT_EQ(handler().stageManagerLeftGapForScreen(screen(0)), 1440 * static_cast<double>(0.1f));
    // The factors are widened from single precision. 0.125f is exact and gives 180, but 0.1f is
    // slightly above 0.1, so the gap compared before is not exactly 144.
    EXPECT_EQ(handler().stageManagerSnappingIncreaseForScreen(screen(0)), 1440 * static_cast<double>(0.125f));
}

TEST_F(HandlerGeometryTest, NoScreen) {
    addLaptop();
    EXPECT_EQ(usable(std::nullopt), ns::Rect{});
    handler().settings.QLNBottomScreenGapEnabled = true;
    handler().settings.QLNBottomScreenGap = 10;
    // The gap is applied to the zero rectangle too: y becomes 10 and the height 0 - 10 = -10, so
    // this result is not equal to an empty rectangle.
    EXPECT_EQ(usable(std::nullopt), (ns::Rect{0, 10, 0, -10}));
    // A screen whose display went away counts as none.
    const auto second = addDisplay({1440, 0, 1440, 900});
    const ns::Screen gone = screen(1);
    desk().removeDisplay(second);
    EXPECT_EQ(usable(gone), (ns::Rect{0, 10, 0, -10}));
}

TEST_F(HandlerGeometryTest, TaskbarStripOnTheFirstScreenOnly) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    handler().taskbarStripActive = true;
    handler().taskbarStripHeight = 32;
    EXPECT_EQ(usable(screen(0)), (ns::Rect{0, 32, 1440, 843}));
    EXPECT_EQ(usable(screen(1)), (ns::Rect{1440, 0, 1440, 875}));
}

TEST_F(HandlerGeometryTest, MenuBarHeight) {
    addLaptop(600);
    addDisplay({1440, 0, 1440, 900});
    desk().setMainMenuBarHeight(37);
    EXPECT_EQ(handler().menubarHeightForScreen(screen(0)), 37);
    // A screen without a notch does not take over the main bar's 37 points but counts 24, as no
    // screen does. A main bar of 25 is passed on.
    EXPECT_EQ(handler().menubarHeightForScreen(screen(1)), 24);
    EXPECT_EQ(handler().menubarHeightForScreen(std::nullopt), 24);
    desk().setMainMenuBarHeight(25);
    EXPECT_EQ(handler().menubarHeightForScreen(screen(1)), 25);
    // Before macOS 12 the handler's own height counts.
    desk().setOSVersion("11.6");
    handler().menubarHeight = 22;
    EXPECT_EQ(handler().menubarHeightForScreen(screen(0)), 22);
    EXPECT_EQ(handler().getMenubarHeight(), 22);
    desk().setMenuBarVisible(false);
    EXPECT_EQ(handler().menubarHeightForScreen(screen(0)), 0);
    desk().setOSVersion("14.0");
    EXPECT_EQ(handler().menubarHeightForScreen(screen(0)), 0);
}

TEST_F(HandlerGeometryTest, PointerOnTheEdgeBetweenStackedScreens) {
    addLaptop();
    addDisplay({0, 900, 1920, 1080});
    // Global y 900 is the bottom edge of the laptop and the top edge of the
    // screen below: the pointer belongs to the screen below.
    desk().moveMouse({100, 900});
    EXPECT_EQ(handler().screenWithMouseCursor(), screen(1));
    // The display starts 900 points down and is 1080 high, which puts its bottom at 900 - 900 -
    // 1080 = -1080.
    EXPECT_EQ(handler().screenRectForMonitorThatContainsMouse(), (ns::Rect{0, -1080, 1920, 1080}));
    desk().moveMouse({100, 899});
    EXPECT_EQ(handler().screenWithMouseCursor(), screen(0));
    EXPECT_EQ(handler().screenRectForMonitorThatContainsMouse(), (ns::Rect{0, 0, 1440, 900}));
}

TEST_F(HandlerGeometryTest, WindowOnTheSharedEdgeBelongsToTheFirstScreen) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    // The window spans x 1240 to 1640, 200 points on each side of the edge at 1440, and the first
    // screen wins the tie. One point further right, 201 points lie on the second.
    EXPECT_EQ(handler().screenWithWindowRect({1240, 100, 400, 400}), screen(0));
    EXPECT_EQ(handler().screenWithWindowRect({1241, 100, 400, 400}), screen(1));
    EXPECT_FALSE(handler().screenWithWindowRect({5000, 100, 400, 400}));
}

TEST_F(HandlerGeometryTest, FlipsAndPoints) {
    addLaptop();
    addDisplay({-1920, -200, 1920, 1080});
    // Flipping is 900 - y - height: 900 - 20 - 1080 = -200, the y the display was added with.
    EXPECT_EQ(handler().flippedScreenBounds({-1920, 20, 1920, 1080}), (ns::Rect{-1920, -200, 1920, 1080}));
    EXPECT_EQ(handler().flippedScreenBounds({0, 0, 1440, 900}), (ns::Rect{0, 0, 1440, 900}));
    EXPECT_EQ(KDMacWinHandler::screenWithMenuBar(), screen(0));
    EXPECT_EQ(KDMacWinHandler::screenWithPoint({-10, 500}), screen(1));
    EXPECT_FALSE(KDMacWinHandler::screenWithPoint({-10, -500}));
    EXPECT_EQ(KDMacWinHandler::menuScreenHeight(), 900.0f);
    EXPECT_EQ(KDMacWinHandler::carbonPointFrom({10, 100}), (ns::Point{10, 800}));
    EXPECT_EQ(KDMacWinHandler::cocoaPointFrom({10, 800}), (ns::Point{10, 100}));
    EXPECT_EQ(handler().screenRectForMainMonitor(), (ns::Rect{0, 0, 1440, 900}));
}

TEST_F(HandlerGeometryTest, ScreenOfTheActiveWindow) {
    addLaptop();
    addDisplay({1440, 0, 1920, 1080});
    const auto app = addApp("Editor");
    const auto n = addWindow(app, "Notes", {1600, 100, 600, 400});
    desk().focusWindow(n);
    EXPECT_EQ(handler().screenRectForMonitorThatContainsActiveWindow(), (ns::Rect{1440, -180, 1920, 1080}));
}

TEST_F(HandlerGeometryTest, ScreenInADirection) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    addDisplay({2880, 0, 1440, 900});
    const ns::Rect onLaptop{100, 100, 400, 300};
    // The origin is a display's place counted from 1, while screen(i) counts from 0: one step
    // right from origin 1 is screen(1).
    auto find = [&](int direction, int count, int origin) {
        return handler().findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
            direction, count, onLaptop, origin, ns::Rect{});
    };
    EXPECT_EQ(find(2, 1, 1), screen(1));
    EXPECT_EQ(find(2, 2, 1), screen(2));
    // Nothing to the left: the search wraps to the farthest screen the other way.
    EXPECT_EQ(find(1, 1, 1), screen(2));
    desk().moveMouse({3000, 400});
    EXPECT_EQ(find(1, 1, 3), screen(1));
    // Direction 0 with count -1 and origin 0 gives the third screen, where the pointer now is,
    // although the window frame lies on the laptop.
    EXPECT_EQ(find(0, -1, 0), screen(2));
    EXPECT_EQ(handler().findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
                  2, -2, onLaptop, 1, ns::Rect{1440, 0, 1440, 900}),
              screen(1));
}

} // namespace
