// The files the program keeps in the home, as a launch finds them and a
// quit leaves them: what a killed write left is cleared, and a settings
// file the user made a link stays a link.

#include "tests/support/ProgramFixture.h"
#include "tests/support/RawFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

const char* kDesktop = R"({
  "displays": [{"id": 1, "frame": [0, 0, 1000, 800], "menuBar": 25}],
  "apps": [{"name": "Editor", "windows": [{"title": "Front", "frame": [100, 100, 400, 300]}]}]
})";

class StoredFilesProgramTest : public test::ProgramFixture {
protected:
    fs::path preferences() const { return home() / ".config/Quillane/Preferences"; }
    fs::path store() const { return home() / ".local/share/Quillane"; }
};

TEST_F(StoredFilesProgramTest, TemporaryFilesOfAKilledWriteAreRemovedAtTheNextLaunch) {
    fs::create_directories(preferences());
    fs::create_directories(store());
    // An hour back, so the files stand for a write long dead rather than one still under way.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& p : {preferences() / ".com.quillane.Quillane.plist.tmp-a1B2c3",
                              store() / ".storedata.tmp-Zz9Yy8",
                              store() / ".storedata.oldVersionBackup1.0.copy-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"}) {
        // The unnamed stream closes at the end of this statement, so the half-written text is
        // flushed before the next line sets the time; a later flush would make the file new again.
        std::ofstream(p) << "half a file";
        fs::last_write_time(p, old);
    }
    // The user's own file of a like name is not the program's.
    std::ofstream(preferences() / "notes.tmp-a1B2c3") << "mine";

    ASSERT_EQ(runScript("wait 1\n", kDesktop), 0) << out_ << err_;
    EXPECT_FALSE(fs::exists(preferences() / ".com.quillane.Quillane.plist.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(store() / ".storedata.tmp-Zz9Yy8"));
    EXPECT_FALSE(fs::exists(store() / ".storedata.oldVersionBackup1.0.copy-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"));
    EXPECT_TRUE(fs::exists(preferences() / "notes.tmp-a1B2c3"));
    EXPECT_NE(out_.find("left by a write that did not finish"), std::string::npos) << out_;
}

TEST_F(StoredFilesProgramTest, ASettingsFileThatIsALinkIsWrittenThroughTheLink) {
    const fs::path kept = files_.path() / "dotfiles";
    fs::create_directories(kept);
    fs::create_directories(preferences());
    // The first run leaves a regular settings file behind. Without it the rename below would
    // throw, as it is called without an error code.
    ASSERT_EQ(runScript("set QLNSnapBack NO\n", kDesktop), 0) << out_ << err_;
    const fs::path settings = preferences() / "com.quillane.Quillane.plist";
    fs::rename(settings, kept / "quillane.plist");
    fs::create_symlink(kept / "quillane.plist", settings);

    // The value goes from NO to YES, so a run that saved nothing cannot pass the check of the
    // content.
    ASSERT_EQ(runScript("set QLNSnapBack YES\nprint defaults QLNSnapBack\n", kDesktop), 0) << out_ << err_;
    // Looks at the path itself, not at its target: a save that renamed a new file over this path
    // would leave a regular file here and the old value in dotfiles.
    EXPECT_TRUE(fs::is_symlink(settings));
    // The match spans the line break and two tabs, so the file's layout counts too.
    EXPECT_NE(test::readRawFile(kept / "quillane.plist").find("<key>QLNSnapBack</key>\n\t\t<true />"), std::string::npos)
        << test::readRawFile(kept / "quillane.plist");
}

} // namespace
