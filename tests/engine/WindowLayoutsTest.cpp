// Window layouts on the desktop: what a save stores, and how a restore
// matches the saved windows to the windows there are now and places them.

#include "tests/engine/ActionFixture.h"

#include "engine/QLNWindowActionID.h"
#include "engine/StoredWindowLayout.h"
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

namespace wa = WindowAction;
using ::testing::HasSubstr;

namespace {

// The tolerance of 0.01 absorbs rounding but not a real misplacement. gtest reports a failure at
// the line inside this helper, so the message prints both rectangles to tell the calls apart.
void expectFrame(const ns::Rect& got, const ns::Rect& want) {
    EXPECT_TRUE(ns::nearlyEqual(got, want, 0.01)) << ns::stringFromRect(got) << " expected " << ns::stringFromRect(want);
}

// gtest builds a new fixture for each test, so every test starts with one laptop display and two
// applications that have no windows yet. Several expected frames below rely on the laptop's usable
// frame being {0, 25, 1440, 875}.
class WindowLayoutsTest : public test::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        addLaptop();
        editor = addApp("Editor", "com.example.editor");
        viewer = addApp("Viewer", "com.example.viewer");
    }

    // Leaving out the document gives a window without one, and its saved entry then has no
    // document key. The order of these calls matters to tests that index the saved list, since
    // entries follow the order of opening.
    sim::WindowNumber open(sim::Pid app, const std::string& title, const ns::Rect& frame,
                           std::optional<std::string> document = std::nullopt) {
        sim::WindowSpec spec;
        spec.title = title;
        spec.frame = frame;
        spec.document = std::move(document);
        return addWindow(app, spec);
    }

    // A missing key, unreadable text and a stored empty list all come back as an empty vector.
    // Callers therefore assert the size before they index, and a test that must tell these cases
    // apart reads the raw text.
    std::vector<engine::LayoutDescription> slot(const std::string& key) {
        const auto text = defaults().stringForKey(key);
        if (!text) return {};
        auto parsed = engine::windowLayoutFromJSONText(*text);
        return parsed.layout.value_or(std::vector<engine::LayoutDescription>{});
    }

    // Placement happens later, on the main queue, so the action alone moves nothing yet. Without
    // settle the frames checked next would still be the old ones.
    void restore(QLNWindowActionID action = wa::RestoreLayout1) {
        handler().performWindowLayoutAction(action);
        settle();
    }

    sim::Pid editor = 0;
    sim::Pid viewer = 0;
};

TEST_F(WindowLayoutsTest, SavingNoWindowsStoresAnEmptyListAndRestoringItChangesNothing) {
    handler().performWindowLayoutAction(wa::SaveLayout1);
    // The raw text is compared because slot would also return an empty list if nothing had been
    // stored.
    EXPECT_EQ(defaults().stringForKey("2001"), std::optional<std::string>("[]"));
    const auto n = open(editor, "Notes", {100, 100, 600, 400});
    // Clears what opening the window may have recorded, so the trace checked below belongs to the
    // restore.
    desk().clearTrace();
    restore();
    EXPECT_TRUE(desk().trace("AX set AX").empty()) << desk().traceText();
    expectFrame(frameOf(n), {100, 100, 600, 400});
}

TEST_F(WindowLayoutsTest, EachWindowIsSavedOnceWithItsTexts) {
    open(editor, "Notes", {100, 100, 600, 400}, "file:///Users/me/Notes.txt");
    open(editor, "Plan", {300, 200, 500, 300});
    // At 64 points wide this window is one short of the smallest width that is saved.
    open(editor, "Tiny", {300, 200, 64, 300});
    handler().performWindowLayoutAction(wa::SaveLayout2);
    const auto saved = slot("2003");
    ASSERT_EQ(saved.size(), 2u); // three on-screen windows of one application, each once; the narrow one left out
    EXPECT_EQ(engine::layoutText(saved[0], "windowName"), "Notes");
    EXPECT_EQ(engine::layoutText(saved[0], "document"), "file:///Users/me/Notes.txt");
    EXPECT_EQ(engine::layoutText(saved[0], "parentTitle"), "Editor");
    EXPECT_EQ(engine::layoutText(saved[0], "size"), "{600, 400}");
    EXPECT_EQ(engine::layoutText(saved[0], "position"), "{100, 100}");
    EXPECT_EQ(engine::layoutText(saved[1], "windowName"), "Plan");
    EXPECT_FALSE(saved[1].contains("document"));
    // Saving into the second slot must leave the first one unwritten.
    EXPECT_FALSE(defaults().objectForKey("2001"));
}

