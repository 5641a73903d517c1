#include "platform/foundation/Log.h"

#include "tests/engine/HandlerFixture.h"

namespace {

class WindowListQueriesTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        // With this on, titles take part in the matching. The tests about sizes alone turn it off
        // together with the desktop's own permission.
        handler().canRecordScreen = true;
    }
    // Activates the application as well as adding it, because the dragged-window queries search
    // the active application's windows.
    sim::Pid frontApp(const std::string& name, const std::string& bundleId) {
        const sim::Pid pid = addApp(name, bundleId);
        desk().activate(pid);
        return pid;
    }
    // The result can differ from n: the handler gets only the element and has to find a listed
    // window with the same data.
    std::int64_t numberOf(sim::WindowNumber n) { return handler().getWindowNumberForAXUIElementRef(elementOf(n)); }
    // Brings a window number to the signed type of the answers, in which -1 can stand for no
    // window.
    static std::int64_t num(sim::WindowNumber n) { return static_cast<std::int64_t>(n); }
};

// ---- Window number of an Accessibility window -----------------------------

TEST_F(WindowListQueriesTest, NumberBySizeAndTitle) {
    // Alpha and Beta share the size 500 × 400, Beta and Gamma the origin (100, 100). Size alone
    // would confuse the first pair and origin alone the second.
    const auto app = frontApp("Editor", "com.example.editor");
    const auto a = addWindow(app, "Alpha", {0, 0, 500, 400});
    const auto b = addWindow(app, "Beta", {100, 100, 500, 400});
    const auto c = addWindow(app, "Gamma", {100, 100, 600, 400});
    EXPECT_EQ(numberOf(a), num(a));
    EXPECT_EQ(numberOf(b), num(b));
    EXPECT_EQ(numberOf(c), num(c));
    // No element is no window, even where a window without size stands.
    sim::WindowSpec empty;
    empty.frame = {0, 0, 0, 0};
    // Unless the window of size zero is really on screen, the -1 expected below would prove
    // nothing.
    ASSERT_TRUE(desk().isOnScreen(addWindow(app, empty)));
    EXPECT_EQ(handler().getWindowNumberForAXUIElementRef(std::nullopt), -1);
    // A window that changed its size since is found by its current data.
    desk().setWindowFrame(b, {0, 0, 640, 480});
    EXPECT_EQ(numberOf(b), num(b));
}

TEST_F(WindowListQueriesTest, EqualSizesAndTitlesAnswerTheFrontWindow) {
    const auto app = frontApp("Editor", "com.example.editor");
    const auto front = addWindow(app, "", {0, 0, 500, 400});
    const auto back = addWindow(app, "", {300, 300, 500, 400});
    // Position takes no part in the match: the element asked about sits at (300, 300), yet the
    // window at (0, 0) answers, since its size and title are the same.
    EXPECT_EQ(numberOf(back), num(front));
}

TEST_F(WindowListQueriesTest, WithoutScreenRecordingOnlySizesCount) {
    const auto app = frontApp("Editor", "com.example.editor");
    const auto front = addWindow(app, "Alpha", {0, 0, 500, 400});
    const auto back = addWindow(app, "Beta", {300, 300, 500, 400});
    desk().setScreenRecordingGranted(false);
    handler().canRecordScreen = false;
    // The titles differ, but both windows are 500 × 400, so the front one is taken.
    EXPECT_EQ(numberOf(back), num(front));
    // Before the permission existed the titles are compared.
    desk().setOSVersion("10.14");
    // The handler's canRecordScreen is still false here. The older system version is what lets the
    // titles count, and Alpha no longer fits Beta.
    desk().setScreenRecordingGranted(true);
    EXPECT_EQ(numberOf(back), num(back));
}

