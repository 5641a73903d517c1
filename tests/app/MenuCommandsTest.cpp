/*
 * Drives the status menu and the overview menu from scripts and checks the listing, the choice of
 * items and the effect of each choice. A script opens a menu, then chooses an item by its path of
 * titles, presses it by its title alone, or leaves with escape; the commands after that run
 * outside the menu. The two large tests go through tables of items once for each menu and start
 * every case from a new desktop and an empty home, so no case depends on the one before it.
 */
#include "platform/sim/Desktop.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Without a dock the area for windows is 0 25 1000 775, the base of the expected frames below. The
// two windows do not overlap, and the point 300 200 used for the overview menu lies in "Front"
// alone.
const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25}],
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 400, 300]},
                                          {"title": "Back", "frame": [550, 300, 400, 300]}]}]
})";

class MenuCommandsTest : public test::ProgramFixture {
protected:
    int runScript(const std::string& script) { return ProgramFixture::runScript(script, kDesktop); }

    // Matches up to the end of a line but not from its start, so leading spaces in the argument
    // ask for at least that much indentation.
    bool has(const std::string& line) const { return out_.find(line + "\n") != std::string::npos; }
    size_t at(const std::string& line) const { return out_.find(line + "\n"); }
};

// The shortcut is set before the menu opens so that "Left half" has a key to show, and escape
// closes the menu so that none is open at the end of the script.
TEST_F(MenuCommandsTest, PrintMenuListsItemsWithKeyEquivalentStateAndSubmenusIndented) {
    ASSERT_EQ(runScript("shortcut 2 ctrl+opt+left\n"
                        "set QLNDisableSnapAreas YES\n"
                        "menu status\n"
                        "print menu\n"
                        "key escape\n"),
              0)
        << out_;
    EXPECT_TRUE(has("menu \"MenubarMenu\"")) << out_;
    // The space before Preferences is part of the item's title.
    EXPECT_TRUE(has("  \" Preferences\" off enabled")) << out_;
    EXPECT_TRUE(has("  \"Change Window Position / Size\" off enabled")) << out_;
    // Items of a submenu are indented by four spaces, those of the menu itself by two.
    EXPECT_TRUE(has("    \"Left half\" [ctrl+opt+left] off enabled")) << out_;
    EXPECT_TRUE(has("    ---")) << out_;
    EXPECT_FALSE(has("  \" Enable Quillane For Current Application\" off enabled")) << "hidden items are not listed";
    EXPECT_LT(at("  \"Change Window Position / Size\" off enabled"), at("    \"Maximize\" off enabled"));
}

TEST_F(MenuCommandsTest, ChoosingRunsTheItemThenTheScriptGoesOnOutsideTheMenu) {
    // The status is 1 because the last command needs an open menu and the choice has closed it.
    ASSERT_EQ(runScript("focus \"Front\"\n"
                        "menu status\n"
                        "choose \"Change Window Position / Size\" \"Right half\"\n"
                        "expect window \"Front\" 500 25 500 775\n"
                        "print menu\n"),
              1)
        << out_;
    EXPECT_LT(at("> choose \"Change Window Position / Size\" \"Right half\""),
              at("resized window 100 \"Editor\" \"Front\" 500 25 500 775"));
    // The number is the script line of the failing command, here the fifth.
    EXPECT_NE(out_.find(":5: no menu is open"), std::string::npos) << out_;
}

TEST_F(MenuCommandsTest, NoItemOfThatTitleClosesTheMenuAndFails) {
    // "Maximize" exists but has no submenu, so the path fails at its second title.
    EXPECT_EQ(runScript("menu overview 300 200\n"
                        "choose \"Maximize\" \"Deeper\"\n"
                        "print windows\n"),
              1);
    EXPECT_NE(out_.find(":2: menu \"Quillane Overview\" has no item \"Maximize\" > \"Deeper\"; the menu closed"),
              std::string::npos)
        << out_;
    // The path is resolved in full before anything runs: "Maximize" was found, yet the window
    // keeps its frame. The listing also shows that the script went on after the failure.
    EXPECT_TRUE(has("window 100 \"Editor\" \"Front\" 100 100 400 300")) << "nothing was chosen:\n" << out_;
    // The failed choice closed the menu itself, so the note about an open menu at the end does not
    // appear.
    EXPECT_EQ(out_.find("still open"), std::string::npos) << out_;
}

TEST_F(MenuCommandsTest, PressClicksAnItemThroughItsSubmenusWhereAPersonWould) {
    // Unlike choose, press is given no submenu title and finds the item inside the submenu. Half
    // of 775 is 387.5, so the lower half starts at 25 + 387.5 = 412.5.
    ASSERT_EQ(runScript("focus \"Front\"\n"
                        "menu status\n"
                        "press \"Bottom half\"\n"
                        "expect window \"Front\" 0 412.5 1000 387.5\n"),
              0)
        << out_;
}