TEST_F(WindowLayoutsTest, TitleLessWindowIsSavedOnlyWhenStandard) {
    sim::WindowSpec panel;
    panel.frame = {100, 100, 300, 200};
    // Without a close button the untitled panel does not count as standard and is dropped. The
    // second window is just as untitled but keeps its button, and its x of 500 shows which of the
    // two was saved.
    panel.closeButton = false;
    addWindow(editor, panel);
    sim::WindowSpec plain;
    plain.frame = {500, 100, 300, 200};
    addWindow(editor, plain);
    handler().saveCurrentWindowLayoutWithID(2001);
    const auto saved = slot("2001");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(engine::layoutText(saved[0], "position"), "{500, 100}");
}

TEST_F(WindowLayoutsTest, TwoWindowsOfOneApplicationSwappedAreMatchedByTitle) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    const auto b = open(editor, "Plan", {800, 100, 500, 300});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    // Each window now sits exactly on the other's saved frame. Both belong to one application and
    // neither has a document, so the title is what sends each back; matching by position or by
    // application alone could leave them swapped.
    desk().setWindowFrame(a, {800, 100, 500, 300});
    desk().setWindowFrame(b, {100, 100, 600, 400});
    restore();
    expectFrame(frameOf(a), {100, 100, 600, 400});
    expectFrame(frameOf(b), {800, 100, 500, 300});
}

TEST_F(WindowLayoutsTest, WindowReopenedUnderAnEditedTitleTakesItsFrame) {
    const auto a = open(editor, "Notes.txt", {100, 100, 600, 400}, "file:///Users/me/Notes.txt");
    handler().performWindowLayoutAction(wa::SaveLayout1);
    desk().closeWindow(a);
    // The new title no longer equals the saved one, but the document does, and at accuracy 1 an
    // equal document is enough whatever the title says.
    const auto again = open(editor, "Notes.txt \xE2\x80\x94 Edited", {400, 300, 500, 300}, "file:///Users/me/Notes.txt");
    restore();
    expectFrame(frameOf(again), {100, 100, 600, 400});
}

TEST_F(WindowLayoutsTest, WindowOfAnotherApplicationWithTheSavedTitleIsLeftAlone) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    desk().closeWindow(a);
    // The title is equal but the application is not, and every accuracy from 1 to 4 refuses a
    // window of a differently named application. With the editor's window closed, the saved entry
    // finds no taker.
    const auto other = open(viewer, "Notes", {400, 300, 500, 300});
    desk().clearTrace();
    restore();
    expectFrame(frameOf(other), {400, 300, 500, 300});
    EXPECT_TRUE(desk().trace("AX set AXPosition").empty());
}

TEST_F(WindowLayoutsTest, WindowWithinTwoPointsIsMatchedWithoutMoving) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    const auto b = open(editor, "Plan", {800, 100, 500, 300});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    // All four numbers of the first window are exactly 2 points off, which still counts as being
    // in place. The second is 2.5 points off in x alone and has to be moved.
    desk().setWindowFrame(a, {102, 98, 602, 398});
    desk().setWindowFrame(b, {802.5, 100, 500, 300});
    desk().clearTrace();
    restore();
    expectFrame(frameOf(a), {102, 98, 602, 398});
    expectFrame(frameOf(b), {800, 100, 500, 300});
    // Checks the target of each request as well as the final frames, since setting the first
    // window to the frame it already has would not show in its frame.
    for (const std::string& e : desk().trace("AX set AX"))
        EXPECT_THAT(e, HasSubstr("window#" + std::to_string(b))) << "only the window 2.5 points off is placed";
}