TEST_F(WindowListQueriesTest, ChromeLikeApplicationsCompareByPrefix) {
    const auto app = frontApp("Browser", "com.google.Chrome.beta");
    handler().chromeLikeApps = {"com.google.Chrome"};
    struct Case {
        std::string listName;
        std::string title;
        bool matchesFront;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKL", "ABCDEFGHIJ", true},       // the list name less its last two characters
        {"ABCDEFGHIJKL", "ABCDEFGHIJ and more", true},
        {"ABCDEFGHIJKL", "ABCDEFGHIX and more", false},
        {"ABCDEFGHIJKL", "ABCDEFGHI", false},
        {"AB", "ABC", true},                        // two characters are compared whole
        {"AB", "AC", false},
        {"ABX", "AZZ", true},                       // three lose two
        {"Über·Ω", "Über", true},                    // characters, not bytes
    };
    for (const Case& c : cases) {
        // A new desktop, and on it a new program with a new handler.
        freshDesktop();
        handler().canRecordScreen = true;
        handler().chromeLikeApps = {"com.google.Chrome"};
        addDisplay({0, 0, 1440, 900}, true);
        const auto pid = addApp("Browser", "com.google.Chrome.beta");
        desk().activate(pid);
        const auto front = addWindow(pid, c.listName, {0, 0, 500, 400});
        const auto target = addWindow(pid, c.title, {300, 300, 500, 400});
        EXPECT_EQ(numberOf(target), c.matchesFront ? num(front) : num(target)) << c.listName << " / " << c.title;
    }
    (void)app;
}

TEST_F(WindowListQueriesTest, MessagesSkipsNamesTheTitleBeginsWith) {
    const auto app = frontApp("Messages", "com.apple.iChat");
    const auto chat = addWindow(app, "Chat", {0, 0, 500, 400});
    const auto other = addWindow(app, "Other", {0, 0, 500, 400});
    const auto target = addWindow(app, "Chat with Bob", {300, 300, 500, 400});
    // "Chat" is skipped because the title begins with it; "Other" is not, and
    // its size matches.
    EXPECT_EQ(numberOf(target), num(other));
    // Chat is still open and still passed over. The target now answers although its title also
    // begins with its own name, so a name equal to the whole title does not rule a window out.
    desk().closeWindow(other);
    EXPECT_EQ(numberOf(target), num(target));
    (void)chat;
}

// ---- The dragged window and the taskbar ------------------------------------

class DraggedWindowTest : public WindowListQueriesTest {
protected:
    // The base set-up goes first, as it makes the display and turns on title matching. Editor is
    // then the active application, and app holds its pid for the tests.
    void SetUp() override {
        WindowListQueriesTest::SetUp();
        app = frontApp("Editor", "com.example.editor");
    }
    sim::Pid app = 0;
};

TEST_F(DraggedWindowTest, MatchedByTitleAmongTheActiveApplicationsWindows) {
    const auto other = addApp("Other", "com.example.other");
    // Same title and same frame as the window wanted, and first in the list; only its owner tells
    // it apart.
    addWindow(other, "Notes", {0, 0, 500, 400});
    const auto notes = addWindow(app, "Notes", {0, 0, 500, 400});
    handler().movingWindowTitle = "Notes";
    EXPECT_EQ(handler().getWindowNumber(), num(notes));
}

TEST_F(DraggedWindowTest, StripsAndOverlaysAreNotTheWindow) {
    // Both decoys carry the right title and come before the real window, so nothing but the height
    // of 22 and the level of 750 can rule them out.
    sim::WindowSpec strip;
    strip.title = "Notes";
    strip.frame = {0, 0, 500, 22};
    addWindow(app, strip);
    sim::WindowSpec overlay;
    overlay.title = "Notes";
    overlay.frame = {0, 0, 500, 400};
    overlay.layer = 750;
    addWindow(app, overlay);
    const auto notes = addWindow(app, "Notes", {0, 0, 500, 400});
    handler().movingWindowTitle = "Notes";
    EXPECT_EQ(handler().getWindowNumber(), num(notes));
}

