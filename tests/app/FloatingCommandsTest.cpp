/*
 * Runs scripts on a simulated desktop to check that action 5461 pins a floating copy of the
 * focused window and removes it when given again. The fixture makes one application with two
 * windows and one with none, then each test sends a single script through run() and searches the
 * text it returns. Window numbers are known only after SetUp, so the expected lines are built from
 * notes_ and draft_.
 */
#include "tests/support/ProgramRun.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

class FloatingCommandsTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<test::TemporaryHome>();
        addDisplay({0, 0, 1440, 900}, true);
        desk().setAccessibilityTrusted(true);
        desk().setScreenRecordingGranted(true);
        const sim::Pid editor = addApp("Editor", "com.example.editor");
        notes_ = addWindow(editor, "Notes", {100, 100, 600, 400});
        draft_ = addWindow(editor, "Draft", {300, 200, 500, 300});
        // Finder gets no window, so switching to it leaves no window focused.
        addApp("Finder", "com.example.finder");
    }

    std::string run(const std::string& text) {
        EXPECT_EQ(test::parseAndRun(text, out_, home_->path()), 0) << out_.str();
        // The stream is not cleared, so a second call would return the first call's text as well.
        return out_.str();
    }

    sim::WindowNumber notes_ = 0, draft_ = 0;
    std::unique_ptr<test::TemporaryHome> home_;
    std::ostringstream out_;
};

TEST_F(FloatingCommandsTest, ActionPinsAndUnpinsAndPrintFloatingListsTheCopies) {
    const std::string n = std::to_string(notes_), d = std::to_string(draft_);
    // The point 500 300 is inside the copy of Draft, and 1300 800 is outside both copies.
    const std::string out = run("print floating\nfocus \"Notes\"\naction 5461\nfocus \"Draft\"\naction 5461\n"
                                "print floating\nclose \"Draft\"\nmove 500 300\nmove 1300 800\nwait 0.2\n"
                                "print floating\nfocus \"Notes\"\naction 5461\nprint floating\n");
    EXPECT_NE(out.find("no floating copies"), std::string::npos) << out;
    // Levels go up in the order of pinning, 3 and then 4, and each copy is one point narrower than
    // its window: 600 gives 599.
    EXPECT_NE(out.find("copy of " + n + " \"Notes\" level 3 frame 100 100 599 400 capturing yes\n"
                       "copy of " + d + " \"Draft\" level 4 frame 300 200 499 300 capturing yes\n"),
              std::string::npos)
        << out;
    // The copied window closed while the pointer was on its copy: the copy
    // closed with it.
    EXPECT_NE(out.find("copy of " + d + " (gone) level 4 closed capturing no\n"), std::string::npos) << out;
    // Earlier listings do name Notes, so the search starts at the last one.
    EXPECT_EQ(out.find("copy of " + n, out.rfind("> print floating")), std::string::npos) << out;
}

// With no focused window there is nothing to pin: no copy is made and no
// level is used up.
TEST_F(FloatingCommandsTest, ActionWithNoFocusedWindowPinsNothing) {
    const std::string out = run("switch \"Finder\"\naction 5461\nprint floating\nfocus \"Notes\"\naction 5461\n"
                                "print floating\n");
    EXPECT_NE(out.find("> print floating\nno floating copies\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("copy of -1"), std::string::npos) << out;
    // Level 3 is the first level, so the action without a window did not take it.
    EXPECT_NE(out.find("copy of " + std::to_string(notes_) + " \"Notes\" level 3 "), std::string::npos) << out;
}

} // namespace
