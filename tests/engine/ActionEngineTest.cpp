// Window actions run on the simulated desktop: the window the engine picks,
// the screen, the frame it lands on, the requests it sends and what it
// leaves queued.

#include "shell/input/QLNSwitchObserver.h"
#include "tests/engine/ActionFixture.h"
#include "tests/support/FrameExpectations.h"
#include "tests/engine/EveryActionOnTheLaptop.h"

#include "engine/QLNWindowActionID.h"
#include "shell/input/QLNApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wa = WindowAction;

using ::testing::HasSubstr;

namespace {

// Tests add displays and windows, run an action and then read back the frame or the traced
// requests. Frames are in global coordinates with y growing downward. On the laptop display the
// menu bar takes 25 points, leaving {0, 25, 1440, 875} for the actions to divide.
class ActionEngineTest : public test::ActionFixture {
protected:
    // The window the examples start from.
    sim::WindowNumber standardWindow() { return addFocusedWindow("Notes", {100, 100, 600, 400}); }

    // The number n only tells which frame to read: moveWindow picks its own target, normally the
    // focused window, so n has to be focused or chosen through the pointer setting. settle runs
    // what the action left queued before the frame is read. Tests that need to see requests or
    // timers at a given moment call moveWindow themselves.
    ns::Rect runAction(sim::WindowNumber n, QLNWindowActionID a) {
        handler().moveWindow(a);
        settle();
        return frameOf(n);
    }
};

// A traced set request of that attribute with that value.
bool isRequest(const std::string& entry, const std::string& attribute, const std::string& value) {
    return entry.find(attribute) != std::string::npos && entry.find(value) != std::string::npos;
}

using test::expectFrame;

// ---- Frames on one screen --------------------------------------------------

TEST_F(ActionEngineTest, LeftHalfOfTheLaptopIsBelowTheMenuBar) {
    addLaptop();
    const auto n = standardWindow();
    expectFrame(runAction(n, wa::LeftHalf), {0, 25, 720, 875});
}

TEST_F(ActionEngineTest, EveryFrameActionOnTheLaptop) {
    addLaptop();
    const auto n = standardWindow();
    // Keeps the next-monitor warning from being queued, should the table contain that move.
    defaults().setBool_forKey(true, "nextMonitorMoveWarningShowed");
    for (const auto& c : test::everyActionOnTheLaptop()) {
        SCOPED_TRACE("action " + std::to_string(c.action));
        // Back to the same start each round, since actions such as centring depend on the size the
        // window already has.
        desk().setWindowFrame(n, test::kEveryActionWindow);
        expectFrame(runAction(n, c.action), c.frame);
    }
}

// Every request is a round trip to the application: within one action an
// element's names are asked once, and an attribute is read again only after
// something was set, when the read-back must see what the window made of it.
TEST_F(ActionEngineTest, AnActionAsksNothingTwice) {
    addLaptop();
    const auto n = standardWindow();
    defaults().setBool_forKey(true, "nextMonitorMoveWarningShowed");
    for (const QLNWindowActionID a : {wa::Maximize, wa::LeftHalf, wa::BottomRightQuarter, wa::Center,
                                      wa::MoveToNextMonitor, wa::RightThird, wa::Cycle}) {
        SCOPED_TRACE("action " + std::to_string(a));
        desk().setWindowFrame(n, test::kEveryActionWindow);
        desk().clearTrace();
        handler().moveWindow(a);
        std::vector<std::string> names, reads;
        for (const std::string& entry : desk().trace("AX ")) {
            if (entry.starts_with("AX set ") || entry.starts_with("AX action ")) reads.clear();
            const bool isNames = entry.starts_with("AX names ");
            if (!isNames && !entry.starts_with("AX get ") && !entry.starts_with("AX settable ")) continue;
            std::vector<std::string>& seen = isNames ? names : reads;
            EXPECT_EQ(std::count(seen.begin(), seen.end(), entry), 0) << entry;
            seen.push_back(entry);
        }
        settle();
    }
}

// The lower row ends at the bottom of the usable frame.
TEST_F(ActionEngineTest, LowerRowEndsAtTheBottomOfTheScreen) {
    addLaptop();
    const auto n = standardWindow();
    // Half of the usable 875 is 437.5, so the row starts at 25 + 437.5 = 462.5 and ends at 900.
    expectFrame(runAction(n, wa::BottomLeftQuarter), {0, 462.5, 720, 437.5});
    expectFrame(runAction(n, wa::BottomRightQuarter), {720, 462.5, 720, 437.5});
    expectFrame(runAction(n, wa::BottomHalf), {0, 462.5, 1440, 437.5});
}

TEST_F(ActionEngineTest, PaddingKeepsAGapAroundTheWindow) {
    addLaptop();
    const auto n = standardWindow();
    handler().settings.padding = 10;
    // A padding of 10 moves the origin in by 5 on both axes and takes 10 off the height. The width
    // loses three quarters of it, 720 - 7.5 = 712.5. The right half starts a third of it past the
    // middle, at about 723.33, and so ends at about 1435.83.
    expectFrame(runAction(n, wa::LeftHalf), {5, 30, 712.5, 865});
    expectFrame(runAction(n, wa::RightHalf), {720 + 10.0 / 3, 30, 712.5, 865});
    // Centre: y0 + (B.h - H0) / 2 - p / 2 with the window's own size.
    desk().setWindowFrame(n, {100, 100, 600, 400});
    // The padding cancels out here: 30 + 237.5 - 5 = 262.5 is the same y as without any, and x is
    // (1440 - 600) / 2 = 420.
    expectFrame(runAction(n, wa::Center), {420, 30 + (875 - 400) / 2.0 - 5, 600, 400});
}

// The record's sizes count while its box says to use them.
TEST_F(ActionEngineTest, PerApplicationFractionsSizeTheHalves) {
    addLaptop();
    const auto n = standardWindow();
    handler().currentApp()->leftSnapSize = 0.25;
    handler().currentApp()->rightSnapSize = 0.75;
    expectFrame(runAction(n, wa::LeftHalf), {0, 25, 720, 875});
    handler().currentApp()->specificSnapsUsed = true;
    expectFrame(runAction(n, wa::LeftHalf), {0, 25, 360, 875});
    expectFrame(runAction(n, wa::RightHalf), {360, 25, 1080, 875});
}

// Once the frontmost-application observer runs, its record is the one the
// engine sizes by, and its minimum size is the one the size request uses.
TEST_F(ActionEngineTest, TheObserversRecordReachesTheEngine) {
    addLaptop();
    const auto n = standardWindow();
    QLNSwitchObserver observer;
    ASSERT_EQ(QLNSwitchObserver::current(), &observer);
    ASSERT_TRUE(observer.currentQLNApplication);
    observer.currentQLNApplication->leftSnapSize = 0.3;
    observer.currentQLNApplication->specificSnapsUsed = true;
    EXPECT_EQ(handler().currentApp(), observer.currentQLNApplication);
    EXPECT_EQ(handler().frontmostAppIdentifier(), observer.frontmostApp);
    expectFrame(runAction(n, wa::LeftHalf), {0, 25, 432, 875});
}

// The placement pattern: position, size, position, size; the enhanced
// interface is asked about first and nothing is switched when it is off.
TEST_F(ActionEngineTest, PlacementSendsPositionSizePositionSize) {
    addLaptop();
    standardWindow();
    // Drops what setting up the window traced, so the indices count from the action's first
    // request. There is no settle, so the four requests are those sent before moveWindow returns.
    desk().clearTrace();
    handler().moveWindow(wa::LeftHalf);
    const auto sets = setRequests();
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_THAT(sets[0], HasSubstr("AXPosition"));
    EXPECT_THAT(sets[0], HasSubstr("{0, 25}"));
    EXPECT_THAT(sets[1], HasSubstr("AXSize"));
    EXPECT_THAT(sets[1], HasSubstr("{720, 875}"));
    EXPECT_THAT(sets[2], HasSubstr("AXPosition"));
    EXPECT_THAT(sets[3], HasSubstr("AXSize"));
}

TEST_F(ActionEngineTest, EnhancedInterfaceIsSwitchedOffAroundThePlacement) {
    addLaptop();
    sim::AppSpec spec;
    spec.name = "Animator";
    spec.bundleIdentifier = "com.example.animator";
    spec.enhancedUserInterface = true;
    const auto pid = desk().addApplication(spec);
    const auto n = addWindow(pid, "Slides", {100, 100, 600, 400});
    desk().focusWindow(n);
    desk().clearTrace();
    handler().moveWindow(wa::LeftHalf);
    const auto sets = setRequests();
    // Four placement requests between switching off and switching on make at least six. The test
    // looks at the first and last entries because the order is what matters: the interface must be
    // off before the first placement request and on again after the last.
    ASSERT_GE(sets.size(), 6u);
    EXPECT_NE(sets.front().find("AXEnhancedUserInterface"), std::string::npos) << sets.front();
    EXPECT_NE(sets.front().find("false"), std::string::npos) << sets.front();
    EXPECT_NE(sets.back().find("AXEnhancedUserInterface"), std::string::npos) << sets.back();
    EXPECT_NE(sets.back().find("true"), std::string::npos) << sets.back();
    settle();
    expectFrame(frameOf(n), {0, 25, 720, 875});
    EXPECT_TRUE(desk().application(pid)->enhancedUserInterface);
}

// ---- Windows that do not take every frame ----------------------------------

TEST_F(ActionEngineTest, WindowOfFixedSizeIsAlignedToTheRightEdge) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Calculator";
    spec.frame = {100, 100, 300, 400};
    spec.resizable = false;
    const auto n = addFocusedWindow(spec);
    handler().settings.padding = 10;
    desk().clearTrace();
    // A window that can't be resized keeps its 300 x 400 and lines up with the right edge: 1440 -
    // 300 less half the padding gives x 1135. No size request may be sent for it at all.
    expectFrame(runAction(n, wa::RightHalf), {1440 - 300 - 5, 30, 300, 400});
    for (const auto& s : setRequests()) EXPECT_EQ(s.find("AXSize"), std::string::npos) << s;
}

