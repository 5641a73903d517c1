/*
 * Simulated applications come to the front, and the observer is asked which settings record it
 * then applies. An application is put in front before the observer is made, since it takes up the
 * frontmost one at once; later switches reach it by workspace notification or, failing that, by a
 * poll on the main run loop. Records are shared pointers kept in appSettings under the bundle
 * identifier, and currentQLNApplication points at the same object, so a change through one shows
 * in the other. Only saveState() puts them in the defaults, where the next observer finds them.
 */
#include "tests/shell/SwitchObserverFixture.h"

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using SwitchObserver = test::SwitchObserverFixture;

// The values of a record nobody has edited. The six side and corner sizes are single fractions of
// 0.5, which floating point holds exactly, so plain equality will do; the top size is a width and
// height pair and starts at zero instead.
void expectFirstSeen(const QLNApp& app) {
    for (double f : {app.leftSnapSize, app.rightSnapSize, app.topLeftSnapSize, app.topRightSnapSize,
                     app.bottomLeftSnapSize, app.bottomRightSnapSize})
        EXPECT_EQ(f, 0.5);
    EXPECT_FALSE(app.windowSnappingDisabled);
    EXPECT_FALSE(app.specificSnapsUsed);
    EXPECT_TRUE(app.topSnapSize.isZero());
}

TEST_F(SwitchObserver, AnApplicationSeenForTheFirstTimeGetsANewStoredRecord) {
    desk().activate(editor);
    auto& o = makeObserver();
    EXPECT_EQ(QLNSwitchObserver::current(), &o);
    EXPECT_EQ(o.frontmostApp, "com.example.Editor");
    EXPECT_EQ(o.frontmostAppName, "Editor");
    EXPECT_EQ(o.frontmostAppPath, "/Applications/Editor.app");
    EXPECT_EQ(o.currentPid, editor);
    ASSERT_TRUE(o.currentQLNApplication);
    expectFirstSeen(*o.currentQLNApplication);
    EXPECT_EQ(o.currentQLNApplication->appIdentifier, "com.example.Editor");
    EXPECT_EQ(o.currentQLNApplication->minSize, ns::Size{});
    EXPECT_EQ(o.appSettings.size(), 1u);
    // Compares pointers: the stored record and the current one are a single object, not equal
    // copies.
    EXPECT_EQ(o.appSettings.at("com.example.Editor"), o.currentQLNApplication);
    EXPECT_EQ(o.windowSnappingStateString, "Enable window snapping for current app");
    EXPECT_FALSE(o.checkUbar);

    // The reference `o` dangles from here on, so only the static accessor may be asked. It has to
    // return null rather than the address of the destroyed observer.
    observer.reset();
    EXPECT_EQ(QLNSwitchObserver::current(), nullptr);
}

TEST_F(SwitchObserver, MinimumSizesComeFromTheTableAtEverySwitch) {
    const sim::Pid store = addApp("App Store", "com.apple.appstore");
    desk().activate(store);
    auto& o = makeObserver();
    EXPECT_EQ(o.currentQLNApplication->minSize, (ns::Size{1000, 471}));
    // The table is read once; the observer's copy is what every switch uses.
    defaults().setObject_forKey(ns::Value(ns::Dictionary{{"com.example.Editor", ns::Value("{700, 500}")}}),
                                "minSizeDict");
    // The defaults now hold {700, 500} for the editor, yet the switch finds no minimum, which
    // shows that the late write was not picked up.
    desk().activate(editor);
    EXPECT_EQ(o.currentQLNApplication->minSize, ns::Size{});
    // Editing the copy does nothing to the record already in front. The test therefore goes to the
    // browser and back, so that the editor's size is looked up again.
    o.minSizeDict["com.example.Editor"] = ns::Value("{640, 480}");
    // One negative side voids the whole size: the valid height of 300 is dropped along with the
    // width.
    o.minSizeDict["com.apple.appstore"] = ns::Value("{-1, 300}");
    desk().activate(browser);
    desk().activate(editor);
    EXPECT_EQ(o.currentQLNApplication->minSize, (ns::Size{640, 480}));
    desk().activate(store);
    EXPECT_EQ(o.currentQLNApplication->minSize, ns::Size{}); // a negative size is none
}

TEST_F(SwitchObserver, ActivationSelectsEachApplicationsOwnRecord) {
    desk().activate(editor);
    auto& o = makeObserver();
    // Holding the pointer lets the later checks tell the same record from a fresh one with equal
    // values.
    const auto editorRecord = o.currentQLNApplication;
    desk().activate(browser);
    EXPECT_EQ(o.frontmostApp, "com.example.Browser");
    EXPECT_EQ(o.currentPid, browser);
    ASSERT_NE(o.currentQLNApplication, editorRecord);
    // In memory the size keeps full double precision, so comparing with 0.3 is exact here, unlike
    // after a save.
    o.currentQLNApplication->leftSnapSize = 0.3;

    desk().activate(editor);
    EXPECT_EQ(o.currentQLNApplication, editorRecord);
    desk().activate(browser);
    EXPECT_EQ(o.currentQLNApplication->leftSnapSize, 0.3);
    EXPECT_EQ(o.appSettings.size(), 2u);
    // Changes stay in memory until quit.
    EXPECT_FALSE(defaults().objectForKey(QLNSwitchObserver::kAppSettingsKey));
}