// Every strip height and overlay level is passed over, not only one.
TEST_F(DraggedWindowTest, EveryStripHeightAndOverlayLevelIsPassedOver) {
    struct Case {
        double height;
        int layer;
    };
    for (const Case& c : {Case{22, 0}, Case{24, 0}, Case{37, 0}, Case{400, 750}, Case{400, 500}}) {
        SCOPED_TRACE(std::to_string(c.height) + " high, level " + std::to_string(c.layer));
        const auto notes = addWindow(app, "Notes", {0, 0, 500, 400});
        sim::WindowSpec strip;
        strip.title = "Notes";
        strip.frame = {0, 0, 500, c.height};
        strip.layer = c.layer;
        const auto front = addWindow(app, strip); // in front of the window
        handler().movingWindowTitle = "Notes";
        EXPECT_EQ(handler().getWindowNumber(), num(notes));
        // Both windows go before the next case, or this pass's "Notes" would still be there to
        // match first.
        desk().closeWindow(front);
        desk().closeWindow(notes);
    }
}

TEST_F(DraggedWindowTest, FallsBackToTheActiveApplicationsFirstWindow) {
    sim::WindowSpec overlay;
    overlay.title = "Layer";
    overlay.frame = {0, 0, 500, 400};
    overlay.layer = 500;
    addWindow(app, overlay);
    const auto first = addWindow(app, "First", {0, 0, 500, 400});
    addWindow(app, "Second", {0, 0, 500, 400});
    // No window has this title, so the search falls back. The overlay at level 500 is passed over
    // there too, which leaves "First".
    handler().movingWindowTitle = "Gone";
    EXPECT_EQ(handler().getWindowNumber(), num(first));
    // The only application is gone, so there is no window left to fall back to.
    desk().terminateApplication(app);
    EXPECT_EQ(handler().getWindowNumber(), -1);
}

TEST_F(DraggedWindowTest, WithoutScreenRecordingTheSizeDecides) {
    desk().setScreenRecordingGranted(false);
    handler().canRecordScreen = false;
    addWindow(app, "Small", {0, 0, 300, 200});
    const auto big = addWindow(app, "Big", {0, 0, 800, 600});
    // Without titles, the size of this element is what gets compared: 800 × 600 passes over
    // "Small", which is 300 × 200 and stands in front.
    handler().theMovingWindow = elementOf(big);
    EXPECT_EQ(handler().getWindowNumber(), num(big));
}

TEST_F(DraggedWindowTest, TaskbarStrip) {
    const auto notes = addWindow(app, "Notes", {0, 0, 500, 400});
    handler().movingWindowTitle = "Notes";
    // The argument asks for the taskbar to be looked for as well. The return value is still the
    // dragged window; what was found of the taskbar goes into the two fields checked next.
    EXPECT_EQ(handler().getWindowNumberUbar(true), num(notes));
    EXPECT_FALSE(handler().taskbarStripActive);
    EXPECT_EQ(handler().taskbarStripHeight, 0);

    const auto ubar = addApp("uBar", "ca.brawer.uBar");
    sim::WindowSpec bar;
    bar.title = "uBar";
    // Reaches from 870 to 900, the bottom edge of the display.
    bar.frame = {0, 870, 1440, 30};
    bar.layer = 20;
    const auto barWindow = addWindow(ubar, bar);
    EXPECT_EQ(handler().getWindowNumberUbar(true), num(notes));
    EXPECT_TRUE(handler().taskbarStripActive);
    // A bar 30 points high is recorded as 32.
    EXPECT_EQ(handler().taskbarStripHeight, 32);

    // Looking without the taskbar leaves what the last look found.
    desk().closeWindow(barWindow);
    // Called for its effect on the fields, not for its answer. The bar is already closed, but the
    // fields are reset to false and 0 by the next call, which looks for it.
    handler().getWindowNumberUbar(false);
    EXPECT_TRUE(handler().taskbarStripActive);
    handler().getWindowNumberUbar(true);
    EXPECT_FALSE(handler().taskbarStripActive);
    EXPECT_EQ(handler().taskbarStripHeight, 0);
}

