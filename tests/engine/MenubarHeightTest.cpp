/*
 * Tracks two heights the handler keeps: systemMenubarHeight, measured from the main menu at
 * creation, and menubarHeight, which is the same value while the bar is shown and 0 while it
 * hides. Changes of hiding reach the program through the global defaults and a distributed
 * notification, and work they queue runs when the main run loop turns. A restart alert appears if
 * the change is made with the system's settings in front, and a stored flag limits it to one.
 */
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/sim/SystemDefaults.h"
#include "shell/input/QLNSwitchObserver.h"

#include "tests/engine/HandlerFixture.h"

#include <memory>

namespace {

class MenubarHeightTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        settingsApp = addApp("System Settings", "com.apple.systempreferences");
        editor = addApp("Editor", "com.example.editor");
        desk().activate(editor);
        // The observer is made with the editor already in front, so a test has to bring the
        // settings application forward itself.
        observer = std::make_unique<QLNSwitchObserver>();
    }
    void TearDown() override {
        // The observer goes first, while the desktop that the base class takes down is still
        // there.
        observer.reset();
        HandlerFixture::TearDown();
    }

    // The user switches the menu bar's hiding in the system's settings.
    void hideMenuBar(bool hidden) {
        sim::setMenuBarAutoHide(desk(), hidden);
        // Running for zero seconds moves no time forward but gives queued work, such as the alert,
        // its turn.
        ns::RunLoop::main().runFor(0);
    }

    sim::Pid settingsApp = 0;
    sim::Pid editor = 0;
    std::unique_ptr<QLNSwitchObserver> observer;
};

TEST_F(MenubarHeightTest, TheMainMenusHeightIsMeasuredAtCreationInWholePoints) {
    // Fractions are cut off, not rounded: 37.5 becomes 37. A measured 0 falls back to 22, while
    // the log keeps the value as measured.
    const struct {
        double measured;
        int height;
        const char* logged;
    } cases[] = {{25, 25, "menubar height 25.000000"},
                 {37.5, 37, "menubar height 37.500000"},
                 {0, 22, "menubar height 0.000000"}};
    for (const auto& c : cases) {
        // The height is measured at creation, so each case needs a new handler.
        KDMacWinHandler::endSharedInstance();
        desk().setMainMenuBarHeight(c.measured);
        EXPECT_EQ(handler().systemMenubarHeight, c.height);
        EXPECT_EQ(handler().menubarHeight, c.height);
        EXPECT_TRUE(ns::logContains(c.logged)) << c.logged;
    }
}

TEST_F(MenubarHeightTest, AHiddenMenuBarCountsAsZeroFromCreationOn) {
    sim::writeGlobalDefault("_HIHideMenuBar", ns::Value(true));
    EXPECT_EQ(handler().menubarHeight, 0);
    EXPECT_EQ(handler().systemMenubarHeight, 25);
    // The program's own domain does not hide the system's menu bar.
    sim::writeGlobalDefault("_HIHideMenuBar", std::nullopt);
    defaults().setBool_forKey(true, "_HIHideMenuBar");
    KDMacWinHandler::endSharedInstance();
    EXPECT_EQ(handler().menubarHeight, 25);
}

// Without the system's setting the reader keeps the height it has; the
// hiding observer takes a missing setting for a menu bar that is shown.
TEST_F(MenubarHeightTest, AMissingHideSettingKeepsTheHeightUntilTheBarChanges) {
    handler();
    hideMenuBar(true);
    EXPECT_EQ(handler().menubarHeight, 0);
    sim::writeGlobalDefault("_HIHideMenuBar", std::nullopt);
    // The key does not matter here: any change of the defaults makes the handler read its settings
    // again, and it finds no hide setting.
    defaults().setFloat_forKey(4, "padding");
    EXPECT_EQ(handler().menubarHeight, 0);
    ns::NotificationCenter::distributedCenter().post("AppleInterfaceMenuBarHidingChangedNotification");
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(handler().menubarHeight, 25);
}

TEST_F(MenubarHeightTest, HidingElsewhereThanInTheSystemSettingsShowsNoAlert) {
    handler();
    hideMenuBar(true);
    EXPECT_EQ(handler().menubarHeight, 0);
    hideMenuBar(false);
    EXPECT_EQ(handler().menubarHeight, 25);
    EXPECT_TRUE(desk().user().shownAlerts().empty());
    EXPECT_FALSE(defaults().boolForKey("SHOWEDHIDEMENUBARWARNING"));
}

TEST_F(MenubarHeightTest, TheFirstChangeFromTheSystemSettingsAsksForARestartOnce) {
    handler();
    desk().activate(settingsApp);
    ns::RunLoop::main().runFor(0);
    hideMenuBar(true);
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Restart Quillane");
    EXPECT_EQ(alerts[0].message,
              "You may have to restart Quillane after changing the menubar auto-hiding settings.");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"OK"}));
    EXPECT_TRUE(defaults().boolForKey("SHOWEDHIDEMENUBARWARNING"));
    EXPECT_EQ(desk().frontmostPid(), desk().ownPid());

    // The alert brought the program itself to the front. With the settings application in front
    // again, it is the stored flag that keeps a second alert away.
    desk().activate(settingsApp);
    hideMenuBar(false);
    hideMenuBar(true);
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
    EXPECT_EQ(handler().menubarHeight, 0);
}

TEST_F(MenubarHeightTest, TwoChangesBeforeTheAlertsTurnStillShowItOnce) {
    handler();
    desk().activate(settingsApp);
    ns::RunLoop::main().runFor(0);
    // Both switches happen without a turn of the run loop between them, so the alert is still
    // waiting when the second arrives. The height follows the last state, shown.
    sim::setMenuBarAutoHide(desk(), true);
    sim::setMenuBarAutoHide(desk(), false);
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u);
    EXPECT_EQ(handler().menubarHeight, 25);
}

TEST_F(MenubarHeightTest, OnlyAChangeOfStateCounts) {
    // This must precede handler(), which measures the bar once.
    desk().setMainMenuBarHeight(20);
    handler();
    desk().activate(settingsApp);
    ns::RunLoop::main().runFor(0);
    // Shown and told it is shown: nothing changed.
    sim::setMenuBarAutoHide(desk(), false);
    ns::RunLoop::main().runFor(0);
    // From a bar lower than the legacy 22 points the hiding is not taken for
    // a change.
    hideMenuBar(true);
    EXPECT_EQ(handler().menubarHeight, 0);
    EXPECT_TRUE(desk().user().shownAlerts().empty());
}

} // namespace