TEST_F(WindowLayoutsTest, RestoreActionsReadTheSlotTheirSaveWrote) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    handler().performWindowLayoutAction(wa::SaveLayout2);
    desk().setWindowFrame(a, {300, 300, 400, 300});
    // The layout was saved under "2003". Unreadable text under the neighbouring key shows that the
    // restore reads the key its save wrote, because reading this one would restore nothing.
    defaults().setObject_forKey(ns::Value(std::string("not a layout")), "2004");
    restore(wa::RestoreLayout2);
    expectFrame(frameOf(a), {100, 100, 600, 400});
}

TEST_F(WindowLayoutsTest, BadSlotMakesNoAccessibilityRequestAndIsLogged) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    // Four ways to be wrong: text that is not JSON, an object where a list is expected, a size
    // given as an array instead of text, and a list item that is not an object. In the third, one
    // bad value makes the whole layout unusable, although its title would match the open window.
    const char* bad[] = {"not json", R"({"windowName":"Notes"})", R"([{"windowName":"Notes","size":[600,400]}])",
                         R"(["Notes"])"};
    for (const char* text : bad) {
        defaults().setObject_forKey(ns::Value(std::string(text)), "2001");
        // Both records are cleared in each round; otherwise the log line from the first bad text
        // would satisfy the check for all the later ones.
        ns::clearLog();
        desk().clearTrace();
        restore();
        EXPECT_TRUE(desk().trace("AX").empty()) << text;
        EXPECT_TRUE(ns::logContains("nothing is restored")) << text;
    }
    // Here the stored value is a number rather than text, so there is nothing to parse. It must be
    // turned down without touching the window too.
    defaults().setObject_forKey(ns::Value(42), "2001");
    desk().clearTrace();
    restore();
    EXPECT_TRUE(desk().trace("AX").empty());
    expectFrame(frameOf(a), {100, 100, 600, 400});
}

TEST_F(WindowLayoutsTest, ParsingWaitsTenMillisecondsAndPlacesOnTheMainQueue) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    desk().setWindowFrame(a, {300, 300, 400, 300});
    // Calls the action directly, because the restore helper would settle and run straight past the
    // delay being measured.
    handler().performWindowLayoutAction(wa::RestoreLayout1);
    // After 9 ms the window must still be where it was; 2 ms more makes 11, just past the
    // ten-millisecond wait, and the frame is in place.
    ns::RunLoop::main().runFor(0.009);
    expectFrame(frameOf(a), {300, 300, 400, 300});
    ns::RunLoop::main().runFor(0.002);
    expectFrame(frameOf(a), {100, 100, 600, 400});
}

// Two windows that look alike are saved as two equal entries, and each is
// restored: reading the layout merges nothing.
TEST_F(WindowLayoutsTest, TwoWindowsThatLookAlikeAreBothRestored) {
    const auto a = open(editor, "Untitled", {100, 100, 600, 400});
    const auto b = open(editor, "Untitled", {100, 100, 600, 400});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    ASSERT_EQ(slot("2001").size(), 2u);
    EXPECT_EQ(slot("2001")[0], slot("2001")[1]);
    // The windows are moved to different places, so both have to be moved back. If the equal
    // entries were merged, or both went to the same window, one of the two would stay where it is
    // put here.
    desk().setWindowFrame(a, {20, 30, 500, 300});
    desk().setWindowFrame(b, {700, 400, 300, 200});
    restore();
    expectFrame(frameOf(a), {100, 100, 600, 400});
    expectFrame(frameOf(b), {100, 100, 600, 400});
}

