/*
 * Checks how Stage Manager's settings are read from the com.apple.WindowManager defaults domain,
 * and how the stages on a screen are found, listed and switched to. Settings answers are cached
 * against a simulated clock, so a test has to advance that clock or drop the cache before a
 * changed domain shows. The stage tests extend the settings fixture with a desktop of icon and app
 * windows. A switch is carried out on the main run loop, which therefore has to run before the
 * frontmost app is checked.
 */
#include "engine/MVLStageManagerUtility.h"
#include "platform/sim/SystemDefaults.h"

#include "tests/engine/HandlerFixture.h"

namespace {

using SM = MVLStageManagerUtility;

class StageManagerTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
    }
    // Replaces the whole domain, so a key left out of d is gone afterwards. The settings table
    // relies on this: AutoHide from its fourth row must not linger into the fifth, where hiding is
    // expected to be false.
    void writeDomain(const ns::Dictionary& d) { defaults().setPersistentDomain_forName(d, "com.apple.WindowManager"); }
};

// Both settings are stored as on throughout, so the system version alone decides the answers. The
// clock stands still between the two halves, so the false given for 12.6 must not be cached and
// returned for 13.0.
TEST_F(StageManagerTest, BeforeMacOS13ItIsOff) {
    desk().setOSVersion("12.6");
    sim::writeStageManagerDefaults(true, true);
    EXPECT_FALSE(SM::stageManagerEnabled());
    EXPECT_FALSE(SM::stageManagerEnabledButHiding());
    desk().setOSVersion("13.0");
    EXPECT_TRUE(SM::stageManagerEnabled());
    EXPECT_TRUE(SM::stageManagerEnabledButHiding());
}

TEST_F(StageManagerTest, SettingsOfTheWindowManager) {
    struct Case {
        std::optional<ns::Dictionary> domain;
        bool enabled;
        bool hiding;
    };
    // Hiding needs both keys: AutoHide with GloballyEnabled false gives false twice. A missing
    // domain or key counts as off, and the number 1 counts as true.
    const Case cases[] = {
        {std::nullopt, false, false},
        {ns::Dictionary{{"GloballyEnabled", ns::Value(true)}}, true, false},
        {ns::Dictionary{{"GloballyEnabled", ns::Value(true)}, {"AutoHide", ns::Value(true)}}, true, true},
        {ns::Dictionary{{"GloballyEnabled", ns::Value(false)}, {"AutoHide", ns::Value(true)}}, false, false},
        {ns::Dictionary{{"GloballyEnabled", ns::Value(1)}}, true, false},
    };
    for (const Case& c : cases) {
        // No time passes between rows, so without this the answers cached for one row would be
        // returned for the next.
        SM::forgetAnswers();
        if (c.domain) writeDomain(*c.domain);
        else defaults().removePersistentDomainForName("com.apple.WindowManager");
        EXPECT_EQ(SM::stageManagerEnabled(), c.enabled);
        EXPECT_EQ(SM::stageManagerEnabledButHiding(), c.hiding);
    }
}

TEST_F(StageManagerTest, AnswersAreKeptForFiveSeconds) {
    sim::writeStageManagerDefaults(true, false);
    EXPECT_TRUE(SM::stageManagerEnabled());
    EXPECT_FALSE(SM::stageManagerEnabledButHiding());
    sim::writeStageManagerDefaults(false, true);
    ns::advanceClock(4);
    EXPECT_TRUE(SM::stageManagerEnabled());
    EXPECT_FALSE(SM::stageManagerEnabledButHiding());
    // Now 6 s after the first read, so both answers are read again. Hiding stays false although
    // AutoHide is now true, because Stage Manager itself is off.
    ns::advanceClock(2);
    EXPECT_FALSE(SM::stageManagerEnabled());
    EXPECT_FALSE(SM::stageManagerEnabledButHiding());
}

// Less than 5 s after a read the answer is kept; at exactly 5 s it is read again.
TEST_F(StageManagerTest, TheCacheEndsAtExactlyFiveSeconds) {
    sim::writeStageManagerDefaults(true, true);
    EXPECT_TRUE(SM::stageManagerEnabled());
    EXPECT_TRUE(SM::stageManagerEnabledButHiding());
    sim::writeStageManagerDefaults(false, false);
    ns::advanceClock(4.999);
    EXPECT_TRUE(SM::stageManagerEnabled());
    EXPECT_TRUE(SM::stageManagerEnabledButHiding());
    // The reads at 4.999 s were served from the cache and did not restart its five seconds;
    // otherwise the old answers would still hold here.
    ns::advanceClock(0.001);
    EXPECT_FALSE(SM::stageManagerEnabled());
    EXPECT_FALSE(SM::stageManagerEnabledButHiding());
}

