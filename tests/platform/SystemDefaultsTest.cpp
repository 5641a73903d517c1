/*
 * Checks that the simulated system settings end up in the user defaults domains where a program
 * would read them. The desktop's dock is set first and then written out by a separate call, while
 * Stage Manager and global keys are written directly. Reading back goes through the standard
 * defaults, mostly as whole dictionaries, so a stray or lost key fails too.
 */
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SystemDefaults.h"

#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

namespace {

class SystemDefaultsTest : public test::SimDesktopFixture {
protected:
    std::optional<ns::Dictionary> domain(std::string_view name) {
        return ns::UserDefaults::standard().persistentDomainForName(name);
    }
    // The comparisons of whole domains rely on each test starting with no stored keys.
    test::TemporaryHome home;
};

TEST_F(SystemDefaultsTest, DockSideAndHidingFromTheDesktop) {
    // A key that the dock writer does not manage; it has to survive every write below.
    ns::UserDefaults::standard().setPersistentDomain_forName({{"tilesize", ns::Value(48)}}, "com.apple.dock");
    sim::DockSpec dock;
    dock.side = sim::DockSide::Left;
    dock.autoHide = true;
    desk().setDock(dock);
    sim::writeDockDefaults(desk());
    EXPECT_EQ(domain("com.apple.dock"), (ns::Dictionary{{"autohide", ns::Value(true)},
                                                       {"orientation", ns::Value("left")},
                                                       {"tilesize", ns::Value(48)}}));
    dock.side = sim::DockSide::Right;
    dock.autoHide = false;
    desk().setDock(dock);
    sim::writeDockDefaults(desk());
    EXPECT_EQ(domain("com.apple.dock")->at("orientation"), ns::Value("right"));
    EXPECT_EQ(domain("com.apple.dock")->at("autohide"), ns::Value(false));
    // Without a dock both managed keys are removed rather than left at their last values.
    desk().setDock(std::nullopt);
    sim::writeDockDefaults(desk());
    EXPECT_EQ(domain("com.apple.dock"), (ns::Dictionary{{"tilesize", ns::Value(48)}}));
}

TEST_F(SystemDefaultsTest, StageManagerAndGlobalKeys) {
    sim::writeStageManagerDefaults(true, false);
    EXPECT_EQ(domain("com.apple.WindowManager"),
              (ns::Dictionary{{"AutoHide", ns::Value(false)}, {"GloballyEnabled", ns::Value(true)}}));
    sim::writeGlobalDefault("AppleActionOnDoubleClick", ns::Value("Minimize"));
    sim::writeGlobalDefault("_HIHideMenuBar", ns::Value(true));
    EXPECT_EQ(ns::UserDefaults::standard().stringForKey("AppleActionOnDoubleClick"), "Minimize");
    // No value means the key is deleted, and its neighbour in the domain stays.
    sim::writeGlobalDefault("AppleActionOnDoubleClick", std::nullopt);
    EXPECT_EQ(domain(ns::UserDefaults::kGlobalDomain), (ns::Dictionary{{"_HIHideMenuBar", ns::Value(true)}}));
}

} // namespace