TEST_F(MenuCommandsTest, AMenuStillOpenAtTheEndClosesWithANote) {
    // A menu left open gives a note, not a failure, so the status stays 0.
    ASSERT_EQ(runScript("menu status\n"), 0) << out_;
    EXPECT_TRUE(has("note: menu \"MenubarMenu\" was still open at the end of the script; it closes without a choice"))
        << out_;
}

TEST_F(MenuCommandsTest, QuitFromTheStatusMenuEndsTheScript) {
    ASSERT_EQ(runScript("menu status\n"
                        "choose \"Quit Quillane\"\n"
                        "print windows\n"),
              0)
        << out_;
    // Quitting from the menu ends the script as the quit command does, with the commands left over
    // counted in a note.
    EXPECT_TRUE(has("note: 1 command after it was not run")) << out_;
    EXPECT_EQ(out_.find("> print windows"), std::string::npos) << out_;
}

// Every window item of the status menu's submenu and of the overview menu
// does what its title says to the window "Front" (the focused one, and the
// one under the overview menu's point).
TEST_F(MenuCommandsTest, EveryWindowItemOfBothMenusDoesWhatItSays) {
    // One item with the script around it and the frame that "Front" must have at the end.
    struct Case {
        const char* title;
        const char* before; // script lines run before the menu opens
        const char* after;  // and after the item was chosen
        const char* expected;
    };
    // "Center" keeps the size: (1000 - 400) / 2 = 300 and 25 + (775 - 300) / 2 = 262.5. With a
    // single display the next monitor is the same one. The long fractions are doubles written out,
    // so 1000 - 666.6666666666666 gives 333.33333333333337. An item that restores needs a window
    // that was moved, so action 2, the left half, runs first; for a saved layout, action 2001 or
    // 2007 saves it before that move.
    const Case cases[] = {
        {"Maximize", "", "", "0 25 1000 775"},
        {"Left half", "", "", "0 25 500 775"},
        {"Right half", "", "", "500 25 500 775"},
        {"Top half", "", "", "0 25 1000 387.5"},
        {"Bottom half", "", "", "0 412.5 1000 387.5"},
        {"Center", "", "", "300 262.5 400 300"},
        {"Top left quarter", "", "", "0 25 500 387.5"},
        {"Top right quarter", "", "", "500 25 500 387.5"},
        {"Bottom left quarter", "", "", "0 412.5 500 387.5"},
        {"Bottom right quarter", "", "", "500 412.5 500 387.5"},
        {"Maximize on next monitor", "", "", "0 25 1000 775"},
        {"Left third", "", "", "0 25 333.3333333333333 775"},
        {"Middle third", "", "", "333.3333333333333 25 333.3333333333333 775"},
        {"Right third", "", "", "666.6666666666667 25 333.3333333333333 775"},
        {"Left Two Thirds", "", "", "0 25 666.6666666666666 775"},
        {"Right Two Thirds", "", "", "333.33333333333337 25 666.6666666666666 775"},
        {"Move to top left, without resizing", "", "", "0 25 400 300"},
        {"Move to top right, without resizing", "", "", "600 25 400 300"},
        {"Restore old size & position", "action 2\n", "", "100 100 400 300"},
        {"Cycle left half => maximize => right half", "", "", "500 25 500 775"},
        // A saved layout comes back after the window moved.
        {"Save current window layout as 1", "", "action 2\naction 2002\n", "100 100 400 300"},
        {"Restore saved window layout 1", "action 2001\naction 2\n", "", "100 100 400 300"},
        {"Save current window layout as 4", "", "action 2\naction 2008\n", "100 100 400 300"},
        {"Restore saved window layout 4", "action 2007\naction 2\n", "", "100 100 400 300"},
    };
    // These numbers are the save and restore actions of layouts 1 and 4, the two used in the
    // table. The settings come first in the script so that they are in force when the menu opens.
    const std::string layouts = "set 2001_m YES\nset 2002_m YES\nset 2007_m YES\nset 2008_m YES\n";
    for (const bool overview : {false, true}) {
        for (const Case& c : cases) {
            // A failed ASSERT ends the whole test, and this text tells which menu and item it was.
            SCOPED_TRACE(std::string(overview ? "overview: " : "status: ") + c.title);
            // The old desktop and the home both have to go: the first holds the moved window, the
            // second the settings that the last case saved.
            sim::Desktop::install(nullptr);
            std::filesystem::remove_all(home());
            // The overview menu has the window items at its top level, while the status menu keeps
            // them in a submenu, so only there the path needs a first title.
            const std::string choice = overview ? "menu overview 300 200\nchoose \"" + std::string(c.title) + "\"\n"
                                                : "menu status\nchoose \"Change Window Position / Size\" \"" +
                                                      std::string(c.title) + "\"\n";
            // The focus comes before the case's own actions, which work on the focused window. The
            // wait lets the choice take effect before the later actions and the check.
            ASSERT_EQ(runScript(layouts + "focus \"Front\"\n" + c.before + choice + "wait 0.5\n" + c.after +
                                "expect window \"Front\" " + c.expected + "\n"),
                      0)
                << out_;
        }
    }
}

