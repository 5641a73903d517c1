// Drags and title bars as scripts drive them: the preview listed by
// "print ui" and drawn by "snapshot" while the button is down, the snap at
// the release, and the system's own title-bar setting.

#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The menu bar takes 25 points at the top and the dock 50 at the bottom, which leaves a height of
// 725, so the left half is 0 25 500 725. The window's top edge is at y 100, so the press at 300
// 110 lands in its title bar.
const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25}],
  "dock": {"size": 50},
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 400, 300]}]}]
})";

class DragCommandsTest : public test::ProgramFixture {
protected:
    // What the program printed and reported, in one text.
    int runScript(const std::string& script) {
        const int status = ProgramFixture::runScript(script, kDesktop);
        // Errors follow the output, so one search covers both and a failed check prints both.
        out_ += err_;
        return status;
    }
};

TEST_F(DragCommandsTest, WhileTheButtonIsDownThePreviewShowsAndTheReleaseSnaps) {
    const int status = runScript("close \"Preferences\"\n"
                                 "move 300 110\n"
                                 "down\n"
                                 "move 305 112\nmove 310 114\nmove 315 116\nmove 320 118\n"
                                 "move 100 300\nmove 1 400\nmove 1 400\n"
                                 "wait 0.3\n"
                                 "print ui\n"
                                 "snapshot ~/preview.png\n"
                                 "up\nwait 0.5\n"
                                 "expect window \"Front\" 0 25 500 725\n"
                                 "print ui\n");
    EXPECT_EQ(status, 0) << out_;
    const auto shown = out_.find("DBOverlayWindowBkgrnd \"\" level 1500 frame 0 0 1000 800");
    ASSERT_NE(shown, std::string::npos) << out_;
    // The view counts y from the bottom, where the dock's 50 points lie; the expect line counts
    // from the top and gives y 25 for the same area.
    EXPECT_NE(out_.find("MVLOverlayView 0 50 500 725 fill", shown), std::string::npos) << out_;
    EXPECT_TRUE(std::filesystem::exists(home() / "preview.png"));
    // The inner search skips to the expect line, so this is the second listing, made after the
    // release.
    const auto after = out_.find("> print ui", out_.find("> expect window"));
    ASSERT_NE(after, std::string::npos);
    EXPECT_EQ(out_.find("DBOverlayWindowBkgrnd", after), std::string::npos) << "closed at the drop:\n" << out_;
}

TEST_F(DragCommandsTest, TheSystemsTitleBarSettingIsAChoiceOfThree) {
    EXPECT_EQ(runScript("titlebar doubleclick minimize\nprint defaults AppleActionOnDoubleClick\n"), 0) << out_;
    // The echoed command has a small m, so it cannot match here; the stored value does.
    EXPECT_NE(out_.find("Minimize"), std::string::npos) << out_;
    EXPECT_EQ(runScript("titlebar doubleclick shrink\n"), 2) << out_;
}

} // namespace