TEST_F(ActionEngineTest, WindowWiderThanTheRightHalfIsPulledBackOntoTheScreen) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Wide";
    spec.frame = {100, 100, 1000, 400};
    spec.minSize = ns::Size{900, 200};
    const auto n = addFocusedWindow(spec);
    // The half is 720 wide but the window takes no less than 900. Left at x 720 it would end at
    // 1620, so it is moved back to 1440 - 900 = 540.
    expectFrame(runAction(n, wa::RightHalf), {540, 25, 900, 875});
}

TEST_F(ActionEngineTest, DontOverlapKeepsALeftHalfOutOfTheRightHalf) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Wide";
    spec.frame = {100, 100, 1000, 400};
    spec.minSize = ns::Size{900, 200};
    const auto n = addFocusedWindow(spec);
    expectFrame(runAction(n, wa::LeftHalf), {0, 25, 900, 875});

    // Without the setting the window stays at x 0 and covers 180 points of the right half. With it
    // the right edge is held at 720, which puts x at -180.
    handler().settings.QLNDontOverlap = true;
    desk().setWindowFrame(n, {100, 100, 1000, 400});
    // The right edge ends at the middle; the rest lies beyond the left edge.
    expectFrame(runAction(n, wa::LeftHalf), {720 - 900, 25, 900, 875});
}

