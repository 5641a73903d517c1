/*
 * Drives the program's delegate on a simulated desktop from launch to quitting: reopening, waking
 * from sleep, saving at quit, the permission window, the double-click setting, opening web pages
 * and the system version. Each test launches the delegate, changes the desktop or the settings or
 * calls the delegate, and then looks at its state, the stored settings or what the desktop
 * recorded. Queued and delayed work is served by runFor, so it can be checked just before and just
 * after it is due.
 */
#include "platform/appkit/Workspace.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/sim/SystemDefaults.h"
#include "platform/foundation/Log.h"
#include "settings/QLNPreferences.h"
#include "shell/QLNAccessibilityWarningWC.h"
#include "shell/QLNMakerPages.h"

#include "tests/shell/StartUpFixture.h"

#include <optional>

namespace {

class LifeCycleTest : public test::StartUpFixture {};

TEST_F(LifeCycleTest, ReopeningShowsTheSettingsWindowInFront) {
    defaults().setBool_forKey(true, "QLNDidAlreadyLaunchOnElCapitan");
    defaults().setBool_forKey(true, "MVLDidCheckScreenRecording");
    auto& d = launch();
    runFor(0);
    EXPECT_EQ(desk().frontmostPid(), editor);
    EXPECT_TRUE(ns::Application::shared().reopen());
    EXPECT_EQ(d.preferencesOpened, 1);
    EXPECT_EQ(desk().frontmostPid(), desk().ownPid());
    // The frontmost application the menus act on is still the editor.
    EXPECT_EQ(d.switchObserver->frontmostApp, "com.example.editor");
}

TEST_F(LifeCycleTest, EachWakeResetsTheEventTapsTwoSecondsLater) {
    auto& d = launch();
    runFor(5);
    desk().wakeFromSleep();
    runFor(0.5);
    desk().wakeFromSleep();
    runFor(1.4);
    EXPECT_EQ(d.tapResets, 0);
    runFor(0.1);
    EXPECT_EQ(d.tapResets, 1);
    runFor(0.5);
    EXPECT_EQ(d.tapResets, 2);
}

TEST_F(LifeCycleTest, QuittingSavesThePerApplicationSettingsAndTheWindowRecords) {
    auto& d = launch();
    runFor(5);
    d.switchObserver->currentQLNApplication->leftSnapSize = 0.3;
    d.actionQuit(nullptr);
    EXPECT_TRUE(ns::Application::shared().isTerminated());
    const auto settings = stored("QLNAppSettings");
    ASSERT_TRUE(settings && settings->isData());
    QLNApp::registerForArchiving();
    const auto records =
        ns::KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses({std::string(QLNApp::kClassName)}, *settings->asData());
    ASSERT_TRUE(records && records->count("com.example.editor"));
    // The size comes back with float precision, so the expected value is 0.3f widened to a double;
    // a comparison with 0.3 would fail.
    EXPECT_EQ(std::dynamic_pointer_cast<QLNApp>(records->at("com.example.editor"))->leftSnapSize,
              static_cast<double>(0.3f));
    EXPECT_TRUE(stored("savedWindowInformation"));
}

TEST_F(LifeCycleTest, ThePermissionWindowOnlyWhileTheAccessibilityPermissionIsMissing) {
    defaults().setBool_forKey(true, "MVLDidCheckScreenRecording");
    auto& d = launch();
    runFor(0);
    EXPECT_FALSE(d.accessibilityWarningWC);

    d.showAccessibilityConfiguration();
    runFor(0);
    EXPECT_FALSE(d.accessibilityWarningWC) << "trusted: nothing to ask for";

    desk().setAccessibilityTrusted(false);
    defaults().setBool_forKey(true, "MVLDisableAcccessibilityCheck");
    d.showAccessibilityConfiguration();
    runFor(0);
    EXPECT_FALSE(d.accessibilityWarningWC) << "the check is switched off";

    // With the permission withdrawn and the check on again, both conditions hold. The window still
    // waits for the run loop, so a caller cannot count on accessibilityWarningWC right after the
    // call.
    defaults().setBool_forKey(false, "MVLDisableAcccessibilityCheck");
    d.showAccessibilityConfiguration();
    EXPECT_FALSE(d.accessibilityWarningWC) << "queued, not shown at once";
    runFor(0);
    EXPECT_TRUE(d.accessibilityWarningWC);
    EXPECT_EQ(desk().frontmostPid(), desk().ownPid());
}

TEST_F(LifeCycleTest, TheSystemsOwnDoubleClickActionComesFromTheGlobalDomain) {
    auto& d = launch();
    const struct {
        std::optional<ns::Value> value;
        bool acts;
    } cases[] = {{std::nullopt, false},       {ns::Value("Minimize"), true}, {ns::Value("Maximize"), true},
                 {ns::Value("None"), false},  {ns::Value("minimize"), false}, {ns::Value(1), false}};
    // One delegate answers for the changing values, so the setting is read at each call and not
    // kept from the launch. Only the exact texts Minimize and Maximize count; another case or a
    // number does not.
    for (const auto& c : cases) {
        sim::writeGlobalDefault("AppleActionOnDoubleClick", c.value);
        EXPECT_EQ(d.getMinimizeOnDoubleclick(), c.acts) << (c.value ? c.value->stringValue().value_or("?") : "absent");
    }
    // The program's own domain does not stand in for the system's.
    sim::writeGlobalDefault("AppleActionOnDoubleClick", std::nullopt);
    defaults().setObject_forKey(ns::Value("Minimize"), "AppleActionOnDoubleClick");
    EXPECT_FALSE(d.getMinimizeOnDoubleclick());
}

// Addresses from settings are text anyone may have written: only web
// addresses with a host are opened, anything else is refused and logged.
TEST_F(LifeCycleTest, OnlyWebAddressesFromSettingsAreOpened) {
    auto& d = launch();
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "http://", "ftp://quillane.example.com",
                            "not an address"}) {
        SCOPED_TRACE(bad);
        // Emptied for each address, or the line logged for the first would satisfy the check for
        // the others.
        ns::clearLog();
        defaults().setObject_forKey(ns::Value(bad), maker_pages::kWebPageKey);
        const auto before = desk().openedURLs().size();
        // Both pages are refused although only the web page key is set: with no help page setting,
        // the help address is built on the web page one.
        d.goToBlog(nullptr);
        d.showSnapAreaHelp(nullptr);
        EXPECT_EQ(desk().openedURLs().size(), before);
        EXPECT_TRUE(ns::logContains("only http and https addresses with a host are opened"));
    }
}

