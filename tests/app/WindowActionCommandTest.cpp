/*
 * Runs script text holding the action command on a simulated desktop and checks both the window's
 * frame and what stays queued on the main run loop. Ids are checked by parsing alone, with nothing
 * run.
 */
#include "app/Script.h"
#include "app/ScriptCommands.h"
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ScriptFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quillane;

using WindowActionCommandTest = test::ScriptFixture;

TEST_F(WindowActionCommandTest, RunsTheActionOnTheFocusedWindowAndServesWhatItQueued) {
    addDisplay({0, 0, 1440, 900}, true);
    const auto n = addWindow(addApp("Editor", "com.example.editor"), "Notes", {100, 100, 600, 400});
    desk().focusWindow(n);
    const ns::AbsoluteTime start = ns::now();
    // Left half of the display below a 25-point menu bar: 1440 / 2 = 720 wide, 900 - 25 = 875
    // high.
    EXPECT_EQ(run("action 2\nexpect window \"Notes\" 0 25 720 875\n"), 0) << out_.str();
    EXPECT_GE(ns::now() - start, 0.1); // the menu check after 0.1 s has run
    // Nothing is left but the handler's clean-up of its records, ten minutes on.
    const auto next = ns::RunLoop::main().nextDueDate(ns::RunLoopMode::Default);
    EXPECT_TRUE(!next || *next >= start + KDMacWinHandler::kRemoveClosedWindowsInterval);
}

TEST_F(WindowActionCommandTest, IdMustBeAWholeNumber) {
    // A fraction, no id, a word, and a number refused although its value is whole.
    for (const char* text : {"action 2.5\n", "action\n", "action left\n", "action 1e12\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseScript(text, "t.qls", scriptCommands()).ok());
    }
    EXPECT_TRUE(parseScript("action -10\naction 1337\n", "t.qls", scriptCommands()).ok());
}

} // namespace