// When the program's own process comes to the front only currentPid follows. Identifier, name and
// record stay with the application before it, and no record is filed for the program itself.
TEST_F(SwitchObserver, TheProgramItselfInFrontKeepsThePreviousApplication) {
    desk().activate(editor);
    auto& o = makeObserver();
    const auto editorRecord = o.currentQLNApplication;
    desk().activate(desk().ownPid());
    EXPECT_EQ(o.currentPid, desk().ownPid());
    EXPECT_EQ(o.frontmostApp, "com.example.Editor");
    EXPECT_EQ(o.frontmostAppName, "Editor");
    EXPECT_EQ(o.currentQLNApplication, editorRecord);
    EXPECT_EQ(o.appSettings.count("com.quillane.Quillane"), 0u);

    desk().activate(browser);
    EXPECT_EQ(o.frontmostApp, "com.example.Browser");
}

// With no earlier application to keep, the identifier stays empty, but there is still a record
// with first-seen values, so currentQLNApplication can be dereferenced before any other
// application has been in front.
TEST_F(SwitchObserver, TheProgramInFrontAtLaunchGivesAnUnstoredFirstSeenRecord) {
    desk().activate(desk().ownPid());
    auto& o = makeObserver();
    EXPECT_FALSE(o.frontmostApp);
    EXPECT_EQ(o.currentPid, desk().ownPid());
    ASSERT_TRUE(o.currentQLNApplication);
    expectFirstSeen(*o.currentQLNApplication);
    EXPECT_TRUE(o.appSettings.empty());

    desk().activate(editor);
    EXPECT_EQ(o.frontmostApp, "com.example.Editor");
    EXPECT_EQ(o.appSettings.size(), 1u);
}

// The bundle identifier is the key of appSettings. Without one the name, path and pid are still
// taken over, but the record has nowhere to be filed, and the count stays at the editor's one.
TEST_F(SwitchObserver, AnApplicationWithoutBundleIdentifierGetsARecordThatIsNotStored) {
    const sim::Pid tool = addApp("Tool");
    desk().activate(editor);
    auto& o = makeObserver();
    desk().activate(tool);
    EXPECT_FALSE(o.frontmostApp);
    EXPECT_EQ(o.frontmostAppName, "Tool");
    EXPECT_EQ(o.frontmostAppPath, "/Applications/Tool.app");
    EXPECT_EQ(o.currentPid, tool);
    ASSERT_TRUE(o.currentQLNApplication);
    expectFirstSeen(*o.currentQLNApplication);
    EXPECT_FALSE(o.currentQLNApplication->appIdentifier);
    EXPECT_EQ(o.appSettings.size(), 1u);

    // Its settings last only while it is in front.
    o.currentQLNApplication->windowSnappingDisabled = true;
    // Leaving and returning makes a new record for the tool, so the flag set above is gone.
    desk().activate(editor);
    desk().activate(tool);
    EXPECT_FALSE(o.currentQLNApplication->windowSnappingDisabled);
}

TEST_F(SwitchObserver, NotesTheTaskbarApplicationAtEachSwitch) {
    desk().activate(editor);
    auto& o = makeObserver();
    EXPECT_FALSE(o.checkForUbar());
    // Its launch notification makes the observer look again.
    const sim::Pid ubar = addApp("uBar", "ca.brawer.uBar");
    EXPECT_TRUE(o.checkUbar);
    // The launch only refreshes the taskbar flag; the editor is still in front, and its identifier
    // must not be replaced.
    EXPECT_EQ(o.frontmostApp, "com.example.Editor");
    desk().terminateApplication(ubar);
    EXPECT_TRUE(o.checkUbar); // until the next switch
    desk().activate(browser);
    EXPECT_FALSE(o.checkUbar);
}

TEST_F(SwitchObserver, ThePollCatchesMissedActivations) {
    desk().activate(editor);
    auto& o = makeObserver();
    // Takes away the notification path, leaving the poll as the only way to learn of a switch.
    ns::NotificationCenter::workspaceCenter().removeObserver(&o);

    desk().activate(browser);
    EXPECT_EQ(o.frontmostApp, "com.example.Editor");
    ns::RunLoop::main().runFor(1.0);
    EXPECT_EQ(o.frontmostApp, "com.example.Editor");
    // Nothing had changed after 1.0 second, so the poll has to come within the following half
    // second. Both bounds matter: an earlier poll fails the check above, a later one fails this.
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return o.frontmostApp == "com.example.Browser"; }, 0.5));
    EXPECT_EQ(o.currentPid, browser);

    // It goes on polling.
    desk().activate(editor);
    // A timer that fired once and was not set again would pass everything above and fail here.
    EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return o.frontmostApp == "com.example.Editor"; }, 1.5));
}