TEST_F(ActionEngineTest, WindowLeftUnderTheMenuBarIsPlacedAgainBelowIt) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Stubborn";
    spec.frame = {200, 0, 600, 400};
    // The window goes on reporting y 0 whatever it is asked, so the read-back finds it under the
    // menu bar. The correction keeps the x read back, 200, and changes y to 25.
    spec.ignoresRequests = true;
    addFocusedWindow(spec);
    desk().clearTrace();
    handler().moveWindow(wa::Center);
    // Four requests of the placement, then the correction: position, size.
    const auto sets = setRequests();
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_THAT(sets[4], HasSubstr("AXPosition"));
    EXPECT_THAT(sets[4], HasSubstr("{200, 25}"));
    EXPECT_THAT(sets[5], HasSubstr("AXSize"));
}

TEST_F(ActionEngineTest, DrawerIsKeptInsideTheFrame) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Mail";
    spec.frame = {100, 100, 600, 400};
    spec.children.push_back({"AXDrawer", "", "", {600, 20, 150, 300}});
    const auto n = addFocusedWindow(spec);
    // Children have frames relative to their window: a drawer at x 600 of a 600 wide window sticks
    // out on the right, one at x -150 on the left. The result is the drawer's width, with the side
    // in its sign. The half then gives up 150 of its 720, and with a left drawer the window also
    // starts at 150.
    EXPECT_EQ(handler().careForDrawer_position(elementOf(n), {}), 150);
    expectFrame(runAction(n, wa::LeftHalf), {0, 25, 720 - 150, 875});

    sim::WindowSpec left = spec;
    left.title = "Mail 2";
    left.children = {{"AXDrawer", "", "", {-150, 20, 150, 300}}};
    const auto m = addFocusedWindow(left);
    EXPECT_EQ(handler().careForDrawer_position(elementOf(m), {}), -150);
    expectFrame(runAction(m, wa::LeftHalf), {150, 25, 720 - 150, 875});
    EXPECT_EQ(handler().careForDrawer_position(std::nullopt, {}), 0);
}

TEST_F(ActionEngineTest, FullScreenWindowIsLeftAloneButTheMenuCheckIsPosted) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Movie";
    spec.frame = {100, 100, 600, 400};
    spec.fullScreen = true;
    const auto n = addFocusedWindow(spec);
    const ns::Rect before = frameOf(n);
    desk().clearTrace();
    handler().moveWindow(wa::LeftHalf);
    EXPECT_TRUE(setRequests().empty());
    EXPECT_EQ(handler().lastWindowAction, 0);
    // The check is due 0.1 s after the action, so the clock is stopped at 0.09 and then at 0.11 to
    // look on either side of it.
    ns::RunLoop::main().runFor(0.09);
    EXPECT_EQ(menuChecks, 0);
    ns::RunLoop::main().runFor(0.02);
    EXPECT_EQ(menuChecks, 1);
    EXPECT_EQ(frameOf(n), before);
}

TEST_F(ActionEngineTest, NothingWithoutAccessibilityOrWithoutAWindow) {
    addLaptop();
    const auto n = standardWindow();
    // Without accessibility the call ends before the menu check is posted, unlike the full-screen
    // case, where the check still comes.
    desk().setAccessibilityTrusted(false);
    handler().moveWindow(wa::LeftHalf);
    settle();
    EXPECT_EQ(frameOf(n), (ns::Rect{100, 100, 600, 400}));
    EXPECT_EQ(menuChecks, 0);

    desk().setAccessibilityTrusted(true);
    desk().closeWindow(n);
    handler().moveWindow(wa::LeftHalf);
    settle();
    EXPECT_EQ(menuChecks, 0);
}

// ---- Decisions for ids without a frame of their own -----------------------

TEST_F(ActionEngineTest, FullHeightKeepsTheWindowsX) {
    addLaptop();
    const auto n = addFocusedWindow("Notes", {333, 500, 600, 300});
    expectFrame(runAction(n, wa::FullHeight), {333, 25, 600, 875});
    desk().setWindowFrame(n, {50, 500, 600, 300});
    expectFrame(runAction(n, wa::FullHeightAlternate), {50, 25, 600, 875});
}

TEST_F(ActionEngineTest, IdsOutsideTheTableDoNothingButPostTheMenuCheck) {
    addLaptop();
    const auto n = standardWindow();
    // Set beforehand so that an id which cleared or replaced the last action would be noticed;
    // starting from 0 could not show a reset.
    handler().lastWindowAction = wa::RightHalf;
    const std::vector<QLNWindowActionID> ids = {wa::OverviewMenu, wa::SaveLayout1, wa::RestoreLayout2,
                                                wa::FloatOnTop,   QLNNoAction,     42,
                                                101,              -1,              2010};
    for (QLNWindowActionID id : ids) {
        SCOPED_TRACE("id " + std::to_string(id));
        desk().clearTrace();
        const int checks = menuChecks;
        // Goes straight to the sizing step with ids that have no frame. One menu check is posted
        // per call, while no request is sent and no record is made.
        handler().changeWindowSize_forWindow_isSmooth_mousePosition(id, elementOf(n), false, {});
        settle();
        EXPECT_TRUE(setRequests().empty());
        EXPECT_EQ(menuChecks, checks + 1);
        EXPECT_EQ(handler().lastWindowAction, wa::RightHalf);
        EXPECT_EQ(frameOf(n), (ns::Rect{100, 100, 600, 400}));
        EXPECT_TRUE(handler().windowList.empty());
    }
}