// Two documents of one folder saved, one of them closed since: the open one
// goes to its own frame, never to the closed one's by the folder rule,
// whichever of the two entries comes first.
TEST_F(WindowLayoutsTest, AWindowWhoseDocumentIsInTheLayoutTakesItsOwnFrame) {
    // Entries follow the order of opening, so the two rounds put the closed document's entry first
    // and then last. A matcher that simply took the first acceptable entry would pass just one of
    // them.
    for (const bool closedFirst : {true, false}) {
        SCOPED_TRACE(closedFirst ? "the closed document opened first" : "the open document opened first");
        const ns::Rect reportFrame{50, 60, 500, 300}, planFrame{700, 200, 600, 500};
        auto openReport = [&] { return open(editor, "Report", reportFrame, "file:///Users/me/Work/Report.txt"); };
        auto openPlan = [&] { return open(editor, "Plan", planFrame, "file:///Users/me/Work/Plan.txt"); };
        sim::WindowNumber report = 0, plan = 0;
        if (closedFirst) {
            report = openReport();
            plan = openPlan();
        } else {
            plan = openPlan();
            report = openReport();
        }
        handler().performWindowLayoutAction(wa::SaveLayout1);
        ASSERT_EQ(slot("2001").size(), 2u);
        // With Report closed, no open window has its document, so the folder rule by itself would
        // let Report's entry claim Plan, which lies in the same Work folder. Plan's own entry has
        // to win, giving {700, 200, 600, 500} and not Report's {50, 60, 500, 300}.
        desk().closeWindow(report);
        desk().setWindowFrame(plan, {300, 300, 400, 300});
        restore();
        expectFrame(frameOf(plan), planFrame);
        // Leaves no window open, so the second round saves just the two windows it opens itself.
        desk().closeWindow(plan);
    }
}

TEST_F(WindowLayoutsTest, DuplicatesInTheCurrentListAreOneWindow) {
    // Two on-screen windows: the visible windows list the application's
    // windows twice, yet each current window can take one saved frame.
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    const auto b = open(editor, "Plan", {800, 100, 500, 300});
    const auto current = handler().generateAllWindowLayoutDescription(true);
    ASSERT_EQ(current.size(), 2u);
    // Compares the element references, not the texts, to prove that each entry stands for a
    // particular window and that none is listed twice.
    EXPECT_EQ(current[0].axRef, elementOf(a));
    EXPECT_EQ(current[1].axRef, elementOf(b));

    // A matched window takes every equal entry with it.
    auto twice = current;
    // The list is now Notes, Plan, Notes.
    twice.push_back(current[0]);
    // Accuracy 2 compares title and application, so Notes matches itself. The result is the list
    // still open to later entries, and both Notes items must be gone from it; one left behind
    // could be given a second frame.
    const auto rest = handler().restoreWindow_forLayout_matchingAccuracy(current[0].values, twice, 2);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size(), 1u);
    EXPECT_EQ((*rest)[0], current[1]);
}

TEST_F(WindowLayoutsTest, WindowSavedWithoutSizeOrPositionIsMatchedButNotMoved) {
    const auto a = open(editor, "Notes", {300, 300, 400, 300});
    const auto b = open(editor, "Plan", {800, 100, 500, 300});
    // The first entry has neither size nor position and the second has a size alone. A frame needs
    // both, so even the 640 x 480 that is present must not be applied by itself.
    defaults().setObject_forKey(ns::Value(std::string(R"([{"parentTitle":"Editor","windowName":"Notes"},)"
                                                      R"({"parentTitle":"Editor","windowName":"Plan","size":"{640, 480}"}])")),
                                "2001");
    desk().clearTrace();
    restore();
    expectFrame(frameOf(a), {300, 300, 400, 300});
    expectFrame(frameOf(b), {800, 100, 500, 300});
    EXPECT_TRUE(desk().trace("AX set AX").empty());
}