TEST_F(StageManagerTest, EachTestKeepsItsOwnTime) {
    sim::writeStageManagerDefaults(true, true);
    EXPECT_TRUE(SM::stageManagerEnabled());
    ns::advanceClock(3);
    // The hiding test reads now and keeps that for its own 5 s.
    EXPECT_TRUE(SM::stageManagerEnabledButHiding());
    sim::writeStageManagerDefaults(false, false);
    // The clock is now at 6 s. The enabled answer, read at 0 s, has expired, while the hiding
    // answer, read at 3 s, is 3 s old and kept. The two can therefore disagree for a while after a
    // change.
    ns::advanceClock(3);
    EXPECT_FALSE(SM::stageManagerEnabled());
    EXPECT_TRUE(SM::stageManagerEnabledButHiding());
}

TEST_F(StageManagerTest, ToggleRecentAppsFlipsAutoHideAndReadsAgain) {
    writeDomain({{"GloballyEnabled", ns::Value(true)}, {"Other", ns::Value("kept")}});
    // Puts true in the cache. The clock does not move in this test, so the false expected after
    // the toggle shows that toggleRecentApps() makes the next query read again.
    EXPECT_TRUE(SM::stageManagerEnabled());
    writeDomain({{"GloballyEnabled", ns::Value(false)}, {"Other", ns::Value("kept")}});
    SM::toggleRecentApps();
    const auto domain = defaults().persistentDomainForName("com.apple.WindowManager");
    ASSERT_TRUE(domain);
    // AutoHide was absent, which counts as off, so the first toggle stores true and the second
    // false. The unrelated key must survive the write.
    EXPECT_EQ(domain->at("AutoHide"), ns::Value(true));
    EXPECT_EQ(domain->at("Other"), ns::Value("kept"));
    EXPECT_FALSE(SM::stageManagerEnabled());
    SM::toggleRecentApps();
    EXPECT_EQ(defaults().persistentDomainForName("com.apple.WindowManager")->at("AutoHide"), ns::Value(false));
}

TEST_F(StageManagerTest, ToggleRecentAppsCanKeepTheActiveWindow) {
    defaults().setBool_forKey(true, "MVLSMKeepActiveWindow");
    const auto editor = addApp("Editor");
    const auto notes = addWindow(editor, "Notes", {300, 100, 600, 400});
    const auto viewer = addApp("Viewer");
    const auto photo = addWindow(viewer, "Photo", {300, 100, 600, 400});
    desk().focusWindow(notes);
    SM::toggleRecentApps();
    // The window to keep is the one focused when the toggle was called. Photo takes the front
    // before the run loop runs, so Notes being in front afterwards shows it was actively brought
    // back.
    desk().focusWindow(photo);
    ns::RunLoop::main().runFor(0.1);
    EXPECT_EQ(desk().frontmostPid(), editor);
    EXPECT_EQ(desk().windowOrder().front(), notes);
}

// ---- Stages ------------------------------------------------------------------

class StagesTest : public StageManagerTest {
protected:
    void SetUp() override {
        StageManagerTest::SetUp();
        sim::writeStageManagerDefaults(true, false);
        // Stage windows are told apart by their titles.
        handler().canRecordScreen = true;
        // This process owns the icon windows. The icon at y 180 goes with Inbox; the two side by
        // side at y 480 go with Shopping and News, which come out as a single stage.
        const auto wm = addApp("WindowManager", "com.apple.WindowManager");
        mail = addApp("Mail", "com.example.mail");
        notes = addApp("Notes", "com.example.notes");
        safari = addApp("Safari", "com.example.safari");
        const auto editor = addApp("Editor", "com.example.editor");
        // Top stage: Mail. Bottom stage: Notes and Safari.
        for (ns::Rect icon : {ns::Rect{10, 180, 40, 40}, ns::Rect{10, 480, 40, 40}, ns::Rect{50, 480, 40, 40}})
            addWindow(wm, "App Icon Window", icon);
        inbox = addWindow(mail, "Inbox", {20, 100, 150, 100});
        shopping = addWindow(notes, "Shopping", {20, 400, 150, 100});
        news = addWindow(safari, "News", {30, 410, 150, 100});
        addWindow(editor, "Draft", {300, 50, 800, 600});
        // Draft is part of neither stage and starts in front, so a switch to either one shows as a
        // change of frontmost app. The pointer must be on the display, since stages are looked up
        // for its screen.
        desk().focusWindow(desk().findWindow("Draft").value());
        desk().moveMouse({700, 400});
    }
    sim::Pid mail = 0, notes = 0, safari = 0;
    sim::WindowNumber inbox = 0, shopping = 0, news = 0;
};