// The status menu's own items, from the menu itself and from its copy at
// the end of the overview menu: each does what its title says.
TEST_F(MenuCommandsTest, EveryOtherItemOfTheStatusMenuDoesWhatItSays) {
    // One item and the text that proves its effect, which may be a window, a menu line, an alert
    // or an opened URL.
    struct Case {
        // The titles from the status menu down to the item, one for each level.
        std::vector<std::string> path;
        const char* after; // script lines after the choice
        const char* seen;  // output after the choice that shows the effect
    };
    // Disabling shows only in the menu, so that case opens it again and looks for the "Enable"
    // item, which is otherwise hidden; escape then closes it.
    const Case cases[] = {
        {{" Preferences"}, "", "\"Quillane\" \"Preferences\" 180 94 640 568"},
        {{"Specific Settings For Current Application"}, "",
         "\"Quillane\" \"Specific Settings For Current Application\" 280 "},
        {{"Disable Quillane For Current Application"}, "menu status\nprint menu\nkey escape\n",
         "  \" Enable Quillane For Current Application\" off enabled"},
        {{"Snap Areas (Advanced Feature)", "Create New Snap Area (Use Active Window As Template)"}, "print ui\n",
         "    QLNDragPointAddView 150 300 700 200"},
        {{"Snap Areas (Advanced Feature)", "Edit Snap Areas"}, "",
         "alert \"No Snap Areas to edit\" \"Before you can edit Snap Areas please create some by using the add-item "
         "in the menu\" buttons \"OK\": answered \"OK\" (the default, no answer was given)"},
        {{"Snap Areas (Advanced Feature)", "Show Snap Area Instructions"}, "",
         "opened URL \"https://quillane.example.com/marvoline-snap-areas\""},
        {{"Rate Quillane"}, "", "opened URL \"macappstore://apps.example.com/app/quillane\""},
    };
    for (const bool overview : {false, true}) {
        for (const Case& c : cases) {
            // The overview menu holds the copy of the status menu in a submenu titled
            // "Preferences", without the leading space of the item inside it. The string stops
            // before the item's path, which the loop below adds.
            std::string choice = overview ? "menu overview 300 200\nchoose \"Preferences\"" : "menu status\nchoose";
            // Each title is quoted by itself, because the titles contain spaces and each one is a
            // step down.
            for (const auto& title : c.path) choice += " \"" + title + "\"";
            SCOPED_TRACE(choice);
            sim::Desktop::install(nullptr);
            std::filesystem::remove_all(home());
            // The settings window of the first launch goes first, so that
            // opening it again shows.
            ASSERT_EQ(runScript("close \"Quillane Permissions\"\nclose \"Preferences\"\nfocus \"Front\"\n" + choice +
                                "\n" + c.after),
                      0)
                << out_;
            // The search starts at the choice, since the first launch has already printed lines
            // about the settings window that would match.
            EXPECT_NE(out_.find(c.seen, out_.find("> choose")), std::string::npos) << out_;
        }
    }
}

TEST_F(MenuCommandsTest, TheFloatItemOfBothMenusPinsTheWindow) {
    // The window is the focused one for the status menu and the one under 300 200 for the overview
    // menu; both are "Front".
    for (const char* open : {"menu status\nchoose \"Change Window Position / Size\" \"Toggle Float Window On Top\"\n",
                             "menu overview 300 200\nchoose \"Toggle Float Window On Top\"\n"}) {
        SCOPED_TRACE(open);
        // Without a fresh start the copy from the first menu could still be there, and the same
        // item would then remove it instead of making one.
        sim::Desktop::install(nullptr);
        std::filesystem::remove_all(home());
        // Screen recording is granted first, as the copy is expected to be capturing.
        ASSERT_EQ(runScript(std::string("grant screen-recording\nfocus \"Front\"\n") + open + "wait 0.5\nprint floating\n"), 0)
            << out_;
        // The copy is one point narrower than the 400-point window, and each round starts again at
        // level 3.
        EXPECT_TRUE(has("copy of 100 \"Front\" level 3 frame 100 100 399 300 capturing yes")) << out_;
    }
}

TEST_F(MenuCommandsTest, AfterARelaunchMenusStillOpenAndTheirItemsRun) {
    // The relaunch comes first, so the menu, its listing and the chosen item all belong to the
    // program that started second.
    ASSERT_EQ(runScript("relaunch\n"
                        "focus \"Front\"\n"
                        "menu status\n"
                        "print menu\n"
                        "choose \"Change Window Position / Size\" \"Left half\"\n"
                        "expect window \"Front\" 0 25 500 775\n"),
              0)
        << out_;
    EXPECT_TRUE(has("menu \"MenubarMenu\"")) << out_;
}

} // namespace