TEST_F(WindowLayoutsTest, AccuracyThreeGivesTheFrameToTheClosestDocument) {
    // This window is opened first, so taking the first window of the application would give it the
    // frame. The frame must go to the other one, whose file name differs from the saved document
    // by one character.
    const auto far = open(editor, "Invoice", {100, 100, 400, 300}, "file:///Volumes/Work/Invoice.pdf");
    const auto close = open(editor, "Report 3", {600, 100, 400, 300}, "file:///Volumes/Work/Report%20v3.pages");
    // Neither the document, its folder, nor the title matches; of the
    // application's documents, "Report v3" is the closest.
    const std::string saved = R"([{"parentTitle":"Editor","windowName":"Report 2","position":"{50, 60}",)"
                              R"("size":"{700, 500}","document":"file:///Users/me/Report%20v2.pages"}])";
    defaults().setObject_forKey(ns::Value(saved), "2001");
    restore();
    expectFrame(frameOf(close), {50, 60, 700, 500});
    expectFrame(frameOf(far), {100, 100, 400, 300});
}

TEST_F(WindowLayoutsTest, AccuracyFourTakesAnyWindowOfTheApplication) {
    const auto a = open(editor, "Untitled", {300, 300, 400, 300});
    // No open window has the title "Gone", and neither the entry nor the window has a document, so
    // the application's name is all that is left to match on.
    defaults().setObject_forKey(
        ns::Value(std::string(R"([{"parentTitle":"Editor","windowName":"Gone","position":"{10, 40}","size":"{500, 350}"}])")),
        "2001");
    restore();
    expectFrame(frameOf(a), {10, 40, 500, 350});
}

TEST_F(WindowLayoutsTest, NamedLayoutsUseTheirOwnKey) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    handler().saveCurrentWindowLayoutWithName("work");
    // A named layout is stored under "win-lay-" followed by its name, which keeps it apart from
    // the numbered slots.
    EXPECT_TRUE(defaults().objectForKey("win-lay-work"));
    desk().setWindowFrame(a, {300, 300, 400, 300});
    handler().restoreWindowLayoutWithName("work");
    settle();
    expectFrame(frameOf(a), {100, 100, 600, 400});
}

TEST_F(WindowLayoutsTest, PlacedWindowsKeepTheirOwnSnapBackRecords) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    const auto b = open(editor, "Plan", {800, 100, 500, 300});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    // The two windows get different sizes before the restore, so a record mixed up between them
    // would show in the numbers below.
    desk().setWindowFrame(a, {20, 30, 300, 200});
    desk().setWindowFrame(b, {900, 500, 350, 250});
    restore();
    const auto ra = handler().getExistingApiWindowWithID(a);
    const auto rb = handler().getExistingApiWindowWithID(b);
    // Both records must exist before they are dereferenced. Each keeps the size from just before
    // the restore as the old one and the restored size as the new one: 300 x 200 and 600 x 400 for
    // the first window.
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->oldSize, (ns::Size{300, 200}));
    EXPECT_EQ(ra->newSize, (ns::Size{600, 400}));
    EXPECT_EQ(rb->oldSize, (ns::Size{350, 250}));
    EXPECT_EQ(rb->newSize, (ns::Size{500, 300}));
}

TEST_F(WindowLayoutsTest, TwoDisplayRestore) {
    // A second display to the right whose top stands 300 points above the
    // first one's.
    addDisplay({1440, -300, 1920, 1080});
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    const auto b = open(viewer, "Photo", {1600, -250, 800, 600});
    handler().performWindowLayoutAction(wa::SaveLayout3);
    // Each window is moved onto the other display, so both must cross back. The negative y of -250
    // is a valid place on the second display, whose top is at -300, and it must survive being
    // written as text and read again.
    desk().setWindowFrame(a, {1500, 200, 600, 400});
    desk().setWindowFrame(b, {200, 200, 800, 600});
    restore(wa::RestoreLayout3);
    expectFrame(frameOf(a), {100, 100, 600, 400});
    expectFrame(frameOf(b), {1600, -250, 800, 600});
}

