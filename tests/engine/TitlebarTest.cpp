// The title-bar double-click: the zones of a click, the restore of a window
// an earlier double-click snapped and its timing, the system's own
// double-click setting, and the same click asked about twice.

#include "engine/APIWindow.h"
#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Workspace.h"
#include "platform/sim/SystemDefaults.h"
#include "tests/engine/HandlerFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;
namespace wa = WindowAction;

namespace {

// The top edge lies on the lower edge of the menu bar, so a click at depth 10 is at y = 35, the
// height most clicks below use.
const Rect kStart{100, 25, 600, 400};
// The 1440 x 900 display less the 25-point menu bar: 900 - 25 = 875.
const Rect kMaximized{0, 25, 1440, 875};

// Each test starts from one 1440 x 900 display and a focused window at kStart. The main run loop
// is shared by the tests, so it is emptied at both ends and work queued by one test cannot run in
// the next.
class TitlebarTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        ns::RunLoop::main().discardPendingWork();
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.Editor");
        win = addWindow(app, "Notes", kStart);
        desk().activate(app);
        desk().focusWindow(win);
        // The depths in the tests are chosen against a bar of 25 points; another height would move
        // the zones, so the test stops here.
        ASSERT_EQ(handler().menubarHeight, 25);
    }
    void TearDown() override {
        ns::RunLoop::main().discardPendingWork();
        HandlerFixture::TearDown();
    }
    // Puts the pointer at p first, since the handler is given only an action and finds the click
    // by the pointer. The answer is taken before the 0.2 s of run loop in which queued work gets
    // done; that time counts toward the intervals the tests measure.
    bool doubleClickAt(Point p, QLNWindowActionID action = wa::Maximize) {
        desk().moveMouse(p);
        const bool answer = handler().checkTitlebarAndPerformAction(action);
        ns::RunLoop::main().runFor(0.2);
        return answer;
    }

    sim::Pid app = 0;
    sim::WindowNumber win = 0;
};

// Depth below the window's top edge; the menu bar is 25 points high.
TEST_F(TitlebarTest, TheZoneOfTheClickDecides) {
    sim::WindowSpec spec;
    spec.title = "Toolbar";
    spec.frame = {100, 500, 600, 300};
    // Child frames count from the window's corner: the toolbar covers depths 28 to 78, the button
    // x = 600 to 640 and depths 5 to 23.
    spec.children.push_back({"AXToolbar", "", "", {0, 28, 600, 50}});
    spec.children.push_back({"AXButton", "", "Go", {500, 5, 40, 18}});
    const auto toolbar = addWindow(app, spec);
    const struct {
        sim::WindowNumber window;
        double x, depth;
        bool acted;
    } cases[] = {
        {win, 650, 10, true},       // the band as high as the menu bar
        {win, 650, 25, false},      // exactly the menu bar's height: neither zone
        {win, 650, 27, true},       // the window itself, shallower than 40
        {win, 650, 60, false},      // content of an application not of the system
        {toolbar, 300, 50, true},   // a toolbar
        {toolbar, 620, 12, false},  // a button is no title bar
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.window) + " at depth " + std::to_string(c.depth));
        desk().setWindowFrame(win, kStart);
        // With the records gone, no case can be taken for the second double-click on a window
        // snapped in an earlier one.
        handler().windowList.clear();
        desk().focusWindow(c.window);
        const Rect before = frameOf(c.window);
        const bool answer = doubleClickAt({c.x, before.minY() + c.depth});
        EXPECT_EQ(answer, c.acted);
        EXPECT_EQ(frameOf(c.window) != before, c.acted);
        desk().setWindowFrame(c.window, before);
        // Longer than the second in which a click at the same point counts as a repeat.
        ns::RunLoop::main().runFor(1.5);
    }
}

TEST_F(TitlebarTest, WithTheMenuBarHiddenTheDraggableTestJudgesTheTopBand) {
    // No band is as high as a bar of 0, so depth 10 can pass only by the draggable test.
    handler().menubarHeight = 0;
    EXPECT_TRUE(doubleClickAt({650, kStart.minY() + 10}));
    EXPECT_EQ(frameOf(win), kMaximized);
}

TEST_F(TitlebarTest, AnEclipseWindowHasNoDraggableToolbar) {
    const auto eclipse = addApp("Eclipse", "org.eclipse.eclipse");
    sim::WindowSpec spec;
    spec.title = "Workbench";
    spec.frame = {100, 500, 600, 300};
    spec.children.push_back({"AXToolbar", "", "", {0, 28, 600, 50}});
    const auto w = addWindow(eclipse, spec);
    desk().activate(eclipse);
    desk().focusWindow(w);
    EXPECT_FALSE(handler().draggableAtPosition_distanceFromTop({300, 550}, 50));
    // Only the active application changes. The first window ends at y = 425, so the point at 550
    // is still over the workbench's toolbar.
    desk().activate(app);
    EXPECT_TRUE(handler().draggableAtPosition_distanceFromTop({300, 550}, 50));
}