// One setting a page: the delegate, the settings window and the permission
// window open the same address for the same page.
TEST_F(LifeCycleTest, EveryCallerOpensTheSamePage) {
    auto& d = launch();
    // The setting is the base address and each page adds its own path. The base ends in a slash,
    // which must not be doubled in the result.
    defaults().setObject_forKey(ns::Value("https://help.example.com/"), maker_pages::kHelpPageKey);
    d.showSnapAreaHelp(nullptr);
    d.prefController->showSnapAreaHelp(nullptr);
    d.prefController->showAccessibilityInstructions(nullptr);
    QLNAccessibilityWarningWC::accessibilityWarningWC()->showAccessibilityDocumentation(nullptr);
    EXPECT_EQ(desk().openedURLs(), (std::vector<std::string>{"https://help.example.com/marvoline-snap-areas",
                                                             "https://help.example.com/marvoline-snap-areas",
                                                             "https://help.example.com/accessibility-api/",
                                                             "https://help.example.com/accessibility-api/"}));
}

TEST_F(LifeCycleTest, WebPagesOpenInTheBrowser) {
    auto& d = launch();
    d.showSnapAreaHelp(nullptr);
    d.goToBlog(nullptr);
    d.followMeOnTwitter(nullptr);
    EXPECT_EQ(desk().openedURLs(), (std::vector<std::string>{"https://quillane.example.com/marvoline-snap-areas",
                                                             "https://quillane.example.com/",
                                                             QuillaneAppDelegate::kSocialMediaURL}));
    // The update notice belonged to a date long past.
    d.showUpdateWarning();
    EXPECT_TRUE(desk().user().shownAlerts().empty());
    EXPECT_FALSE(stored("updateWarning2Shown"));
}

TEST_F(LifeCycleTest, VersionAsTheSystemReportsIt) {
    desk().setOSVersion("13.6.1");
    auto& d = launch();
    unsigned major = 0, minor = 0, bugFix = 0;
    d.getSystemVersionMajor_minor_bugFix(&major, &minor, &bugFix);
    EXPECT_EQ(major, 13u);
    EXPECT_EQ(minor, 6u);
    EXPECT_EQ(bugFix, 1u);
    // Version 13.6.1 sets runningOn_13_0, so a later minor version still counts, and the flag of
    // 12 stays off: these flags do not mean "at least".
    EXPECT_TRUE(d.osFlags.runningOn_13_0);
    EXPECT_FALSE(d.osFlags.runningOn_12_0);
}

} // namespace