TEST_F(DraggedWindowTest, LookingForTheTaskbarKeepsTheFrontMatch) {
    // Two windows of the active application that both match, and the
    // taskbar's window behind them: the front one is the dragged one, as
    // when the taskbar is not looked for.
    const auto front = addWindow(app, "Untitled", {0, 0, 500, 400});
    addWindow(app, "Untitled", {300, 300, 500, 400});
    const auto ubar = addApp("uBar", "ca.brawer.uBar");
    // Added without a level, unlike the bar in TaskbarStrip, and found all the same.
    addWindow(ubar, "uBar", {0, 870, 1440, 30});
    handler().movingWindowTitle = "Untitled";
    EXPECT_EQ(handler().getWindowNumberUbar(false), num(front));
    // To find the taskbar the search has to go on past the first match, and the second "Untitled"
    // on the way must not replace it.
    EXPECT_EQ(handler().getWindowNumberUbar(true), num(front));
    EXPECT_TRUE(handler().taskbarStripActive);
}

// ---- Bounds, names, open windows -------------------------------------------

TEST_F(WindowListQueriesTest, BoundsByNumber) {
    const auto app = frontApp("Editor", "com.example.editor");
    const auto n = addWindow(app, "Notes", {10, 20, 500, 400});
    EXPECT_EQ(handler().getPositionForWindowID(static_cast<std::int32_t>(n)), (ns::Rect{10, 20, 500, 400}));
    // Zero, a negative number and a number no window has are all answered with an empty rectangle
    // rather than an error.
    EXPECT_EQ(handler().getPositionForWindowID(0), ns::Rect{});
    EXPECT_EQ(handler().getPositionForWindowID(-1), ns::Rect{});
    EXPECT_EQ(handler().getPositionForWindowID(99999), ns::Rect{});
    // A minimized window still has its bounds.
    desk().setMinimized(n, true);
    EXPECT_EQ(handler().getPositionForWindowID(static_cast<std::int32_t>(n)), (ns::Rect{10, 20, 500, 400}));
}

TEST_F(WindowListQueriesTest, WindowName) {
    const auto app = frontApp("Editor", "com.example.editor");
    const auto n = addWindow(app, "Notes", {10, 20, 500, 400});
    EXPECT_EQ(handler().windowNameForElement(elementOf(n)), "Notes");
    // An application element, not a window, with a pid that none of the applications added here
    // has.
    EXPECT_FALSE(handler().windowNameForElement(ax::application(app + 1000)));
    EXPECT_FALSE(handler().windowNameForElement(std::nullopt));
}

TEST_F(WindowListQueriesTest, StillOpen) {
    const auto app = frontApp("Editor", "com.example.editor");
    const auto open = addWindow(app, "Open", {0, 0, 300, 300});
    const auto minimized = addWindow(app, "Minimized", {0, 0, 300, 300});
    const auto closed = addWindow(app, "Closed", {0, 0, 300, 300});
    sim::WindowSpec desktopIcon;
    desktopIcon.title = "Desktop";
    desktopIcon.frame = {0, 0, 1440, 900};
    desktopIcon.desktopElement = true;
    const auto desktopElement = addWindow(app, desktopIcon);
    desk().setMinimized(minimized, true);
    desk().closeWindow(closed);
    EXPECT_TRUE(handler().isWindowStillOpen(open));
    // Open means on screen here: a minimized window counts as gone, although
    // getPositionForWindowID still gives its bounds.
    EXPECT_FALSE(handler().isWindowStillOpen(minimized));
    EXPECT_FALSE(handler().isWindowStillOpen(closed));
    EXPECT_TRUE(handler().isWindowStillOpen(desktopElement));
    // -1 is what the number lookups answer for no window, so such a result can be passed straight
    // on.
    EXPECT_FALSE(handler().isWindowStillOpen(-1));
}

// ---- Descriptions, owners and installed applications ------------------------