TEST_F(ActionEngineTest, RestoreReachingTheEngineDirectlyRestoresTheOldFrame) {
    addLaptop();
    const auto n = standardWindow();
    runAction(n, wa::LeftHalf);
    // The record left by the left half holds the frame to go back to. Restoring uses it up, so the
    // list is empty afterwards. The window lands at its old origin, not near the pointer passed
    // in.
    handler().changeWindowSize_forWindow_isSmooth_mousePosition(wa::RestoreOldSize, elementOf(n), true,
                                                                 ns::Point{700, 450});
    settle();
    expectFrame(frameOf(n), {100, 100, 600, 400});
    EXPECT_TRUE(handler().windowList.empty());
}

// ---- Application and window commands ---------------------------------------

TEST_F(ActionEngineTest, QuitHideCloseAndMinimize) {
    addLaptop();
    const auto n = standardWindow();
    const auto second = addFocusedWindow("Second", {200, 200, 400, 300});
    // The command goes to the second window, the one focused last, so the first must be focused
    // again before it can be closed.
    handler().moveWindow(wa::MinimizeWindow);
    EXPECT_TRUE(desk().window(second)->minimized);
    desk().focusWindow(n);
    handler().moveWindow(wa::CloseWindow);
    EXPECT_EQ(desk().window(n), nullptr);

    const auto other = addApp("Viewer", "com.example.viewer");
    const auto v = addWindow(other, "Picture", {300, 300, 400, 300});
    desk().focusWindow(v);
    handler().moveWindow(wa::HideApplication);
    EXPECT_TRUE(desk().application(other)->hidden);
    // Hiding is undone and the window focused again so that the quit command has this
    // application's window to act on.
    desk().unhideApplication(other);
    desk().focusWindow(v);
    handler().moveWindow(wa::QuitApplication);
    EXPECT_EQ(desk().application(other), nullptr);
    EXPECT_EQ(handler().lastWindowAction, 0);
}

// ---- The cycle -------------------------------------------------------------

TEST_F(ActionEngineTest, CycleRunsRightLeftMaximizeFromLaunch) {
    addLaptop();
    const auto n = standardWindow();
    const std::vector<std::pair<QLNWindowActionID, ns::Rect>> steps = {
        {wa::RightHalf, {720, 25, 720, 875}},
        {wa::LeftHalf, {0, 25, 720, 875}},
        {wa::Maximize, {0, 25, 1440, 875}},
        {wa::RightHalf, {720, 25, 720, 875}},
    };
    for (const auto& [action, frame] : steps) {
        SCOPED_TRACE("expecting " + std::to_string(action));
        // What is remembered is the action the cycle chose, not Cycle itself, and the next step
        // follows from it. The fourth step shows the sequence wrapping round to its first entry.
        expectFrame(runAction(n, wa::Cycle), frame);
        EXPECT_EQ(handler().lastWindowAction, action);
    }
    // After a corner the cycle starts over with a maximize.
    runAction(n, wa::TopLeftQuarter);
    expectFrame(runAction(n, wa::Cycle), {0, 25, 1440, 875});
}

TEST_F(ActionEngineTest, CycleThroughTheQuartersAndOnTheWindowUnderThePointer) {
    addLaptop();
    const auto focused = standardWindow();
    const auto other = addWindow(appPid(), "Under", {100, 550, 300, 200});
    defaults().setBool_forKey(true, "cycle_quarters");
    expectFrame(runAction(focused, wa::Cycle), {720, 25, 720, 437.5});
    expectFrame(runAction(focused, wa::Cycle), {720, 25, 720, 875});

    // From here the target is the window under the pointer. The point (200, 650) lies inside {100,
    // 550, 300, 200}, so the unfocused window takes the third step, the bottom right quarter. The
    // cycle carries on from one last action shared between the windows and does not start anew for
    // another one.
    defaults().setInteger_forKey(1, "windowToMove");
    desk().moveMouse({200, 650}); // left of the focused window's right half
    expectFrame(runAction(other, wa::Cycle), {720, 462.5, 720, 437.5});
    expectFrame(frameOf(focused), {720, 25, 720, 875});
}

// ---- Several screens -------------------------------------------------------

class TwoScreensTest : public ActionEngineTest {
protected:
    // Two displays of equal size side by side, so a frame on the second is the laptop's frame with
    // 1440 added to x.
    void SetUp() override {
        ActionEngineTest::SetUp();
        addLaptop();
        addDisplay({1440, 0, 1440, 900});
    }
};

TEST_F(TwoScreensTest, ActionsWorkOnTheScreenHoldingTheWindowsCentre) {
    const auto n = addFocusedWindow("Notes", {1600, 100, 600, 400});
    expectFrame(runAction(n, wa::LeftHalf), {1440, 25, 720, 875});
    expectFrame(runAction(n, wa::Maximize), {1440, 25, 1440, 875});
}

TEST_F(TwoScreensTest, NextMonitorActionsTakeTheScreenAfterTheWindowsOwn) {
    const auto n = standardWindow();
    // The next screen is worked out from where the window is now, and after the last one comes the
    // first, so two calls bring it back.
    expectFrame(runAction(n, wa::MaximizeOnNextMonitor), {1440, 25, 1440, 875});
    expectFrame(runAction(n, wa::MaximizeOnNextMonitor), {0, 25, 1440, 875});
    expectFrame(runAction(n, wa::LeftHalfOnNextMonitor), {1440, 25, 720, 875});
    desk().setWindowFrame(n, {100, 100, 600, 400});
    expectFrame(runAction(n, wa::CenterOnNextMonitor), {1440 + 420, 262.5, 600, 400});
}

