/*
 * Opens the overview menu at a point, works it through a callback and checks both the items built
 * and what choosing them does to windows. The switches decide which items appear, and each item
 * carries the point the menu was opened for, so its action finds the window there and not the
 * focused one. A shared flag blocks reopening while the menu is open and for a short time after it
 * closes, which is why tests that open it repeatedly let the run loop advance in between.
 */
#include "engine/KDSettings.h"
#include "platform/appkit/MenuTracking.h"
#include "tests/engine/ActionFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace test {
namespace {

namespace wa = WindowAction;

std::vector<std::string> titles(const ns::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.itemArray()) out.push_back(item->isSeparatorItem() ? "---" : item->title());
    return out;
}

void expectFrame(const ns::Rect& got, const ns::Rect& want) {
    EXPECT_TRUE(ns::nearlyEqual(got, want, 0.5)) << ns::stringFromRect(got) << " is not " << ns::stringFromRect(want);
}

class OverviewMenuTest : public ActionFixture {
protected:
    // Front is added last and keeps the focus. The two windows do not overlap: 900, 500 lies in
    // Back alone and 300, 200 in Front alone.
    void SetUp() override {
        ActionFixture::SetUp();
        addLaptop();
        back = addFocusedWindow("Back", {700, 300, 500, 400});
        front = addFocusedWindow("Front", {100, 100, 400, 300});
    }

    // Each known switch gets an explicit true or false, so nothing stays on from an earlier case.
    // These are registered defaults, the lowest level: a value stored with a setter would win over
    // them. The handler is then told to read its settings again.
    void switchesOnly(std::set<std::string> on, bool duplicateMenubarMenu = false) {
        ns::Dictionary values;
        for (const auto key : KDSettings::kMenuSwitchKeys)
            values[std::string(key)] = ns::Value(on.count(std::string(key)) > 0);
        values["QLNDuplicateMenubarMenu"] = ns::Value(duplicateMenubarMenu);
        defaults().registerDefaults(values);
        handler().userDefaultsChanged();
    }
    // Opens the menu for the point; the handler works it.
    void open(ns::Point at, sim::User::MenuHandler work) {
        // The callback has to be in place first, because the menu is worked inside
        // showOverviewMenu, before that call returns.
        desk().user().setMenuHandler(std::move(work));
        desk().moveMouse(at);
        handler().showOverviewMenu(at);
    }
    // A failed ASSERT leaves just this helper, not the calling test, which then goes on to its own
    // checks.
    static void choose(ns::Menu& menu, QLNWindowActionID tag) {
        ASSERT_TRUE(ns::MenuTracking::choose(menu.itemWithTag(tag)));
    }

    sim::WindowNumber back = 0, front = 0;
};