TEST_F(StagesTest, StagesAreNumberedFromTheBottom) {
    const auto stages = SM::stagesOnPointerScreen();
    ASSERT_EQ(stages.size(), 2u);
    EXPECT_EQ(stages[0].number, 1);
    EXPECT_EQ(stages[0].apps, (std::vector<std::string>{"Notes", "Safari"}));
    EXPECT_EQ(stages[0].windowIDs, (std::vector<std::int64_t>{shopping, news}));
    // The thumbnail spans the stage's icons: x 10 to 50 and 50 to 90 at y 480 give a width of 80
    // and a height of 40.
    EXPECT_EQ(stages[0].thumbnail, (ns::Rect{10, 480, 80, 40}));
    EXPECT_EQ(stages[1].apps, (std::vector<std::string>{"Mail"}));
    EXPECT_EQ(stages[1].windowTitles, (std::vector<std::string>{"Inbox"}));
    EXPECT_EQ(SM::currentAppsOnStages(), "\nApps on Screen\nStage 1: Notes, Safari\nStage 2: Mail");
    EXPECT_EQ(SM::currentWindowsOnStages(), "\nWindows on Screen\nStage 1: Shopping, News\nStage 2: Inbox");
}

TEST_F(StagesTest, ObservedPerScreen) {
    const auto observed = SM::observeStageManager();
    ASSERT_TRUE(observed);
    // The key is the screen's frame written as text. Under it, the app names form one inner array
    // per stage, with stage 1 first.
    const ns::Value& screen = observed->at("{{0, 0}, {1440, 900}}");
    const ns::Value* apps = screen.find("MVLStageApps");
    ASSERT_TRUE(apps);
    EXPECT_EQ(*apps, ns::Value(ns::Array{ns::Value(ns::Array{ns::Value("Notes"), ns::Value("Safari")}),
                                         ns::Value(ns::Array{ns::Value("Mail")})}));
    EXPECT_TRUE(screen.find("MVLStageWindows"));
    EXPECT_TRUE(screen.find("MVLWindowTitles"));
    EXPECT_TRUE(screen.find("MVLStageWindowIDs"));

    sim::writeStageManagerDefaults(false, false);
    SM::forgetAnswers();
    EXPECT_FALSE(SM::observeStageManager());
}

TEST_F(StagesTest, ContextMenuItemsHighestStageFirst) {
    const auto items = SM::showStageContextMenu();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "Mail");
    // The represented object is the stage number, not the row, so the reversed order does not
    // change which stage is chosen: the first row carries 2, and picking it brings Mail forward.
    EXPECT_EQ(items[0].representedObject, 2);
    EXPECT_EQ(items[0].iconPath, "/Applications/Mail.app");
    EXPECT_EQ(items[1].title, "Notes & Safari");
    EXPECT_EQ(items[1].representedObject, 1);

    SM::activateStageFromMenu(items[0]);
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().frontmostPid(), mail);
}

TEST_F(StagesTest, ActivateByNumberFromEitherEnd) {
    SM::activateStageWithNumber(1);
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().frontmostPid(), notes);
    EXPECT_EQ(desk().windowOrder().front(), shopping);

    // Puts time between the switches, so that the next one is not held back for following too
    // closely.
    ns::advanceClock(1);
    SM::activateStageWithNumber_countFromTop(1, true);
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().frontmostPid(), mail);

    // No such stage: nothing happens.
    ns::advanceClock(1);
    SM::activateStageWithNumber(3);
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(desk().frontmostPid(), mail);
}

TEST_F(StagesTest, SwitchesCloseTogetherWait) {
    SM::activateStageWithNumber(2);
    ns::RunLoop::main().runFor(0);
    ns::advanceClock(0.2);
    // This request comes 0.2 s after the first switch and is delayed, not dropped: 0.1 s later
    // Mail is still in front, and after another 0.1 s Notes is.
    SM::activateStageWithNumber(1);
    ns::RunLoop::main().runFor(0.1);
    EXPECT_EQ(desk().frontmostPid(), mail);
    ns::RunLoop::main().runFor(0.1);
    EXPECT_EQ(desk().frontmostPid(), notes);
}

TEST_F(StagesTest, CyclingThroughTheStages) {
    std::vector<sim::Pid> fronts;
    auto step = [&](bool forward) {
        ns::advanceClock(1);
        forward ? SM::cycle() : SM::cycleBackward();
        ns::RunLoop::main().runFor(0);
        fronts.push_back(*desk().frontmostPid());
    };
    step(true);
    step(true);
    step(true);
    EXPECT_EQ(fronts, (std::vector<sim::Pid>{notes, mail, notes}));
    fronts.clear();
    step(false);
    step(false);
    step(false);
    // The backward run begins with Notes already in front from the forward run, and its first step
    // leaves Notes there; the next two go to Mail and back.
    EXPECT_EQ(fronts, (std::vector<sim::Pid>{notes, mail, notes}));
}

TEST_F(StagesTest, ActivateByApplicationsOrWindows) {
    SM::activateStageWithApps_andWindows("Mail", "");
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().frontmostPid(), mail);
    ns::advanceClock(1);
    // Neither app name matches a stage, so the window title decides. News belongs to Safari, yet
    // Notes comes to the front, being the first app of that stage.
    SM::activateStageWithApps_andWindows("Nothing\nElse", "News");
    ns::RunLoop::main().runFor(0);
    EXPECT_EQ(desk().frontmostPid(), notes);
}

} // namespace