TEST_F(TwoScreensTest, MouseMonitorPicksThePointersScreenForOrdinaryActions) {
    // With three screens, the one after the window's and the one after the pointer's can be told
    // apart. At the end the window is on the middle screen and the pointer on the first: going by
    // the pointer would give x 1440, going by the window gives 2880.
    addDisplay({2880, 0, 1440, 900});
    handler().settings.windowActionOnMouseMonitor = true;
    const auto n = standardWindow();
    desk().moveMouse({2000, 450});
    menuChecks = 0;
    expectFrame(runAction(n, wa::LeftHalf), {1440, 25, 720, 875});
    // The keyboard call found no screen and asked once more by the pointer.
    EXPECT_EQ(menuChecks, 2);

    // A next-monitor action still goes by the window: after the middle
    // screen comes the right one, not the one after the pointer's.
    desk().moveMouse({100, 450});
    expectFrame(runAction(n, wa::MaximizeOnNextMonitor), {2880, 25, 1440, 875});
}

TEST_F(TwoScreensTest, MoveToNextMonitorKeepsOffsetAndSizeBetweenEqualScreens) {
    const auto n = addFocusedWindow("Notes", {130, 210, 600, 400});
    defaults().setBool_forKey(true, "nextMonitorMoveWarningShowed");
    expectFrame(runAction(n, wa::MoveToNextMonitor), {1570, 210, 600, 400});
    expectFrame(runAction(n, wa::MoveToNextMonitor), {130, 210, 600, 400});
    EXPECT_TRUE(desk().user().shownAlerts().empty());
}

TEST_F(TwoScreensTest, MoveFromTheSecondScreenOn) {
    const auto n = addFocusedWindow("Notes", {1570, 210, 600, 400});
    defaults().setBool_forKey(true, "nextMonitorMoveWarningShowed");
    expectFrame(runAction(n, wa::MoveToNextMonitorFromSecond), {130, 210, 600, 400});
}

class UnequalScreensTest : public ActionEngineTest {};

TEST_F(UnequalScreensTest, MoveToNextMonitorCentresOnAScreenOfAnotherSize) {
    addLaptop();
    // Its usable height is 1080 - 25 = 1055. Centring gives x 1440 + (1920 - 600) / 2 = 2100 and y
    // 25 + 327.5 = 352.5, with the window's size unchanged.
    addDisplay({1440, 0, 1920, 1080});
    const auto n = standardWindow();
    defaults().setBool_forKey(true, "nextMonitorMoveWarningShowed");
    // Centred on the 1920 x 1080 screen, below its menu bar.
    expectFrame(runAction(n, wa::MoveToNextMonitor), {1440 + 660, 25 + (1055 - 400) / 2.0, 600, 400});
}

// A window taller and wider than the smaller display it goes to keeps its
// size, centred by half the difference across, but its title bar stays on
// the display's visible frame rather than above every display.
TEST_F(UnequalScreensTest, AWindowTooBigForTheNextMonitorKeepsItsTitleBarOnIt) {
    addLaptop();
    addDisplay({1440, 0, 1920, 1080});
    defaults().setBool_forKey(true, "nextMonitorMoveWarningShowed");
    for (const QLNWindowActionID a : {wa::CenterOnNextMonitor, wa::MoveToNextMonitor}) {
        SCOPED_TRACE(a);
        sim::WindowSpec spec;
        spec.title = "Big";
        spec.frame = {1440, 25, 1920, 1055};
        spec.resizable = false;
        const auto n = addFocusedWindow(spec);
        expectFrame(runAction(n, a), {-240, 25, 1920, 1055});
        desk().closeWindow(n);
    }
}

TEST_F(UnequalScreensTest, NextMonitorOfAScreenLeftOfThePrimary) {
    addLaptop();
    // The display starts at negative coordinates, and its menu bar puts the usable top at -180 +
    // 25 = -155. Half of its width is 960, so the right half runs from -960 to 0. From this screen
    // the next is the laptop again.
    addDisplay({-1920, -180, 1920, 1080});
    const auto n = standardWindow();
    expectFrame(runAction(n, wa::MaximizeOnNextMonitor), {-1920, -155, 1920, 1055});
    expectFrame(runAction(n, wa::RightHalf), {-960, -155, 960, 1055});
    expectFrame(runAction(n, wa::MaximizeOnNextMonitor), {0, 25, 1440, 875});
}

TEST_F(UnequalScreensTest, DockOnTheRightIsKeptFree) {
    addLaptop();
    sim::DockSpec dock;
    dock.side = sim::DockSide::Right;
    dock.size = 60;
    desk().setDock(dock);
    const auto n = standardWindow();
    // The Dock's 60 points come off the width, leaving 1440 - 60 = 1380 and halves of 690. The
    // handler's dockWidthRight holds the 60 once the action has run.
    expectFrame(runAction(n, wa::Maximize), {0, 25, 1380, 875});
    EXPECT_EQ(handler().dockWidthRight, 60);
    expectFrame(runAction(n, wa::RightHalf), {690, 25, 690, 875});
}

// ---- The warning of a move to the next monitor ------------------------------

TEST_F(TwoScreensTest, MoveWarningIsShownOnceAfterTheMove) {
    const auto n = addFocusedWindow("Notes", {130, 210, 600, 400});
    ns::Rect atAlert;
    desk().user().setAlertObserver([&](const sim::AlertRecord&) { atAlert = frameOf(n); });
    handler().moveWindow(wa::MoveToNextMonitor);
    EXPECT_TRUE(desk().user().shownAlerts().empty()); // queued, not shown yet
    settle();
    desk().user().setAlertObserver({});

    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Move to next monitor");
    EXPECT_EQ(alerts[0].message,
              "This move action does NOT resize the window in any way. So if you move it from a monitor with "
              "menubar shown the space for the menubar will not be filled on the other monitor. Also because of "
              "this it only works on monitors with the same resolution.");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Ok, don't show this message again"});
    EXPECT_EQ(alerts[0].style, ns::AlertStyle::Informational);
    expectFrame(atAlert, {1570, 210, 600, 400});
    EXPECT_TRUE(defaults().boolForKey("nextMonitorMoveWarningShowed"));

    runAction(n, wa::MoveToNextMonitor);
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
}