TEST_F(OverviewMenuTest, TheSwitchTablePlacesSeparatorsBetweenGroups) {
    struct Case {
        const char* name;
        std::set<std::string> on;
        bool duplicate;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"one item, then the separator after the first group", {"max_m"}, false, {"Maximize", "---"}},
        {"the restore group's separator needs its restore item",
         {"cycle_lrm", "2007_m", "2008_m"},
         false,
         {"Save current window layout as 4", "Restore saved window layout 4",
          "Cycle left half => maximize => right half"}},
        {"with the restore item",
         {"left_m", "oldsize_m", "float_on_top_m"},
         false,
         {"Left half", "---", "Restore old size & position", "Toggle Float Window On Top"}},
        {"groups two to six",
         {"topleft_m", "next_m", "rightthird_m", "righttwothird_m", "rightwithout_m"},
         false,
         {"Top left quarter", "---", "Move to next monitor", "---", "Right third", "---", "Right Two Thirds", "---",
          "Move  to top  right, without resizing"}},
        {"the status menu at the end", {"center_m"}, true, {"Center", "---", "Preferences"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchesOnly(c.on, c.duplicate);
        // The last case's menu is dropped, so the check after opening proves that this case built
        // one.
        handler().theMenu.reset();
        open({300, 200}, {});
        ASSERT_TRUE(handler().theMenu);
        EXPECT_THAT(titles(*handler().theMenu), ElementsAreArray(c.expected));
        for (const auto& item : handler().theMenu->itemArray()) {
            if (item->isSeparatorItem()) {
                EXPECT_EQ(item->tag(), -999);
            }
        }
        ns::RunLoop::main().runFor(0.1); // past the time it cannot open again
    }
}

TEST_F(OverviewMenuTest, ItemsCarryTheirActionTagPointAndShortcut) {
    switchesOnly({"left_m", "lefttwothird_m", "2001_m", "float_on_top_m"}, true);
    // Shortcuts are stored under the action's number written as a string. The first entry becomes
    // the arrow shortcut checked on the left-half item; key code 0 with modifiers 0 gives an item
    // without a shortcut.
    defaults().setObject_forKey(
        ns::Value(ns::Dictionary{{"2", ns::Value(ns::Dictionary{{"keyCode", ns::Value(123)},
                                                               {"modifiers", ns::Value(0x1000 | 0x800 | 0x20000)}})},
                                 {"19", ns::Value(ns::Dictionary{{"keyCode", ns::Value(0)}, {"modifiers", ns::Value(0)}})}}),
        "registeredHotkeys");
    open({300, 200}, {});
    const auto& menu = *handler().theMenu;
    EXPECT_EQ(menu.title(), "Quillane Overview");
    EXPECT_EQ(menu.delegate(), &handler());
    EXPECT_FALSE(menu.autoenablesItems());
    struct Expected {
        QLNWindowActionID tag;
        const char* selector;
        const char* image;
    };
    for (const Expected& e : {Expected{wa::LeftHalf, "overViewMove:", "left"},
                              Expected{wa::LeftTwoThirds, "overViewMove:", "lefttwothird"},
                              Expected{wa::SaveLayout1, "menubarMenuMove:", "1"},
                              Expected{wa::FloatOnTop, "floatOnTop:", "ontop"}}) {
        SCOPED_TRACE(e.tag);
        const auto item = menu.itemWithTag(e.tag);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->action().selector, e.selector);
        EXPECT_EQ(item->target(), &handler());
        ASSERT_TRUE(item->image());
        EXPECT_EQ(item->image()->name, e.image);
        // The pointer form of any_cast returns null for another type instead of throwing, so a
        // wrong object fails the next line.
        const auto* p = std::any_cast<ns::Point>(&item->representedObject());
        ASSERT_TRUE(p);
        EXPECT_EQ(*p, (ns::Point{300, 200}));
    }
    // The arrow key's shortcut without the function flag.
    const auto left = menu.itemWithTag(wa::LeftHalf);
    EXPECT_EQ(left->keyEquivalent(), "\x1c");
    // Three modifier bits were stored, but just Control and Option reach the item, and an exact
    // comparison would show a third.
    EXPECT_EQ(left->keyEquivalentModifierMask(), ns::kEventModifierFlagControl | ns::kEventModifierFlagOption);
    EXPECT_EQ(menu.itemWithTag(wa::LeftTwoThirds)->keyEquivalent(), "");
    EXPECT_EQ(menu.itemWithTitle("Preferences")->submenu(), nullptr) << "no application delegate runs here";
}

TEST_F(OverviewMenuTest, OnlyLayoutSwitchesOpenNothing) {
    switchesOnly({"2001_m", "2002_m"});
    open({300, 200}, [](ns::Menu&) { ADD_FAILURE() << "a menu opened"; });
    EXPECT_FALSE(handler().theMenu);
}

TEST_F(OverviewMenuTest, ReopeningIsBlockedWhileOpenAndForFiftyMillisecondsAfter) {
    switchesOnly({"max_m"});
    int opened = 0;
    auto count = [&](ns::Menu&) { ++opened; };
    open({300, 200}, [&](ns::Menu&) {
        ++opened;
        EXPECT_TRUE(KDMacWinHandler::isOverviewMenuOpen());
        // If this call were let through, it would run the same callback again and raise the count
        // past one.
        handler().showOverviewMenu({300, 200}); // the shortcut again while it is open
    });
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(KDMacWinHandler::isOverviewMenuOpen());
    ns::RunLoop::main().runFor(0.04);
    open({300, 200}, count);
    EXPECT_EQ(opened, 1);
    // Now 40 + 20 = 60 milliseconds have passed since the menu closed. The refused attempt at 40
    // did not restart the wait of 50, or the flag would stay set until 90.
    ns::RunLoop::main().runFor(0.02);
    EXPECT_FALSE(KDMacWinHandler::isOverviewMenuOpen());
    open({300, 200}, count);
    EXPECT_EQ(opened, 2);
}

