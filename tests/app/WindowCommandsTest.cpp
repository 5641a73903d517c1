/*
 * Drives the open, close and action commands through script text, then compares the script's exit
 * status and printed output with the state of the simulated desktop. Each test starts with one
 * display and a running Editor that has no windows.
 */
#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ScriptFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace quillane;
using ::testing::HasSubstr;

class WindowCommandsTest : public test::ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        editor_ = addApp("Editor", "com.example.editor");
    }

    sim::Pid editor_ = 0;
};

TEST_F(WindowCommandsTest, OpenAddsAWindowInFrontOfItsApplicationsOthers) {
    // Opened first, so that Notes has a window to come in front of; alone it would be first
    // anyway.
    addWindow(editor_, "Old", {0, 25, 500, 400});
    EXPECT_EQ(run("open \"Editor\" \"Notes\" 100 120 600 400 \"/Users/me/My Notes.txt\"\n"
                  "expect window \"Notes\" 100 120 600 400\n"),
              0)
        << out_.str();
    const auto n = desk().findWindow("Notes");
    ASSERT_TRUE(n);
    EXPECT_EQ(desk().windowsOf(editor_).front(), *n);
    // The plain path in the script comes back as a file URL, with the space written as %20.
    EXPECT_EQ(desk().window(*n)->document, std::optional<std::string>("file:///Users/me/My%20Notes.txt"));
    EXPECT_THAT(out_.str(), HasSubstr("opened window"));
}

TEST_F(WindowCommandsTest, OpenAndCloseReportWhatTheyCannotDo) {
    // Both lines fail, and the second message shows that the script goes on after the first
    // failure.
    EXPECT_EQ(run("open \"Nothing\" \"Notes\" 100 120 600 400\nclose \"Missing\"\n"), 1);
    EXPECT_THAT(out_.str(), HasSubstr("no running application \"Nothing\""));
    EXPECT_THAT(out_.str(), HasSubstr("no window titled \"Missing\""));
    // A width of 0 is refused while parsing, before any command runs.
    EXPECT_FALSE(parseScript("open \"Editor\" \"Notes\" 100 120 0 400\n", "t.qls", scriptCommands()).ok());
}

TEST_F(WindowCommandsTest, CloseClosesTheWindow) {
    addWindow(editor_, "Notes", {0, 25, 500, 400});
    EXPECT_EQ(run("close \"Notes\"\n"), 0) << out_.str();
    EXPECT_FALSE(desk().findWindow("Notes"));
    EXPECT_THAT(out_.str(), HasSubstr("closed window"));
}

TEST_F(WindowCommandsTest, LayoutActionsSaveAndRestoreThroughTheActionCommand) {
    const auto n = addWindow(editor_, "Notes", {100, 100, 600, 400});
    desk().focusWindow(n);
    // Action 2 moves the window between save and restore; without that step the last expect would
    // hold even if 2002 did nothing.
    EXPECT_EQ(run("action 2001\n"
                  "action 2\n"
                  "expect window \"Notes\" 0 25 720 875\n"
                  "action 2002\n"
                  "expect window \"Notes\" 100 100 600 400\n"),
              0)
        << out_.str();
    // The saved layout is kept in the user defaults under the id of the action that saved it.
    EXPECT_TRUE(ns::UserDefaults::standard().stringForKey("2001"));
}

} // namespace