// The process-wide flag is set when the warning is queued: two moves before
// the main loop runs, and a call that tests every screen twice over (a
// window off every screen asks once more with the pointer), queue it once.
TEST_F(TwoScreensTest, MoveWarningIsQueuedOncePerRun) {
    const auto n = addFocusedWindow("Notes", {130, 210, 600, 400});
    handler().moveWindow(wa::MoveToNextMonitor);
    handler().moveWindow(wa::MoveToNextMonitor);
    settle();
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
    expectFrame(frameOf(n), {130, 210, 600, 400});

    // Even with the key cleared again (nothing reads it back this run).
    defaults().removeObjectForKey("nextMonitorMoveWarningShowed");
    runAction(n, wa::MoveToNextMonitor);
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
}

TEST_F(TwoScreensTest, MoveWarningOnceForACallThatTestsTheScreensTwice) {
    const auto n = addFocusedWindow("Notes", {130, 210, 600, 400});
    desk().setWindowFrame(n, {5000, 3000, 600, 400}); // no screen holds its centre
    handler().changeWindowSize_forWindow(wa::MoveToNextMonitor, elementOf(n));
    settle();
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
}

// ---- Records kept for snap back ---------------------------------------------

TEST_F(ActionEngineTest, RecordKeepsTheFrameFromBeforeTheFirstSnap) {
    addLaptop();
    const auto n = standardWindow();
    // The record pairs the frame from before the snap with the one the action gave. A later action
    // updates the new side and the last action, while the old side keeps 600 x 400, so a restore
    // still goes back to the frame from before the first snap.
    runAction(n, wa::LeftHalf);
    ASSERT_EQ(handler().windowList.size(), 1u);
    auto r = handler().windowList.front();
    EXPECT_EQ(r->windowNumber, n);
    EXPECT_EQ(r->oldSize, (ns::Size{600, 400}));
    EXPECT_EQ(r->oldPosition, (ns::Point{100, 100}));
    EXPECT_EQ(r->newSize, (ns::Size{720, 875}));
    EXPECT_EQ(r->resizedPosition, (ns::Point{0, 25}));
    EXPECT_EQ(r->lastSnapPosition, wa::LeftHalf);
    EXPECT_FALSE(r->dragSnapped);
    EXPECT_FALSE(r->snappedByTitlebar);

    runAction(n, wa::Maximize);
    ASSERT_EQ(handler().windowList.size(), 1u);
    r = handler().windowList.front();
    EXPECT_EQ(r->oldSize, (ns::Size{600, 400}));
    EXPECT_EQ(r->newSize, (ns::Size{1440, 875}));
    EXPECT_EQ(r->lastSnapPosition, wa::Maximize);

    // Right half without recording: the action is noted, the size is not.
    runAction(n, wa::RightHalfUnrecorded);
    r = handler().windowList.front();
    EXPECT_EQ(r->newSize, (ns::Size{1440, 875}));
    EXPECT_EQ(r->lastSnapPosition, wa::RightHalfUnrecorded);
}

// The frame from before the first snap is replaced only when the window was
// resized by hand in both dimensions since; one dimension resized keeps it.
TEST_F(ActionEngineTest, OldFrameIsReplacedOnlyWhenBothDimensionsChanged) {
    struct Case {
        std::string name;
        ns::Rect resizedTo;
        ns::Size oldSize;
        ns::Point oldPosition;
    };
    const Case cases[] = {
        {"width only", {0, 25, 700, 875}, {600, 400}, {100, 100}},
        {"height only", {0, 25, 720, 800}, {600, 400}, {100, 100}},
        {"both", {10, 40, 700, 800}, {700, 800}, {10, 40}},
    };
    addLaptop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves just this case's record, so front() can't be one from the case before.
        handler().windowList.clear();
        const auto n = addFocusedWindow(c.name, {100, 100, 600, 400});
        runAction(n, wa::LeftHalf);
        // The left half was recorded as 720 x 875. 700 x 875 differs in width alone and keeps the
        // old frame; 700 x 800 differs in both, so the frame at (10, 40) becomes the one to
        // restore.
        desk().setWindowFrame(n, c.resizedTo);
        runAction(n, wa::Maximize);
        ASSERT_EQ(handler().windowList.size(), 1u);
        EXPECT_EQ(handler().windowList.front()->oldSize, c.oldSize);
        EXPECT_EQ(handler().windowList.front()->oldPosition, c.oldPosition);
        desk().closeWindow(n);
    }
}

TEST_F(ActionEngineTest, RecordNotesATitleBarActionAndADrop) {
    addLaptop();
    const auto n = standardWindow();
    // The flag is used up by one action: it marks the record as a title bar snap, has the pointer
    // and the time stored, and is cleared.
    handler().titlebarActionPending = true;
    desk().moveMouse({300, 110});
    // Taken before the action because settling afterwards moves the clock on.
    const ns::AbsoluteTime snapTime = ns::now();
    runAction(n, wa::Maximize);
    auto r = handler().windowList.front();
    EXPECT_TRUE(r->snappedByTitlebar);
    EXPECT_FALSE(handler().titlebarActionPending);
    EXPECT_EQ(handler().titlebarSnapPoint, (ns::Point{300, 110}));
    EXPECT_EQ(handler().tilebarSnapTime, snapTime);

    // The same window is now placed by a smooth call, as for a drop: the record is marked as
    // dragged and loses its title bar mark.
    handler().changeWindowSize_forWindow_isSmooth_mousePosition(wa::LeftHalf, elementOf(n), true,
                                                                 desk().pointerInScreenCoordinates());
    r = handler().windowList.front();
    EXPECT_TRUE(r->dragSnapped);
    EXPECT_FALSE(r->snappedByTitlebar);
}