TEST_F(OverviewMenuTest, TheFlagClearsWhenTheMenuClosedInsideATrackingLoop) {
    // The timer runs in the event-tracking mode too, so a menu that closes
    // while another loop tracks still lets the next one open.
    switchesOnly({"max_m"});
    // The delegate calls are made by hand, with no real menu tracking. The loop then runs in the
    // event-tracking mode alone, so a timer tied to the default mode would never fire here.
    handler().menuWillOpen(*ns::Menu::make());
    ns::RunLoop::main().runMode(ns::RunLoopMode::EventTracking, [] { return false; }, 0);
    handler().menuDidClose(*ns::Menu::make());
    ns::RunLoop::main().runMode(ns::RunLoopMode::EventTracking, {}, 0.1);
    EXPECT_FALSE(KDMacWinHandler::isOverviewMenuOpen());
}

TEST_F(OverviewMenuTest, PositionalItemsActOnTheWindowAtThePoint) {
    struct Case {
        QLNWindowActionID tag;
        ns::Rect expected; // of the window at the point
    };
    // Half of 1440 is 720 and two thirds are 960, so the right two thirds start at 480. Without
    // resizing, the right corner is at 1440 - 500 = 940. All start at y 25, under the menu bar.
    const Case cases[] = {
        {wa::LeftHalf, {0, 25, 720, 875}},
        {wa::LeftTwoThirds, {0, 25, 960, 875}},
        {wa::RightTwoThirds, {480, 25, 960, 875}},
        {wa::TopLeftWithoutResizing, {0, 25, 500, 400}},
        {wa::TopRightWithoutResizing, {940, 25, 500, 400}},
    };
    switchesOnly({"left_m", "lefttwothird_m", "righttwothird_m", "leftwithout_m", "rightwithout_m"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // The window is put back each time: after the left half it ends at x 720 and no longer
        // lies under the point at 900.
        desk().setWindowFrame(back, {700, 300, 500, 400});
        desk().focusWindow(front);
        open({900, 500}, [&](ns::Menu& m) { choose(m, c.tag); });
        settle();
        expectFrame(frameOf(back), c.expected);
        EXPECT_EQ(frameOf(front), (ns::Rect{100, 100, 400, 300})) << "the focused window moved";
    }
}

TEST_F(OverviewMenuTest, EachWindowKeepsItsOwnRecordAndRestoreGivesItBackOnce) {
    switchesOnly({"right_m", "oldsize_m"});
    // The back window snapped from the menu while the front one is focused,
    // then the front one snapped from its shortcut (to a size of its own:
    // windows are told apart by size where titles cannot be read).
    open({900, 500}, [&](ns::Menu& m) { choose(m, wa::RightHalf); });
    settle();
    // This goes to the focused window, Front, and records its old frame beside the one kept for
    // Back.
    handler().moveWindow(wa::TopLeftQuarter);
    settle();
    ASSERT_EQ(frameOf(back), (ns::Rect{720, 25, 720, 875}));
    ASSERT_EQ(frameOf(front), (ns::Rect{0, 25, 720, 437.5}));
    // From here on the trace holds the restore alone, so exactly one size must have been sent.
    desk().clearTrace();

    // Back now spans x 720 to 1440, so this point still finds it.
    open({1000, 500}, [&](ns::Menu& m) { choose(m, wa::RestoreOldSize); });
    settle();
    expectFrame(frameOf(back), {700, 300, 500, 400});
    EXPECT_EQ(sizesSent(), (std::vector<ns::Size>{{500, 400}}));
    EXPECT_EQ(frameOf(front), (ns::Rect{0, 25, 720, 437.5}));

    handler().moveWindow(wa::RestoreOldSize);
    settle();
    expectFrame(frameOf(front), {100, 100, 400, 300});
}

} // namespace
} // namespace test