// Five seconds would cover several polls. An empty run loop at the end means no timer is left that
// could call into the destroyed observer.
TEST_F(SwitchObserver, ThePollEndsWithTheObserver) {
    desk().activate(editor);
    makeObserver();
    observer.reset();
    desk().activate(browser);
    ns::RunLoop::main().runFor(5);
    EXPECT_EQ(ns::RunLoop::main().pendingCount(), 0u);
}

// Stands in for the shortcut registration and the status item with counters and a flag, so a test
// can see which of them the observer called and how often.
class SnappingSwitches : public test::SwitchObserverFixture {
protected:
    // The callbacks are set after construction, so the counts start from zero with the observer
    // already settled on the frontmost application.
    QLNSwitchObserver& wired() {
        auto& o = makeObserver();
        o.registerAllShortcuts = [this] { ++registered; };
        o.unregisterAllShortcuts = [this] { ++unregistered; };
        o.setStatusItemAppearsDisabled = [this](bool d) { statusDisabled = d; };
        return o;
    }
    int registered = 0;
    int unregistered = 0;
    // Empty until the observer first calls back, so a call that never came differs from one that
    // passed false.
    std::optional<bool> statusDisabled;
};

TEST_F(SnappingSwitches, TogglingTheFrontmostApplicationFollowsWithShortcutsTitleAndStatusItem) {
    desk().activate(editor);
    auto& o = wired();
    o.currentQLNApplication->windowSnappingDisabled = true;
    // Setting the flag on the record triggers nothing by itself; changedApp makes the observer
    // compare and act.
    o.changedApp(nullptr);
    EXPECT_EQ(unregistered, 1);
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(o.windowSnappingStateString, "Enable Quillane for current app");
    EXPECT_EQ(statusDisabled, true);

    o.currentQLNApplication->windowSnappingDisabled = false;
    o.changedApp(nullptr);
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(o.windowSnappingStateString, "Disable Quillane for current app");
    EXPECT_EQ(statusDisabled, false);
}

// The observer acts when the new application's state differs from the one last applied. Here that
// gives enabled, enabled, enabled, disabled, enabled: two changes, so one unregistration and one
// registration.
TEST_F(SnappingSwitches, OnlyAChangeOfStateBetweenApplicationsTouchesTheShortcuts) {
    const sim::Pid third = addApp("Third", "com.example.Third");
    desk().activate(editor);
    auto& o = wired();
    o.currentQLNApplication->windowSnappingDisabled = true;
    // The editor's record is looked at again only when it comes back to the front.
    desk().activate(browser);
    // The sum catches a stray call of either kind.
    EXPECT_EQ(unregistered + registered, 0);
    desk().activate(third);
    EXPECT_EQ(unregistered + registered, 0);
    desk().activate(editor);
    EXPECT_EQ(unregistered, 1);
    desk().activate(browser);
    EXPECT_EQ(registered, 1);
}

// The setting holds back the shortcuts alone; the title and the status item still follow the
// disabled state.
TEST_F(SnappingSwitches, ShortcutsStayWhenTheSettingSaysSo) {
    defaults().setBool_forKey(true, "QLNDontDisableHotKeysWhenQLNIsDisabled");
    desk().activate(editor);
    auto& o = wired();
    o.currentQLNApplication->windowSnappingDisabled = true;
    o.changedApp(nullptr);
    EXPECT_EQ(unregistered, 0);
    EXPECT_EQ(o.windowSnappingStateString, "Enable Quillane for current app");
    EXPECT_EQ(statusDisabled, true);
}

TEST_F(SwitchObserver, SaveStateWritesTheRecordsAndTheWindowRecords) {
    const sim::Pid tool = addApp("Tool");
    desk().activate(editor);
    auto& o = makeObserver();
    o.currentQLNApplication->leftSnapSize = 0.3;
    o.currentQLNApplication->windowSnappingDisabled = true;
    desk().activate(browser);
    // Three applications have been in front, but the tool has no identifier, so two records are
    // expected after the restart.
    desk().activate(tool);
    o.saveState();
    EXPECT_TRUE(defaults().dataForKey(QLNSwitchObserver::kAppSettingsKey));
    EXPECT_TRUE(defaults().dataForKey("savedWindowInformation"));

    // The first observer goes before the restart, so whatever the second one knows must come from
    // the defaults.
    observer.reset();
    restartProgram();
    desk().activate(editor);
    auto& again = makeObserver();
    EXPECT_EQ(again.appSettings.size(), 2u);
    ASSERT_TRUE(again.currentQLNApplication);
    // The archive keeps the size as a float. Widened again, 0.3f is about 0.30000001, which does
    // not equal the double 0.3.
    EXPECT_EQ(again.currentQLNApplication->leftSnapSize, static_cast<double>(0.3f));
    EXPECT_TRUE(again.currentQLNApplication->windowSnappingDisabled);
    EXPECT_EQ(again.windowSnappingStateString, "Enable Quillane for current app");
    EXPECT_FALSE(again.appSettings.at("com.example.Browser")->windowSnappingDisabled);
}

} // namespace