TEST_F(TitlebarTest, ASecondDoubleClickRestoresUnlessItIsAtTheSamePointWithinASecond) {
    ASSERT_TRUE(doubleClickAt({650, 35}));
    EXPECT_EQ(frameOf(win), kMaximized);
    const auto record = handler().getExistingApiWindowWithID(win);
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->snappedByTitlebar);

    // The same point within a second: the action runs again.
    const std::size_t sized = desk().trace("AX set AXSize").size();
    ASSERT_TRUE(doubleClickAt({650, 35}));
    // The window is already maximized, so its frame cannot show that the action ran; a further
    // size request can.
    EXPECT_GT(desk().trace("AX set AXSize").size(), sized);
    EXPECT_EQ(frameOf(win), kMaximized);

    // Elsewhere, within 10000 s: restored, position and size.
    ns::RunLoop::main().runFor(2);
    ASSERT_TRUE(doubleClickAt({600, 35}));
    EXPECT_EQ(frameOf(win), kStart);
    // The restore pointer: a double-click there again does nothing more.
    const Rect after = frameOf(win);
    ns::RunLoop::main().runFor(2);
    EXPECT_TRUE(doubleClickAt({600, 35}));
    EXPECT_EQ(frameOf(win), after);
}

TEST_F(TitlebarTest, ARecordOlderThan10000SecondsIsForgotten) {
    ASSERT_TRUE(doubleClickAt({650, 35}));
    const auto old = handler().getExistingApiWindowWithID(win);
    ASSERT_TRUE(old);
    // Sets the snap back by one second more than the limit. The click that follows is at another
    // point, which with a fresh record would restore kStart.
    handler().tilebarSnapTime = ns::now() - 10001;
    EXPECT_TRUE(doubleClickAt({900, 35}));
    EXPECT_EQ(frameOf(win), kMaximized) << "no restore: the action ran again";
    EXPECT_NE(handler().getExistingApiWindowWithID(win), old) << "the old record went";
}

TEST_F(TitlebarTest, TheSystemsOwnDoubleClickSettingGivesOnlyTheWarning) {
    sim::setTitleBarDoubleClickAction(desk(), sim::TitleBarDoubleClick::Minimize);
    // The answer is scripted before the click that brings the alert up.
    desk().user().scriptAlertAnswer("Cancel");
    EXPECT_TRUE(doubleClickAt({650, 35}));
    EXPECT_EQ(frameOf(win), kStart);
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Doubleclick to minimize enabled");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"OK, open the Dock settings for me", "Cancel"}));
    EXPECT_NE(alerts[0].message.find("System Settings => Desktop & Dock"), std::string::npos);
}

// Both taps deliver each release: asked twice for one click, the handler
// acts once, and the window that comes up under the pointer is left alone.
TEST_F(TitlebarTest, TheSameClickAskedTwiceActsOnce) {
    // Has the same frame as the first window, so it lies under the pointer once that one is
    // minimized.
    const auto behind = addWindow(app, "Behind", kStart);
    desk().raiseWindow(win);
    desk().focusWindow(win);
    desk().moveMouse({650, 35});
    EXPECT_TRUE(handler().checkTitlebarAndPerformAction(wa::MinimizeWindow));
    // Runs the queued minimize without letting time pass, so the second question still belongs to
    // the same click.
    ns::RunLoop::main().runFor(0);
    EXPECT_TRUE(desk().window(win)->minimized);
    EXPECT_TRUE(handler().checkTitlebarAndPerformAction(wa::MinimizeWindow));
    ns::RunLoop::main().runFor(0.2);
    EXPECT_FALSE(desk().window(behind)->minimized);
    EXPECT_FALSE(handler().movingWindowTitle) << "no drag: the title does not stay behind";
}

TEST_F(TitlebarTest, AQuitRepeatedWithinThreeTenthsOfASecondReachesNoOtherApplication) {
    const auto other = addApp("Other", "com.example.Other");
    addWindow(other, "Under", kStart);
    desk().raiseWindow(win);
    desk().focusWindow(win);
    EXPECT_TRUE(doubleClickAt({650, 35}, wa::QuitApplication));
    EXPECT_TRUE(ns::RunningApplication::withProcessIdentifier(app)->isTerminated());
    desk().activate(other);
    // A swallowed repeat also answers true, so only the state of the other application shows that
    // nothing was quit.
    EXPECT_TRUE(doubleClickAt({650, 35}, wa::QuitApplication)) << "0.2 s later";
    EXPECT_FALSE(ns::RunningApplication::withProcessIdentifier(other)->isTerminated());
}

TEST_F(TitlebarTest, StandardButtonsAndStandardWindows) {
    EXPECT_TRUE(handler().doesWindowHaveStandardButtons(elementOf(win)));
    sim::WindowSpec spec;
    spec.title = "Sheet";
    spec.frame = {300, 300, 300, 200};
    spec.subrole = "AXDialog";
    const auto dialog = addWindow(app, spec);
    EXPECT_FALSE(handler().doesWindowHaveStandardButtons(elementOf(dialog)));
    desk().setFullScreen(win, true);
    EXPECT_FALSE(handler().isThisAStandardWindow(elementOf(win)));
}

} // namespace