TEST_F(WindowLayoutsTest, OtherIdsDoNothing) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    desk().clearTrace();
    for (QLNWindowActionID id : {2000, 2009, 2010, 0}) handler().performWindowLayoutAction(id);
    // Lets the run loop go on, so a restore wrongly queued by one of these ids would take effect
    // before the checks.
    settle();
    EXPECT_TRUE(desk().trace("AX set AX").empty());
    EXPECT_FALSE(defaults().objectForKey("2009"));
    expectFrame(frameOf(a), {100, 100, 600, 400});
}

// A frame saved on a display that has gone since lands on a connected one:
// onto the display that holds most of it, or the nearest, within its usable
// frame; a damaged frame is skipped with a log line.
TEST_F(WindowLayoutsTest, ARestoredFrameLandsOnAConnectedDisplay) {
    const auto a = open(editor, "Notes", {100, 100, 600, 400});
    struct Case {
        const char* name;
        const char* position;
        const char* size;
        ns::Rect expected;
    };
    // The laptop's usable frame ends at x 1440 and y 900. A frame past the right edge moves to
    // 1440 minus its width, such as 1440 - 800 = 640, and one above the top comes down to y 25.
    // The position 1e308 is huge but finite, so it is still brought back to {840, 500}. A zero
    // size or an infinite width cannot be placed, and those rows expect the window's starting
    // frame.
    const Case cases[] = {
        {"on the laptop", "{100, 120}", "{600, 400}", {100, 120, 600, 400}},
        {"on a display right of it, gone", "{1600, 200}", "{800, 600}", {640, 200, 800, 600}},
        {"mostly on the laptop, partly right of it", "{1000, 100}", "{600, 400}", {840, 100, 600, 400}},
        {"above every display", "{200, -900}", "{600, 400}", {200, 25, 600, 400}},
        {"bigger than the laptop", "{-100, 0}", "{2000, 1200}", {0, 25, 1440, 875}},
        {"far out", "{1e308, 1e308}", "{600, 400}", {840, 500, 600, 400}},
        {"no size", "{1e308, 1e308}", "{0, 0}", {30, 40, 500, 300}},
        {"infinitely wide", "{100, 100}", "{inf, 400}", {30, 40, 500, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ns::clearLog();
        const std::string saved = std::string(R"([{"parentTitle":"Editor","windowName":"Notes","position":")") +
                                  c.position + R"(","size":")" + c.size + R"("}])";
        defaults().setObject_forKey(ns::Value(saved), "2001");
        // Every round begins from the same frame, which no placed row expects, so an unmoved
        // window cannot be mistaken for a restored one.
        desk().setWindowFrame(a, {30, 40, 500, 300});
        restore();
        expectFrame(frameOf(a), c.expected);
        // A row counts as skipped when it expects the starting frame. The log line must appear for
        // those rows and be absent for the others, so a new row that is meant to be placed must
        // not use that frame as its result.
        const bool skipped = c.expected == ns::Rect{30, 40, 500, 300};
        EXPECT_EQ(ns::logContains("is not a usable frame"), skipped);
    }
}

// Disconnecting a display after the save: its window comes onto the one left.
TEST_F(WindowLayoutsTest, AWindowOfADisconnectedDisplayComesOntoTheOneLeft) {
    const auto external = addDisplay({1440, 0, 1920, 1080});
    const auto a = open(editor, "Notes", {1600, 100, 800, 600});
    handler().performWindowLayoutAction(wa::SaveLayout1);
    // The display goes after the save, so the stored x of 1600 now lies beyond the laptop's right
    // edge. The window keeps its 800 x 600 size and its y of 100, and moves left to 1440 - 800 =
    // 640.
    desk().removeDisplay(external);
    desk().setWindowFrame(a, {100, 100, 400, 300});
    restore();
    expectFrame(frameOf(a), {640, 100, 800, 600});
}

} // namespace