TEST_F(ActionEngineTest, DropWithSnapBackOffKeepsNoRecordAndAsksNoWindowList) {
    addLaptop();
    const auto n = standardWindow();
    // With snap back off, a drop has no record to make and sends no CG request, though the window
    // is still placed.
    handler().settings.snapBack = false;
    desk().clearTrace();
    handler().changeWindowSize_forWindow_isSmooth_mousePosition(wa::LeftHalf, elementOf(n), true, {700, 450});
    EXPECT_TRUE(desk().trace("CG").empty());
    EXPECT_TRUE(handler().windowList.empty());
    expectFrame(frameOf(n), {0, 25, 720, 875});

    // A shortcut still looks its number up; it only keeps no size.
    desk().clearTrace();
    handler().moveWindow(wa::RightHalf);
    EXPECT_FALSE(desk().trace("CG").empty());
    EXPECT_TRUE(handler().windowList.empty());
}

// ---- The position check and its delayed retry --------------------------------

class PositionCheckTest : public ActionEngineTest {
protected:
    // The window takes 0.3 s to show a new position and the check waits 0.5 s, so the read-back
    // right after the request sees the old frame, while the retry comes after the first position
    // has taken effect.
    sim::WindowNumber slowWindow() {
        addLaptop();
        sim::WindowSpec spec;
        spec.title = "Slow";
        spec.frame = {100, 100, 600, 400};
        spec.latency = 0.3; // shows a new position 0.3 s after the request
        handler().settings.QLNBrokenAPICheckEnabled = true;
        handler().settings.QLNBrokenAPICheckDelay = 0.5;
        return addFocusedWindow(spec);
    }
};

TEST_F(PositionCheckTest, WindowThatHasNotLandedGetsItsSizeLaterThenItsPosition) {
    const auto n = slowWindow();
    desk().clearTrace();
    handler().moveWindow(wa::LeftHalf);
    // Only the position now; the read-back sees the old frame, which needs
    // no correction.
    auto sets = setRequests();
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NE(sets[0].find("AXPosition"), std::string::npos);

    // 0.49 and 0.02 put the clock just before and just after the 0.5 s delay. The number of size
    // requests is left open; what counts is that they come before the one closing position
    // request, sent within the next 0.2 s.
    ns::RunLoop::main().runFor(0.49);
    EXPECT_EQ(setRequests().size(), 1u);
    ns::RunLoop::main().runFor(0.02);
    sets = setRequests();
    ASSERT_GE(sets.size(), 2u);
    for (std::size_t i = 1; i < sets.size(); ++i) EXPECT_THAT(sets[i], HasSubstr("AXSize"));
    const std::size_t sizes = sets.size();
    ns::RunLoop::main().runFor(0.2);
    sets = setRequests();
    ASSERT_EQ(sets.size(), sizes + 1);
    EXPECT_NE(sets.back().find("AXPosition"), std::string::npos);
    settle();
    expectFrame(frameOf(n), {0, 25, 720, 875});
    // The read-back came before the window was placed; the record keeps the
    // frame asked for, not the frame the window still had.
    ASSERT_EQ(handler().windowList.size(), 1u);
    EXPECT_EQ(handler().windowList.front()->newSize, (ns::Size{720, 875}));
    EXPECT_EQ(handler().windowList.front()->resizedPosition, (ns::Point{0, 25}));
    EXPECT_EQ(handler().windowList.front()->oldSize, (ns::Size{600, 400}));
}

TEST_F(PositionCheckTest, RetryForAWindowThatClosedMeanwhileDoesNothing) {
    const auto n = slowWindow();
    handler().moveWindow(wa::LeftHalf);
    // Closed while the retry is still queued. The trace is cleared after that, so a request found
    // after settle would have come from the retry.
    desk().closeWindow(n);
    desk().clearTrace();
    settle();
    EXPECT_TRUE(setRequests().empty());
}

TEST_F(PositionCheckTest, RetryAfterTheHandlerWentAwayDoesNothing) {
    slowWindow();
    handler().moveWindow(wa::LeftHalf);
    KDMacWinHandler::endSharedInstance();
    desk().clearTrace();
    settle();
    EXPECT_TRUE(setRequests().empty());
}

// ---- Placing again after the read-back ----------------------------------------

// A window that stays as wide as the screen under the menu bar. The first
// placement passes the bottom half's id, which skips the full-screen guard
// (size, kick, size for each size request); placing again sends its one size
// without a parameter, so the guard holds it to the size alone. The Dock
// width left from another screen keeps the full-width request from passing.
TEST_F(ActionEngineTest, PlacingAgainSendsOneSizeWithoutTheActionsParameter) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Banner";
    spec.frame = {0, 0, 1440, 300};
    spec.ignoresRequests = true;
    addFocusedWindow(spec);
    handler().dockWidthRight = 7;
    desk().clearTrace();
    // The read-back is {0, 0, 1440, 300}. Placing again takes the x read back and a y below the
    // menu bar, but the height asked for, 437.5, not the 300 the window kept. The requests add up
    // to 1 + 3 + 1 + 3 and then 2.
    handler().moveWindow(wa::BottomHalf);
    const auto sets = setRequests();
    // Position, size + kick + size, position, size + kick + size, then again.
    ASSERT_EQ(sets.size(), 10u);
    for (std::size_t i : {1u, 2u, 3u, 5u, 6u, 7u}) EXPECT_THAT(sets[i], HasSubstr("AXSize"));
    EXPECT_THAT(sets[8], HasSubstr("AXPosition"));
    EXPECT_THAT(sets[8], HasSubstr("{0, 25}"));
    EXPECT_THAT(sets[9], HasSubstr("AXSize"));
    EXPECT_THAT(sets[9], HasSubstr("{1440, 437.5}"));
}

