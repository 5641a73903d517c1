// Launch at login: the session's login items kept in step with the setting.

#include "shell/MVLLoginItems.h"

#include "platform/foundation/UserDefaults.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The code under test takes the wish from the default that want() writes and the program's path
// from the bundle path set in SetUp(), then edits the session's list.
class LoginItemsTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        desk().setProgramBundlePath(kOwn);
    }
    // Keeps list order and duplicates, so a comparison also checks where an entry was added.
    std::vector<std::string> paths() {
        std::vector<std::string> out;
        for (const auto& item : desk().loginItems()) out.push_back(item.path);
        return out;
    }
    void want(bool on) { ns::UserDefaults::standard().setBool_forKey(on, MVLLoginItems::kLaunchOnStartupKey); }

    static constexpr const char* kOwn = "/Applications/Quillane.app";
    test::TemporaryHome home;
};

TEST_F(LoginItemsTest, NeverWrittenAddsNothingAndRemovesAnExistingEntry) {
    MVLLoginItems::synchronizeLoginItem();
    EXPECT_TRUE(paths().empty());
    desk().appendLoginItem(kOwn);
    // The default is still unwritten, which counts as not wanted, so the entry just added goes
    // again.
    MVLLoginItems::synchronizeLoginItem();
    EXPECT_TRUE(paths().empty());
}

TEST_F(LoginItemsTest, WantedAddsOneEntryAtTheEndAndASecondSynchronisationAddsNoOther) {
    desk().appendLoginItem("/Applications/Mail.app");
    want(true);
    MVLLoginItems::synchronizeLoginItem();
    MVLLoginItems::synchronizeLoginItem();
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Applications/Mail.app", kOwn}));
    EXPECT_TRUE(MVLLoginItems::isLoginItem());
}

TEST_F(LoginItemsTest, TwoEntriesOfTheProgramCountAndBothGoWhenUnwanted) {
    desk().appendLoginItem(kOwn);
    desk().appendLoginItem("/Applications/Mail.app");
    desk().appendLoginItem(kOwn);
    EXPECT_TRUE(MVLLoginItems::isLoginItem());
    want(false);
    MVLLoginItems::synchronizeLoginItem();
    // Mail stood between the two entries and must survive the removal of both.
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Applications/Mail.app"}));
}

TEST_F(LoginItemsTest, AnotherCopyIsNotCountedAndKeepsItsEntryBesideTheNewOne) {
    // The program's own entry is matched by full path: this one has the same bundle name but lies
    // elsewhere, so it does not stand in for kOwn.
    desk().appendLoginItem("/Users/me/Downloads/Quillane.app");
    EXPECT_FALSE(MVLLoginItems::isLoginItem());
    want(true);
    MVLLoginItems::synchronizeLoginItem();
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Users/me/Downloads/Quillane.app", kOwn}));
}

TEST_F(LoginItemsTest, AnUnresolvableEntryIsNeitherCountedNorRemoved) {
    // The path is the program's own, so only the unmounted state keeps the entry from being
    // counted, or from being removed under the unwritten default as in the first test.
    desk().appendLoginItem(kOwn, /*mounted=*/false);
    EXPECT_FALSE(MVLLoginItems::isLoginItem());
    MVLLoginItems::synchronizeLoginItem();
    ASSERT_EQ(desk().loginItems().size(), 1u);
    EXPECT_FALSE(desk().loginItems()[0].mounted);
}

TEST_F(LoginItemsTest, EntriesOfTheFormerNameAtOtherPathsAreCleanedUp) {
    desk().appendLoginItem("/Applications/Marvoline.app");
    desk().appendLoginItem("/Applications/Mail.app");
    // The old entry goes although its path is not kOwn and launch at login was not asked for.
    MVLLoginItems::synchronizeLoginItem();
    EXPECT_EQ(paths(), (std::vector<std::string>{"/Applications/Mail.app"}));
}

TEST_F(LoginItemsTest, WithoutTheListNothingIsCountedAddedOrRemoved) {
    desk().setLoginItemsAvailable(false);
    want(true);
    MVLLoginItems::synchronizeLoginItem();
    EXPECT_FALSE(MVLLoginItems::isLoginItem());
    // The list is back before it is read, so the empty result speaks of its contents and not of
    // its absence.
    desk().setLoginItemsAvailable(true);
    EXPECT_TRUE(paths().empty());
}

} // namespace