TEST_F(WindowListQueriesTest, IgnoredApplications) {
    handler().windowSwitcherIgnoreList = {"^Dock-"};
    EXPECT_TRUE(handler().isIgnoredApp_excludeList("Dock", ""));
    // The second argument holds one pattern per line, and a pattern may match just part of the
    // name: "Find" is enough for Finder.
    EXPECT_TRUE(handler().isIgnoredApp_excludeList("Finder", "Safari\nFind"));
    // The name is followed by "-", so a pattern can ask for the whole name.
    EXPECT_TRUE(handler().isIgnoredApp_excludeList("Mail", "^Mail-$"));
    // The text tested is "Mailbox-", where "Mail" is followed by "b" and not by "-".
    EXPECT_FALSE(handler().isIgnoredApp_excludeList("Mailbox", "^Mail-$"));
    // With no list passed the answer is false, even though the handler's own list has a pattern
    // for the Dock.
    EXPECT_FALSE(handler().isIgnoredApp_excludeList("Dock", std::nullopt));
    // A pattern that does not compile matches nothing and is written to the log, instead of ending
    // the check with an error.
    EXPECT_FALSE(handler().isIgnoredApp_excludeList("Notes", "(unclosed"));
    EXPECT_TRUE(ns::logContains("(unclosed"));
}

TEST_F(WindowListQueriesTest, DescriptionsAndOwners) {
    const auto app = frontApp("Editor", "com.example.editor");
    const auto n = addWindow(app, "Notes", {0, 0, 500, 400});
    const auto other = addApp("Viewer", "com.example.viewer");
    addWindow(other, "Notes 2", {0, 0, 500, 400});
    addWindow(other, "Photo", {0, 0, 500, 400});
    sim::WindowSpec strip;
    strip.title = "Notes";
    strip.frame = {0, 0, 40, 22};
    addWindow(addApp("Strip"), strip);

    EXPECT_EQ(handler().getWindowDescriptionForWindowID(n)->name, "Notes");
    EXPECT_FALSE(handler().getWindowDescriptionForWindowID(0));
    // One line per window in list order, each closed by a newline. The 40 × 22 strip is listed
    // here too.
    EXPECT_EQ(handler().getWindowListDescription(),
              "Editor - Notes - 0\nViewer - Notes 2 - 0\nViewer - Photo - 0\nStrip - Notes - 0\n");
    // The star fits both "Notes" and "Notes 2". The owner of the strip is missing although its
    // title fits as well.
    EXPECT_EQ(handler().getProcessIdentifiersForApplicationsThatContainWindowsWithTitle("Notes*"),
              (std::vector<ax::Pid>{app, other}));
    EXPECT_EQ(handler().getProcessIdentifiersForApplicationsThatContainWindowsWithTitle("Photo"),
              (std::vector<ax::Pid>{other}));

    handler().movingWindowTitle = "Notes";
    // Takes the bounds of the dragged window, found through movingWindowTitle.
    EXPECT_EQ(handler().getWindowPosition(), (ns::Rect{0, 0, 500, 400}));
    EXPECT_EQ(handler().getWindowLiveRectForFocusedWindow(), ns::Rect{});
    // The live rectangle goes by this number and not by the title, which is why the call before it
    // gave an empty one.
    handler().liveRectWindowNumber = n;
    EXPECT_EQ(handler().getWindowLiveRectForFocusedWindow(), (ns::Rect{0, 0, 500, 400}));
}

TEST_F(WindowListQueriesTest, MissionControlShowsNamelessDockWindows) {
    const auto dock = addApp("Dock", "com.apple.dock");
    const auto n = addWindow(dock, "Shelf", {0, 800, 1440, 100});
    EXPECT_FALSE(handler().isMissionControlActive());
    desk().setWindowTitle(n, "");
    EXPECT_FALSE(handler().isMissionControlActive());
    // A Dock window without a title was not enough while the permission was granted; the answer
    // turns true once the desktop withdraws it.
    desk().setScreenRecordingGranted(false);
    EXPECT_TRUE(handler().isMissionControlActive());
}

TEST_F(WindowListQueriesTest, InstalledApplications) {
    EXPECT_TRUE(handler().listOfInstalledApps().empty());
    // The list stays empty until the query hands over its result. Each name and path pair becomes
    // one entry, with the path under "p".
    handler().queryFinish({{"Editor", "/Applications/Editor.app"}});
    ASSERT_EQ(handler().installedApps.size(), 1u);
    EXPECT_EQ(handler().installedApps[0].at("p"), ns::Value("/Applications/Editor.app"));
    // This test adds no application and no window, so there is nothing to return.
    EXPECT_TRUE(handler().getAllStandardWindows().empty());
}

} // namespace