// Placing again stops for a window whose size cannot be set, before the
// record takes the read-back frame; a resizable one goes on to it.
TEST_F(ActionEngineTest, WindowOfFixedSizeIsNotPlacedAgainNorRecordedAgain) {
    addLaptop();
    struct Case {
        bool resizable;
        std::size_t requests;
        ns::Point recorded;
    };
    const ns::Point centred{420, 25 + (875 - 400) / 2.0};
    // The fixed-size window gets its two position requests and nothing else, and its record keeps
    // the centred origin (420, 262.5). The resizable one gets four requests and two more for the
    // correction, after which the record holds the corrected (200, 25).
    for (const Case& c : {Case{false, 2, centred}, Case{true, 6, ns::Point{200, 25}}}) {
        SCOPED_TRACE(c.resizable ? "resizable" : "fixed size");
        sim::WindowSpec spec;
        spec.title = c.resizable ? "Stubborn" : "Fixed";
        spec.frame = {200, 0, 600, 400};
        spec.ignoresRequests = true;
        spec.resizable = c.resizable;
        const auto n = addFocusedWindow(spec);
        handler().windowList.clear();
        desk().clearTrace();
        handler().moveWindow(wa::Center);
        const auto sets = setRequests();
        EXPECT_EQ(sets.size(), c.requests);
        if (!c.resizable) {
            for (const auto& s : sets) EXPECT_EQ(s.find("{200, 25}"), std::string::npos) << s;
        }
        ASSERT_EQ(handler().windowList.size(), 1u);
        EXPECT_EQ(handler().windowList.front()->resizedPosition, c.recorded);
        EXPECT_EQ(handler().windowList.front()->newSize, (ns::Size{600, 400}));
        desk().closeWindow(n);
    }
}

// Both placements wait for the position check: the first retry sets the
// size and then the position again, the second sets only its size.
TEST_F(ActionEngineTest, DelayedPlacingAgainSetsOnlyTheSize) {
    addLaptop();
    sim::WindowSpec spec;
    spec.title = "Slow";
    spec.frame = {200, 0, 600, 400};
    spec.latency = 0.3;
    handler().settings.QLNBrokenAPICheckEnabled = true;
    handler().settings.QLNBrokenAPICheckDelay = 0.5;
    addFocusedWindow(spec);
    desk().clearTrace();
    handler().moveWindow(wa::Center);
    // Both position requests go out at once: the centred one, then (200, 25) because the slow
    // window still reads back at y 0. After 0.5 s each retry sends its size, and the first later
    // repeats the centred position, so the correction is not the last word.
    auto sets = setRequests();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_TRUE(isRequest(sets[0], "AXPosition", "{420, 262.5}")) << sets[0];
    EXPECT_TRUE(isRequest(sets[1], "AXPosition", "{200, 25}")) << sets[1];

    ns::RunLoop::main().runFor(0.51);
    sets = setRequests();
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_TRUE(isRequest(sets[2], "AXSize", "{600, 400}")) << sets[2];
    EXPECT_TRUE(isRequest(sets[3], "AXSize", "{600, 400}")) << sets[3];
    settle();
    sets = setRequests();
    ASSERT_EQ(sets.size(), 5u);
    EXPECT_TRUE(isRequest(sets[4], "AXPosition", "{420, 262.5}")) << sets[4];
}

// ---- Entries -----------------------------------------------------------------

TEST_F(ActionEngineTest, WindowAtAPointIsTheWindowUnderIt) {
    addLaptop();
    const auto front = standardWindow();
    const auto back = addWindow(appPid(), "Back", {900, 500, 400, 300});
    // The two windows don't overlap, so stacking plays no part in the answers. A point over no
    // window gives nullopt, which a caller has to expect.
    EXPECT_EQ(handler().getWindowAtPosition({1000, 600}), elementOf(back));
    EXPECT_EQ(handler().getWindowAtPosition({300, 300}), elementOf(front)); // the content area
    EXPECT_EQ(handler().getWindowAtPosition({300, 110}), elementOf(front)); // the title bar
    EXPECT_EQ(handler().getWindowAtPosition({1400, 100}), std::nullopt);    // the bare desktop
}

TEST_F(ActionEngineTest, OverviewEntryActsOnTheWindowAtThePoint) {
    addLaptop();
    standardWindow();
    const auto back = addWindow(appPid(), "Back", {900, 500, 400, 300});
    // Notes is the focused window, yet the one under (1000, 600) moves: this entry goes by the
    // point it is given.
    handler().moveWindowAtPosition_toPosition({1000, 600}, wa::RightHalf);
    settle();
    expectFrame(frameOf(back), {720, 25, 720, 875});
}

TEST_F(ActionEngineTest, SnapAreaEntryUsesThePointerForTheScreen) {
    addLaptop();
    addDisplay({1440, 0, 1440, 900});
    const auto n = standardWindow();
    desk().moveMouse({2000, 450});
    // The pointer at x 2000 is over the second display, where there is no window. The active
    // window is moved instead, and to the pointer's screen, not its own. The record counts as
    // dragged although the last argument is false, as it did for the direct smooth call.
    handler().moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
        desk().pointerInScreenCoordinates(), wa::LeftHalf, true, true, false);
    settle();
    expectFrame(frameOf(n), {1440, 25, 720, 875});
    EXPECT_TRUE(handler().windowList.front()->dragSnapped);
}

} // namespace
