#include "platform/foundation/Log.h"
#include "platform/sim/Desktop.h"
#include "shell/QLNAccessibilityWarningWC.h"
#include "shell/QLNLaunchStamps.h"

#include "tests/shell/StartUpFixture.h"

#include <vector>

namespace {

using test::CountingAppDelegate;

class StartUpTest : public test::StartUpFixture {};

TEST_F(StartUpTest, AFirstLaunchMakesEverythingInOrderAndOpensTheSettingsWindow) {
    auto& d = launch();

    // Flags from the desktop's 14.0, the registration, the controllers.
    EXPECT_TRUE(d.osFlags.runningOnCatalina);
    EXPECT_FALSE(d.osFlags.runningOn_13_0);
    EXPECT_TRUE(defaults().boolForKey("snapBack"));
    EXPECT_EQ(defaults().floatForKey("cornerArea"), 30.0f);
    EXPECT_TRUE(d.prefController && d.mouseListener && d.switchObserver && d.hotkeyRegistrator);
    EXPECT_TRUE(d.dragPointsEnabled);
    EXPECT_TRUE(d.dragPointWC);
    // The observer found the application in front.
    EXPECT_EQ(d.switchObserver->frontmostApp, "com.example.editor");

    // The stamp of this launch, on disk before any controller exists; no
    // success stamp until 4 s later.
    EXPECT_EQ(stored(QLNLaunchStamps::kDidLaunchTime), ns::Value(t0));
    EXPECT_FALSE(stored(QLNLaunchStamps::kDidSucceedLaunchTime));
    EXPECT_FALSE(stored(QLNLaunchStamps::kDidResetTCC));

    // The first launch: news, the settings window, the login item.
    EXPECT_EQ(d.newsRequests, 1);
    EXPECT_EQ(d.preferencesOpened, 1);
    EXPECT_EQ(stored("QLNDidAlreadyLaunchOnElCapitan"), ns::Value(true));
    EXPECT_EQ(stored("synchronizedUpdate18"), ns::Value(true));
    // The Screen Recording step of the permission window comes once the
    // launch's own work is done.
    EXPECT_FALSE(d.accessibilityWarningWC);
    // Nothing else makes the window handler at launch: the permission
    // window's check (whether screen capture is permitted) is its first use.
    EXPECT_FALSE(ns::logContains("menubar height"));
    runFor(0);
    EXPECT_TRUE(d.accessibilityWarningWC);
    EXPECT_TRUE(d.accessibilityWarningWC->isWindowVisible());
    EXPECT_EQ(desk().frontmostPid(), desk().ownPid());
    EXPECT_TRUE(ns::logContains("menubar height"));

    runFor(3.9);
    EXPECT_FALSE(stored(QLNLaunchStamps::kDidSucceedLaunchTime));
    runFor(0.1);
    EXPECT_EQ(stored(QLNLaunchStamps::kDidSucceedLaunchTime), ns::Value(t0 + 4));
}

TEST_F(StartUpTest, OnlyTheFirstLaunchOpensTheSettingsWindow) {
    launch();
    runFor(5);
    auto& again = launch();
    EXPECT_EQ(again.preferencesOpened, 0);
    EXPECT_EQ(again.newsRequests, 1);
}

TEST_F(StartUpTest, WithoutNewsNothingOfStepSixteenButLoginItemAndScreenRecordingStep) {
    defaults().setBool_forKey(true, "QLNDontShowNews");
    auto& d = launch();
    runFor(0);
    EXPECT_EQ(d.newsRequests, 0);
    EXPECT_EQ(d.preferencesOpened, 0);
    // The first launch is still noted: the settings window does not open
    // later when the news come back on.
    EXPECT_EQ(stored("QLNDidAlreadyLaunchOnElCapitan"), ns::Value(true));
    EXPECT_EQ(stored("synchronizedUpdate18"), ns::Value(true));
    EXPECT_TRUE(d.accessibilityWarningWC);
}

TEST_F(StartUpTest, SnapAreasSwitchedOffLeaveNoCoordinatorAndTheExceptionHandlerOnlyLogs) {
    defaults().setBool_forKey(true, "QLNDisableSnapAreas");
    auto& d = launch();
    EXPECT_FALSE(d.dragPointsEnabled);
    EXPECT_FALSE(d.dragPointWC);
    ASSERT_EQ(ns::uncaughtExceptionHandler(), &uncaughtExceptionHandler);
    ns::reportUncaughtException(ns::Exception("NSRangeException", "index 3 beyond bounds"));
    EXPECT_TRUE(ns::logContains("uncaught exception occured NSRangeException: index 3 beyond bounds"));
}

TEST_F(StartUpTest, OnMacOS10_14NoCrashCheckButTheStampsAreWritten) {
    desk().setOSVersion("10.14.6");
    defaults().setDouble_forKey(t0 - 3600, QLNLaunchStamps::kDidLaunchTime);
    auto& d = launch();
    EXPECT_TRUE(desk().programsRun().empty());
    EXPECT_EQ(stored(QLNLaunchStamps::kDidLaunchTime), ns::Value(t0));
    EXPECT_TRUE(d.osFlags.runningOnMojave);
    EXPECT_FALSE(d.osFlags.runningOnCatalina);
    // Before 10.15 there is no Screen Recording step to show.
    runFor(0);
    EXPECT_FALSE(d.accessibilityWarningWC);
    runFor(4);
    EXPECT_EQ(stored(QLNLaunchStamps::kDidSucceedLaunchTime), ns::Value(t0 + 4));
}

TEST_F(StartUpTest, ALaunchThatDiedEarlyHasThePrivacyPermissionsResetAndWaitsASecond) {
    defaults().setDouble_forKey(t0 - 3600, QLNLaunchStamps::kDidLaunchTime);
    defaults().setDouble_forKey(t0 - 7200, QLNLaunchStamps::kDidSucceedLaunchTime);
    launch();
    EXPECT_EQ(stored(QLNLaunchStamps::kDidResetTCC), ns::Value(std::int64_t{1}));
    // A fixed program with its arguments, each one word.
    EXPECT_EQ(desk().programsRun(),
              (std::vector<std::vector<std::string>>{{"/usr/bin/tccutil", "reset", "All", "com.quillane.Quillane"}}));
    EXPECT_FALSE(desk().accessibilityTrusted());
    EXPECT_FALSE(desk().screenRecordingGranted());
    // The launch went on a second later.
    EXPECT_EQ(stored(QLNLaunchStamps::kDidLaunchTime), ns::Value(t0 + 1));
}

TEST_F(StartUpTest, AtMostThreeResetsInTheProgramsLife) {
    defaults().setInteger_forKey(3, QLNLaunchStamps::kDidResetTCC);
    defaults().setDouble_forKey(t0 - 3600, QLNLaunchStamps::kDidLaunchTime);
    launch();
    EXPECT_TRUE(desk().programsRun().empty());
    EXPECT_TRUE(desk().accessibilityTrusted());
    EXPECT_EQ(stored(QLNLaunchStamps::kDidLaunchTime), ns::Value(t0));
}

TEST_F(StartUpTest, ANegativeCountIsTakenAsNoResetSoTheLimitStillHolds) {
    // Counted up from -1000, three resets a life would become a thousand.
    defaults().setInteger_forKey(-1000, QLNLaunchStamps::kDidResetTCC);
    defaults().setDouble_forKey(t0 - 3600, QLNLaunchStamps::kDidLaunchTime);
    launch();
    EXPECT_EQ(desk().programsRun().size(), 1u);
    EXPECT_EQ(stored(QLNLaunchStamps::kDidResetTCC), ns::Value(std::int64_t{1}));
}

TEST_F(StartUpTest, TheResetHandsTheBundleIdentifierOverAsOneArgument) {
    sim::AppSpec own = *desk().application(desk().ownPid());
    own.bundleIdentifier = "com.quillane.Quillane; rm -rf ~";
    desk().setOwnApplication(own);
    defaults().setDouble_forKey(t0 - 3600, QLNLaunchStamps::kDidLaunchTime);
    launch();
    ASSERT_EQ(desk().programsRun().size(), 1u);
    EXPECT_EQ(desk().programsRun()[0],
              (std::vector<std::string>{"/usr/bin/tccutil", "reset", "All", "com.quillane.Quillane; rm -rf ~"}));
    EXPECT_EQ(desk().privacyResetCount(), 1);
}

TEST_F(StartUpTest, AQuitInTheFirstSecondsIsNotTakenForACrashByTheNextLaunch) {
    auto& d = launch();
    runFor(1);
    d.actionQuit(nullptr);
    EXPECT_TRUE(ns::Application::shared().isTerminated());
    EXPECT_EQ(stored(QLNLaunchStamps::kDidSucceedLaunchTime), ns::Value(t0 + 1));

    // The next launch, an hour later.
    sim::Desktop::current().clock().advance(3600);
    launch();
    EXPECT_TRUE(desk().programsRun().empty());
    EXPECT_TRUE(desk().accessibilityTrusted());
}

} // namespace
