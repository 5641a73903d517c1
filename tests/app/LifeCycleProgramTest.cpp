/*
 * Runs whole scripts through the program to check what frames them: the launch before the first
 * command, the quit after the last one, and the settings that pass from one run to the next
 * through the home directory. The tests read the exit status and the order of the output lines. In
 * these tests status 0 is a good run, 1 a command that failed and 2 a desktop file that was turned
 * down. Where a test runs two scripts, the second relies on what the first one left in the same
 * home.
 */
#include "platform/sim/Desktop.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25}],
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 400, 300]}]},
           {"name": "Viewer", "windows": [{"title": "Photo", "frame": [500, 200, 300, 300]}]}]
})";

class LifeCycleProgramTest : public test::ProgramFixture {
protected:
    // The desktop can be replaced for tests about the desktop file itself.
    int runScript(const std::string& script, const char* desktop = kDesktop) {
        return ProgramFixture::runScript(script, desktop);
    }

    // The added line break ties the match to the end of a line, so "YES" does not pass for a
    // longer value. The start is free, so text may stand before the match.
    bool has(const std::string& line) const { return out_.find(line + "\n") != std::string::npos; }
    // A missing line gives npos, the largest size_t, so a line on the left of a less-than check
    // has to be there for the check to hold.
    size_t at(const std::string& line) const { return out_.find(line + "\n"); }
};

TEST_F(LifeCycleProgramTest, TheLaunchComesBeforeTheScriptAndTheQuitAfterIt) {
    ASSERT_EQ(runScript("switch \"Viewer\"\n"), 0) << out_ << err_;
    EXPECT_LT(at("launch Quillane 1.0 (com.quillane.Quillane) on macOS 14.0"), at("> switch \"Viewer\""));
    EXPECT_LT(at("> switch \"Viewer\""), at("frontmost \"Viewer\""));
    EXPECT_LT(at("frontmost \"Viewer\""), at("end of script: quit"));
    EXPECT_LT(at("end of script: quit"), at("ok: 0 expectations met"));

    // The quit saved the per-application settings, and the launch its stamp.
    ASSERT_EQ(runScript("print defaults QLNAppSettings\nprint defaults QLNDidLaunchTime\n"), 0) << out_;
    // This is a new run that set nothing itself, and it finds the settings marked as set.
    EXPECT_NE(out_.find("defaults QLNAppSettings = <"), std::string::npos) << out_;
    EXPECT_NE(out_.find("(data, set)"), std::string::npos) << out_;
    EXPECT_NE(out_.find("defaults QLNDidLaunchTime = "), std::string::npos) << out_;
}

TEST_F(LifeCycleProgramTest, SettingsAreWrittenAndReadAsAUserWould) {
    // The form of the word picks the type: a bare YES or false is a boolean, a quoted "YES" stays
    // a string, 1e3 is a double although its value is whole, and a bare word such as bottom is a
    // string.
    ASSERT_EQ(runScript("set a YES\nset b \"YES\"\nset c 5\nset d -2.5\nset e 1e3\nset f bottom\nset g false\n"
                        "print defaults a\nprint defaults b\nprint defaults c\nprint defaults d\n"
                        "print defaults e\nprint defaults f\nprint defaults g\n"
                        "print defaults cornerArea\nprint defaults QLNTitlebarDoubleclick\nprint defaults h\n"),
              0)
        << out_ << err_;
    // The end of each line tells where the value comes from: "set" for the script's own values,
    // "registered" for defaults that no command set, and "not set" for h, which has neither.
    for (const char* line : {"defaults a = YES (boolean, set)", "defaults b = \"YES\" (string, set)",
                             "defaults c = 5 (integer, set)", "defaults d = -2.5 (double, set)",
                             "defaults e = 1000 (double, set)", "defaults f = \"bottom\" (string, set)",
                             "defaults g = NO (boolean, set)", "defaults cornerArea = 30 (float, registered)",
                             "defaults QLNTitlebarDoubleclick = -10 (integer, registered)", "defaults h: not set"})
        EXPECT_TRUE(has(line)) << line << "\n" << out_;
}

