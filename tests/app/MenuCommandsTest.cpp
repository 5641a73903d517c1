/*
 * Drives the program's menus by script and checks the printed listing, the effect of a choice, and
 * how a menu ends: by a choice, by a title that does not match, by quitting or by the end of the
 * script. Each test makes one runScript call, which writes the script and the fixed desktop to the
 * temporary home, runs the program and keeps its standard output. The checks then search that
 * text, using has for a line and at for the order of two lines. Application and desktop state is
 * global, so TearDown resets it.
 */
#include "app/Program.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Desktop.h"
#include "tests/support/ApplicationState.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using quillane::runProgram;

namespace {

// The menu bar takes 25 of the 800 points, leaving an area 1000 wide and 775 high from y = 25. The
// frames expected after a menu command are worked out from that.
const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25}],
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 400, 300]},
                                          {"title": "Back", "frame": [550, 300, 400, 300]}]}]
})";

class MenuCommandsTest : public ::testing::Test {
protected:
    void TearDown() override {
        test::resetApplicationState();
        sim::Desktop::resetForTesting();
    }

    int runScript(const std::string& script) {
        const auto write = [&](const std::string& name, const std::string& text) {
            const auto p = home_.path() / name;
            std::ofstream(p, std::ios::binary) << text;
            return p.string();
        };
        const std::vector<std::string> args = {"quillane", "--home", (home_.path() / "home").string(), "--script",
                                               write("t.qls", script), "--desktop", write("desk.json", kDesktop)};
        std::vector<const char*> argv;
        // These pointers refer into args, which therefore must not change before runProgram
        // returns.
        for (const auto& a : args) argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        const int status = runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
        out_ = out.str();
        return status;
    }

    bool has(const std::string& line) const { return out_.find(line + "\n") != std::string::npos; }
    size_t at(const std::string& line) const { return out_.find(line + "\n"); }

    test::TemporaryHome home_;
    std::string out_;
};

TEST_F(MenuCommandsTest, PrintMenuListsItemsWithKeyEquivalentStateAndSubmenusIndented) {
    // The shortcut and the setting come before "menu status" so that the menu is opened with them
    // already in force.
    ASSERT_EQ(runScript("shortcut 2 ctrl+opt+left\n"
                        "set QLNDisableSnapAreas YES\n"
                        "menu status\n"
                        "print menu\n"
                        "key escape\n"),
              0)
        << out_;
    EXPECT_TRUE(has("menu \"MenubarMenu\"")) << out_;
    EXPECT_TRUE(has("  \" Preferences\" off enabled")) << out_;
    EXPECT_TRUE(has("  \"Change Window Position / Size\" off enabled")) << out_;
    // Two more spaces of indent mark an item of the submenu, and the shortcut set by the script
    // appears in brackets after the title.
    EXPECT_TRUE(has("    \"Left half\" [ctrl+opt+left] off enabled")) << out_;
    EXPECT_TRUE(has("    ---")) << out_;
    EXPECT_FALSE(has("  \" Enable Quillane For Current Application\" off enabled")) << "hidden items are not listed";
    EXPECT_LT(at("  \"Change Window Position / Size\" off enabled"), at("    \"Maximize\" off enabled"));
}

TEST_F(MenuCommandsTest, ChoosingRunsTheItemThenTheScriptGoesOnOutsideTheMenu) {
    ASSERT_EQ(runScript("focus \"Front\"\n"
                        "menu status\n"
                        "choose \"Change Window Position / Size\" \"Right half\"\n"
                        "expect window \"Front\" 500 25 500 775\n"
                        "print menu\n"),
              1)
        << out_;
    EXPECT_LT(at("> choose \"Change Window Position / Size\" \"Right half\""),
              at("resized window 100 \"Editor\" \"Front\" 500 25 500 775"));
    EXPECT_NE(out_.find(":5: no menu is open"), std::string::npos) << out_;
}

TEST_F(MenuCommandsTest, NoItemOfThatTitleClosesTheMenuAndFails) {
    EXPECT_EQ(runScript("menu overview 300 200\n"
                        "choose \"Maximize\" \"Deeper\"\n"
                        "print windows\n"),
              1);
    // The message gives the whole path of titles, joined by ">", and says that the menu closed, so
    // the failed choice leaves no menu behind for the next command.
    EXPECT_NE(out_.find(":2: menu \"Quillane Overview\" has no item \"Maximize\" > \"Deeper\"; the menu closed"),
              std::string::npos)
        << out_;
    // The window keeps its starting frame, which also shows that the script went on after the
    // failure.
    EXPECT_TRUE(has("window 100 \"Editor\" \"Front\" 100 100 400 300")) << "nothing was chosen:\n" << out_;
    EXPECT_EQ(out_.find("still open"), std::string::npos) << out_;
}

TEST_F(MenuCommandsTest, PressClicksAnItemThroughItsSubmenusWhereAPersonWould) {
    // Half of 775 is 387.5, so the bottom half starts at 25 + 387.5 = 412.5. Unlike "choose", this
    // script names the item alone, without the submenu that holds it.
    ASSERT_EQ(runScript("focus \"Front\"\n"
                        "menu status\n"
                        "press \"Bottom half\"\n"
                        "expect window \"Front\" 0 412.5 1000 387.5\n"),
              0)
        << out_;
}

TEST_F(MenuCommandsTest, AMenuStillOpenAtTheEndClosesWithANote) {
    // Leaving a menu open is not an error: the status stays 0 and a note tells the reader.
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
    // One command is left, so the note uses the singular "command" and "was".
    EXPECT_TRUE(has("note: 1 command after it was not run")) << out_;
    EXPECT_EQ(out_.find("> print windows"), std::string::npos) << out_;
}

} // namespace