TEST_F(LifeCycleProgramTest, QuitEndsTheScriptThere) {
    EXPECT_EQ(runScript("quit\nwait 1\nprint windows\n"), 0) << out_;
    // The two commands are the wait and the print. They are counted but not echoed, and quitting
    // early is still status 0.
    EXPECT_TRUE(has("note: 2 commands after it were not run")) << out_;
    // This line belongs to the quit that follows the last command, so it must not appear after an
    // explicit one.
    EXPECT_FALSE(has("end of script: quit")) << out_;
    EXPECT_FALSE(has("> wait 1")) << out_;
}

TEST_F(LifeCycleProgramTest, SwitchingToAnApplicationThatDoesNotRunFails) {
    EXPECT_EQ(runScript("switch \"Nowhere\"\nwake\n"), 1) << out_;
    EXPECT_NE(out_.find("FAIL "), std::string::npos);
    EXPECT_NE(out_.find("no application named \"Nowhere\""), std::string::npos) << out_;
    // A failed command sets the status but does not stop the script.
    EXPECT_TRUE(has("> wake")) << out_;
}

TEST_F(LifeCycleProgramTest, AShortRunIsNotTakenForACrashByTheNextRun) {
    // Both runs share one home, so the second launch sees what the short first run saved.
    ASSERT_EQ(runScript("wait 1\n"), 0) << out_;
    ASSERT_EQ(runScript("print defaults QLNDidResetTCC\n"), 0) << out_;
    EXPECT_TRUE(has("defaults QLNDidResetTCC: not set")) << out_;
    // The second launch neither reset the privacy permissions nor started another program.
    EXPECT_EQ(sim::Desktop::current().privacyResetCount(), 0);
    EXPECT_TRUE(sim::Desktop::current().programsRun().empty());
}

TEST_F(LifeCycleProgramTest, TheDesktopFileNamesTheBundle) {
    const char* desk = R"({"displays": [{"id": 1, "frame": [0, 0, 800, 600]}], "os": "12.6",
                           "bundle": {"identifier": "com.example.Q", "version": "2.5", "build": "250"}})";
    ASSERT_EQ(runScript("set padding 4\n", desk), 0) << out_ << err_;
    EXPECT_TRUE(has("launch Quillane 2.5 (com.example.Q) on macOS 12.6")) << out_;
    // The identifier from the desktop file also names the preferences file.
    EXPECT_TRUE(std::filesystem::exists(home() / ".config/Quillane/Preferences/com.example.Q.plist"));

    // An empty identifier is refused with status 2, and the message names the key at fault.
    EXPECT_EQ(runScript("wait 1\n", R"({"displays": [{"id": 1, "frame": [0, 0, 800, 600]}], "bundle": {"identifier": ""}})"), 2);
    EXPECT_NE(err_.find("bundle.identifier"), std::string::npos) << err_;
    EXPECT_EQ(runScript("wait 1\n", R"({"displays": [{"id": 1, "frame": [0, 0, 800, 600]}], "bundle": {"name": "Q"}})"), 2);
}

// At a first launch the permission window is in front of the settings
// window; once it is closed the settings window takes the keys at once.
TEST_F(LifeCycleProgramTest, AfterThePermissionWindowClosesTheSettingsWindowTakesCommandW) {
    // No focus command stands between the two, so cmd+w reaches the settings window only if
    // closing the first window gave it the keys.
    ASSERT_EQ(runScript("close \"Quillane Permissions\"\nkey cmd+w\n"), 0) << out_;
    EXPECT_LT(at("> close \"Quillane Permissions\""), at("focused window 102 \"Quillane\" \"Preferences\"")) << out_;
    EXPECT_LT(at("> key cmd+w"), at("closed window 102 \"Quillane\" \"Preferences\"")) << out_;
    // The order checks above would also hold if their second line were missing, so its presence is
    // checked here.
    EXPECT_NE(at("focused window 102 \"Quillane\" \"Preferences\""), std::string::npos) << out_;
    EXPECT_NE(at("closed window 102 \"Quillane\" \"Preferences\""), std::string::npos) << out_;
}

} // namespace
