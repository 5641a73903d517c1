#include "engine/KDSettings.h"
#include "platform/appkit/MenuTracking.h"
#include "platform/appkit/StatusBar.h"
#include "tests/shell/StartUpFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace test {
namespace {

// The masks expected on menu items. The shortcut store uses the Carbon bits below instead, and the
// delegate translates: a stored 0x1800 (0x1000 for control plus 0x800 for option) becomes kCtrl |
// kOpt.
constexpr std::uint64_t kCtrl = ns::kEventModifierFlagControl;
constexpr std::uint64_t kOpt = ns::kEventModifierFlagOption;
constexpr std::uint64_t kCmd = ns::kEventModifierFlagCommand;
constexpr std::uint64_t kFn = ns::kEventModifierFlagFunction;
// Carbon modifier encoding, as the shortcut store keeps it.
constexpr std::int64_t kCarbonCmd = 0x100, kCarbonOpt = 0x800, kCarbonCtrl = 0x1000, kCarbonFn = 0x20000;

// The shown items: titles, "---" for separators; hidden items left out.
std::vector<std::string> titles(const ns::Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.itemArray()) {
        // The enable and disable items are both in the menu with one of them hidden, so a list of
        // titles shows just the one that applies.
        if (item->isHidden()) continue;
        out.push_back(item->isSeparatorItem() ? "---" : item->title());
    }
    return out;
}

// One shortcut in the form the store holds it. The store files such entries under the action's
// number written as text, for example "2".
ns::Value entry(std::int64_t keyCode, std::int64_t modifiers) {
    return ns::Value(ns::Dictionary{{"keyCode", ns::Value(keyCode)}, {"modifiers", ns::Value(modifiers)}});
}

class StatusMenuTest : public StartUpFixture {
protected:
    QuillaneAppDelegate& launched() { return launch(); }
    ns::StatusBar& bar() { return ns::StatusBar::systemStatusBar(); }
    // As registered values, in one change of the defaults.
    void switchesOnly(std::set<std::string> on) {
        ns::Dictionary values;
        for (const auto key : KDSettings::kMenuSwitchKeys) values[std::string(key)] = ns::Value(on.count(std::string(key)) > 0);
        defaults().registerDefaults(values);
    }
    void storeShortcuts(ns::Dictionary store) { defaults().setObject_forKey(ns::Value(std::move(store)), "registeredHotkeys"); }
    // Clicks the status item; the handler works the open menu.
    void clickStatusItem(QuillaneAppDelegate& d, sim::User::MenuHandler handler) {
        desk().user().setMenuHandler(std::move(handler));
        const ns::Rect f = *d.statusItem->frame();
        desk().moveMouse({f.midX(), f.midY()});
        desk().mouseDown();
        desk().mouseUp();
        runFor(0);
    }
};

TEST_F(StatusMenuTest, TheIconFollowsShowMenubarIconAndNeverLeavesASecondItem) {
    // Stored before the launch, so the first check is of the launch itself and not of a later
    // removal.
    defaults().setBool_forKey(false, "showMenubarIcon");
    auto& d = launched();
    EXPECT_FALSE(d.statusItem);
    EXPECT_EQ(desk().menuServer().statusItemCount(), 0u);

    defaults().setBool_forKey(true, "showMenubarIcon");
    d.insertOrRemoveMenubarIcon();
    // The second call finds the icon already there and must leave it alone. The count is taken
    // both in the status bar object and in the simulated menu server, as a leftover could sit in
    // either.
    d.insertOrRemoveMenubarIcon();
    ASSERT_TRUE(d.statusItem);
    EXPECT_EQ(bar().items().size(), 1u);
    EXPECT_EQ(desk().menuServer().statusItemCount(), 1u);
    EXPECT_TRUE(d.statusItem->frame());

    defaults().setBool_forKey(false, "showMenubarIcon");
    d.insertOrRemoveMenubarIcon();
    EXPECT_FALSE(d.statusItem);
    EXPECT_EQ(desk().menuServer().statusItemCount(), 0u);
}

TEST_F(StatusMenuTest, AFreshInstallShowsTheAttentionIconUntilTheFirstClick) {
    auto& d = launched();
    ASSERT_TRUE(d.statusItem);
    const auto& item = *d.statusItem;
    EXPECT_EQ(item.length(), ns::kSquareStatusItemLength);
    EXPECT_EQ(item.autosaveName(), "Quillane");
    EXPECT_EQ(item.toolTip(), "Quillane");
    EXPECT_EQ(item.sendActionOnMask(), 10u);
    EXPECT_EQ(item.target(), &d);
    EXPECT_EQ(item.action().selector, "menuClick:");
    EXPECT_EQ(item.image(), (ns::NamedImage{"QLNMenubarIconYellow", {16, 16}, false, false}));

    // Highlight and image are copied inside the handler, since the highlight is gone again once
    // the menu has closed.
    bool highlightedWhileOpen = false;
    std::optional<ns::NamedImage> imageWhileOpen;
    std::string openTitle;
    clickStatusItem(d, [&](ns::Menu& menu) {
        openTitle = menu.title();
        highlightedWhileOpen = d.statusItem->isHighlighted();
        imageWhileOpen = d.statusItem->image();
    });
    EXPECT_EQ(openTitle, "MenubarMenu");
    EXPECT_TRUE(highlightedWhileOpen);
    // Still empty if the menu never opened; the test then stops here instead of reading through an
    // empty optional.
    ASSERT_TRUE(imageWhileOpen);
    EXPECT_EQ(imageWhileOpen->name, "QLNMenubarIcon");
    EXPECT_TRUE(imageWhileOpen->isTemplate);
    EXPECT_FALSE(d.statusItem->isHighlighted());
    EXPECT_TRUE(defaults().boolForKey("QLNDidClickHighlightedMenuItem"));

    // Works out the icon afresh. The flag stored by the click now selects the plain image, so the
    // yellow one does not come back.
    d.insertOrRemoveMenubarIcon();
    EXPECT_EQ(d.statusItem->image()->name, "QLNMenubarIcon");
    EXPECT_TRUE(d.statusItem->image()->isTemplate);
}

TEST_F(StatusMenuTest, TheStatusMenuListsItsItemsWithTheirActionsAndImages) {
    auto& d = launched();
    auto menu = d.createMenu();
    EXPECT_EQ(menu->title(), "MenubarMenu");
    EXPECT_FALSE(menu->autoenablesItems());
    EXPECT_THAT(titles(*menu),
                ElementsAre(" Preferences", "---", "Specific Settings For Current Application",
                            "Disable Quillane For Current Application", "---", "Snap Areas (Advanced Feature)", "---",
                            "Change Window Position / Size", "---", "Rate Quillane", "---", "Quit Quillane"));
    struct Expected {
        const char* title;
        const char* selector;
        const void* target;
        const char* image; // "" none
    };
    // Holds one item more than the titles above: the enable item is hidden while snapping is on,
    // yet itemWithTitle finds it. The two items that open a submenu have no selector and no target
    // of their own, and the two toggles go to the preferences controller instead of the delegate.
    const Expected expected[] = {
        {" Preferences", "openPreferences", &d, "NSActionTemplate"},
        {"Specific Settings For Current Application", "openAppSettings", &d,
         "slider.horizontal.below.square.filled.and.square"},
        {"Disable Quillane For Current Application", "toggleWindowSnappingForCurrentApplication",
         d.prefController.get(), "rectangle.slash"},
        {" Enable Quillane For Current Application", "toggleWindowSnappingForCurrentApplication",
         d.prefController.get(), "NSGoRightTemplate"},
        {"Snap Areas (Advanced Feature)", "", nullptr, "rectangle.3.group"},
        {"Change Window Position / Size", "", nullptr, "macwindow.on.rectangle"},
        {"Rate Quillane", "rateQLN", &d, "star.leadinghalf.filled"},
        {"Quit Quillane", "actionQuit:", &d, ""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.title);
        const auto item = menu->itemWithTitle(e.title);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->action().selector, e.selector);
        EXPECT_EQ(item->target(), e.target);
        // An item without an image is read as an empty name, so the quit item can stand in the
        // same table as the others.
        EXPECT_EQ(item->image() ? item->image()->name : "", e.image);
        EXPECT_TRUE(item->isEnabled());
    }
    EXPECT_EQ(menu->itemWithTitle("Rate Quillane")->toolTip(), "Rate Quillane");
    EXPECT_EQ(menu->itemWithTitle("Quit Quillane")->toolTip(), "Click to Quit this App");
    const auto snapAreas = menu->itemWithTitle("Snap Areas (Advanced Feature)")->submenu();
    ASSERT_TRUE(snapAreas);
    EXPECT_EQ(snapAreas->title(), "Snap Areas");
    EXPECT_THAT(titles(*snapAreas), ElementsAre("Create New Snap Area (Use Active Window As Template)",
                                                "Edit Snap Areas", "Show Snap Area Instructions"));
    for (const auto& item : snapAreas->itemArray()) {
        ASSERT_TRUE(item->image());
        EXPECT_EQ(item->image()->size, (ns::Size{15, 15}));
        EXPECT_TRUE(item->image()->isTemplate);
    }
}

TEST_F(StatusMenuTest, BeforeMacOS13TheItemsHaveNoSymbolsAndSnapAreasOffLeaveTheirItemsOut) {
    // The launch reads the system version and the snap area switch, so both are set before it.
    desk().setOSVersion("12.6");
    defaults().setBool_forKey(true, "QLNDisableSnapAreas");
    auto& d = launched();
    auto menu = d.createMenu();
    EXPECT_FALSE(menu->itemWithTitle("Specific Settings For Current Application")->image());
    EXPECT_FALSE(menu->itemWithTitle("Rate Quillane")->image());
    // This image stays on 12.6, whereas the symbol images of the two items above are left out.
    EXPECT_EQ(menu->itemWithTitle(" Enable Quillane For Current Application")->image()->name, "NSGoRightTemplate");
    EXPECT_FALSE(menu->itemWithTitle("Snap Areas (Advanced Feature)"));
}

TEST_F(StatusMenuTest, TheEnableAndDisableItemsFollowTheFrontmostApplication) {
    auto& d = launched();
    const auto terminal = addApp("Terminal", "com.example.terminal");
    addWindow(terminal, "shell", {200, 200, 500, 300});
    ASSERT_TRUE(d.switchObserver);
    // The editor was in front at launch, so the observer's current record is the editor's even
    // though the terminal has been added since.
    d.switchObserver->currentQLNApplication->windowSnappingDisabled = true; // the editor's record

    auto menu = d.createMenu();
    const auto disable = menu->itemWithTitle("Disable Quillane For Current Application");
    const auto enable = menu->itemWithTitle(" Enable Quillane For Current Application");
    EXPECT_TRUE(disable->isHidden());
    EXPECT_FALSE(enable->isHidden());
    ASSERT_TRUE(disable->hiddenBinding());
    // Both items are bound to the same flag, the enable item through a negation. With the flag
    // true the disable item hides and the enable item shows; with it false they swap, so exactly
    // one is visible.
    EXPECT_EQ(disable->hiddenBinding()->keyPath, "self.currentQLNApplication.windowSnappingDisabled");
    EXPECT_EQ(enable->hiddenBinding()->valueTransformerName, "NSNegateBoolean");

    desk().activate(terminal);
    // Called by hand so that the observer takes up the terminal's record at once. The menu is then
    // built again to read the new state.
    d.switchObserver->changedApp(nullptr);
    menu = d.createMenu();
    EXPECT_FALSE(menu->itemWithTitle("Disable Quillane For Current Application")->isHidden());
    EXPECT_TRUE(menu->itemWithTitle(" Enable Quillane For Current Application")->isHidden());

    // Choosing the item switches snapping off for the terminal and dims the icon.
    clickStatusItem(d, [](ns::Menu& m) {
        ns::MenuTracking::choose(m.itemWithTitle("Disable Quillane For Current Application"));
    });
    // This is the terminal's record, whose flag was still false when the menu above was built.
    EXPECT_TRUE(d.switchObserver->currentQLNApplication->windowSnappingDisabled);
    EXPECT_TRUE(d.statusItem->appearsDisabled());
}

TEST_F(StatusMenuTest, AfterRatingOnceTheMenuOffersNoRatingItem) {
    auto& d = launched();
    clickStatusItem(d, [](ns::Menu& m) { ns::MenuTracking::choose(m.itemWithTitle("Rate Quillane")); });
    EXPECT_TRUE(defaults().boolForKey("QLNDidClickRateButton1"));
    EXPECT_THAT(desk().openedURLs(), ElementsAre(QuillaneAppDelegate::kAppStoreURL));
    const auto t = titles(*d.createMenu());
    EXPECT_EQ(std::count(t.begin(), t.end(), "Rate Quillane"), 0);
    // The last entry is the quit item, so these two are what stands before it. The rating item has
    // taken its separator along; otherwise two separators would follow each other.
    EXPECT_EQ(t.end()[-2], "---");
    EXPECT_EQ(t.end()[-3], "Change Window Position / Size");
}

TEST_F(StatusMenuTest, TheWindowSubmenuFollowsItsSwitchesWithSeparatorsBetweenGroups) {
    struct Case {
        const char* name;
        std::set<std::string> on;
        std::vector<std::string> expected; // empty: no submenu
    };
    // Two-thirds, layout and float items do not bring up the submenu by themselves, but are listed
    // once another item does: lefttwothird_m alone gives nothing, and with left_m it gives "Left
    // Two Thirds". A group that has items may end in a separator even when nothing follows, as
    // with max_m alone, while empty groups add none: left_m, lefttwothird_m and oldsize_m give
    // three titles with one separator between neighbours.
    const std::vector<Case> cases = {
        {"nothing on", {}, {}},
        {"only the two-thirds, layouts and float", {"lefttwothird_m", "2001_m", "float_on_top_m"}, {}},
        {"one item ends with its group's separator", {"max_m"}, {"Maximize", "---"}},
        {"a layout gets a separator before it",
         {"max_m", "2001_m"},
         {"Maximize", "---", "Save current window layout as 1", "---"}},
        {"groups without items add no separators",
         {"left_m", "lefttwothird_m", "oldsize_m"},
         {"Left half", "---", "Left Two Thirds", "---", "Restore old size & position"}},
        {"never a separator first",
         {"cycle_lrm", "2008_m"},
         {"Restore saved window layout 4", "---", "Cycle left half => maximize => right half"}},
        {"the moves without resizing",
         {"rightwithout_m", "centernext_m"},
         {"Center on next monitor", "---", "Move to top right, without resizing", "---"}},
    };
    // One launch serves all cases, as both menus are built anew from the switches in each round.
    auto& d = launched();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        switchesOnly(c.on);
        const auto submenu = d.createWindowSnappingSubmenu();
        const auto status = titles(*d.createMenu());
        // The parent item and the submenu have to agree: the item is listed exactly when there is
        // a submenu to open.
        const bool listed = std::count(status.begin(), status.end(), "Change Window Position / Size") > 0;
        if (c.expected.empty()) {
            EXPECT_FALSE(submenu);
            EXPECT_FALSE(listed);
            // The whole menu is compared, which also shows that the separator belonging to the
            // window item goes away with it.
            EXPECT_THAT(status, ElementsAre(" Preferences", "---", "Specific Settings For Current Application",
                                            "Disable Quillane For Current Application", "---",
                                            "Snap Areas (Advanced Feature)", "---", "Rate Quillane", "---",
                                            "Quit Quillane"));
            continue;
        }
        ASSERT_TRUE(submenu);
        EXPECT_TRUE(listed);
        EXPECT_EQ(submenu->title(), "Quillane Overview");
        EXPECT_EQ(submenu->delegate(), &d);
        EXPECT_FALSE(submenu->autoenablesItems());
        EXPECT_THAT(titles(*submenu), ElementsAreArray(c.expected));
        for (const auto& item : submenu->itemArray()) {
            if (item->isSeparatorItem()) {
                EXPECT_EQ(item->tag(), QuillaneAppDelegate::QLNMenuSeparatorTag);
                continue;
            }
            EXPECT_EQ(item->action().selector, "menubarMenuMove:");
            // Window moves go straight to the window handler, while the delegate serves as the
            // submenu's own delegate.
            EXPECT_EQ(item->target(), &KDMacWinHandler::sharedInstance());
            EXPECT_FALSE(item->representedObject().has_value());
        }
    }
}

TEST_F(StatusMenuTest, TheFloatItemNeedsMacOS12Point3) {
    // The two versions lie on either side of the limit. Each gets a launch of its own, because the
    // version is read at launch.
    for (const auto& [os, shown] : {std::pair{"12.2", false}, std::pair{"12.3", true}}) {
        SCOPED_TRACE(os);
        desk().setOSVersion(os);
        auto& d = launched();
        // Set after the launch, which registers defaults of its own. max_m is needed as well: the
        // float switch alone gives no submenu, and the lookup below would go through a null
        // pointer.
        switchesOnly({"max_m", "float_on_top_m"});
        const auto submenu = d.createWindowSnappingSubmenu();
        const auto item = submenu->itemWithTag(WindowAction::FloatOnTop);
        ASSERT_EQ(static_cast<bool>(item), shown);
        // On 12.2 the missing item is the expected result and there is nothing more to check.
        if (!item) continue;
        EXPECT_EQ(item->title(), "Toggle Float Window On Top");
        EXPECT_EQ(item->action().selector, "floatOnTop:");
    }
}

TEST_F(StatusMenuTest, StoredShortcutsBecomeKeyEquivalents) {
    struct Case {
        const char* name;
        ns::Value stored;
        std::uint64_t mask;
        std::optional<std::string> character;
    };
    // The function flag depends on the key. For the left arrow, 0x21800 (control, option and
    // function) comes out as control and option only; for key 0, 0x20100 comes out as command and
    // function. A missing modifiers entry counts as 0. Key 300 types nothing, so it has no
    // character, but its modifiers are translated all the same.
    const Case cases[] = {
        {"left arrow with control and option", entry(123, kCarbonCtrl | kCarbonOpt), kCtrl | kOpt, "\x1c"},
        {"an arrow key drops the function flag", entry(123, kCarbonCtrl | kCarbonOpt | kCarbonFn), kCtrl | kOpt, "\x1c"},
        {"other keys keep it", entry(0, kCarbonCmd | kCarbonFn), kCmd | kFn, "a"},
        {"no modifiers", entry(0, 0), 0, "a"},
        {"no modifiers entry", ns::Value(ns::Dictionary{{"keyCode", ns::Value(std::int64_t{0})}}), 0, "a"},
        {"a key the layout does not type", entry(300, kCarbonCmd), kCmd, std::nullopt},
    };
    auto& d = launched();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ns::Dictionary store{{"2", c.stored}};
        EXPECT_EQ(d.getModifierForID_fromDict(2, store), c.mask);
        EXPECT_EQ(d.getCharacterForID_fromDict(2, store), c.character);
        // The store has an entry for 2 only, so 4 stands for an action without a shortcut: mask 0
        // and no character.
        EXPECT_EQ(d.getModifierForID_fromDict(4, store), 0u);
        EXPECT_EQ(d.getCharacterForID_fromDict(4, store), std::nullopt);
    }

    storeShortcuts({{"2", entry(123, kCarbonCtrl | kCarbonOpt | kCarbonFn)},
                    {"4", entry(124, 0)},
                    {"100", entry(49, kCarbonCtrl | kCarbonOpt)}});
    const auto menu = d.createMenu();
    const auto overview = menu->itemWithTitle("Change Window Position / Size");
    // The overview shortcut sits on the item that opens the submenu. It comes from entry 100,
    // whose key 49 is the space bar.
    EXPECT_EQ(overview->keyEquivalent(), " ");
    EXPECT_EQ(overview->keyEquivalentModifierMask(), kCtrl | kOpt);
    const auto left = overview->submenu()->itemWithTag(WindowAction::LeftHalf);
    // Entry 2 arrives here with its function flag dropped, the same result as in the table above.
    EXPECT_EQ(left->keyEquivalent(), "\x1c");
    EXPECT_EQ(left->keyEquivalentModifierMask(), kCtrl | kOpt);
    const auto right = overview->submenu()->itemWithTag(WindowAction::RightHalf);
    EXPECT_EQ(right->keyEquivalent(), "");
}

TEST_F(StatusMenuTest, AWindowItemRunsItsActionOnTheFocusedWindow) {
    auto& d = launched();
    runFor(1); // the launch brings the program to the front
    // The action goes to the focused window, so Notes has to take the focus back from the
    // program's own windows before the click.
    desk().focusWindow("Notes");
    clickStatusItem(d, [](ns::Menu& m) {
        const auto sub = m.itemWithTitle("Change Window Position / Size")->submenu();
        // The parent item is highlighted first, the way a user reaches an item inside a submenu.
        ns::MenuTracking::highlight(m.itemWithTitle("Change Window Position / Size"));
        ns::MenuTracking::choose(sub->itemWithTag(WindowAction::LeftHalf));
    });
    // The display is 1440 by 900. Half the width is 720, and with 25 points kept free at the top
    // the height is 900 - 25 = 875. The window started at 100, 100 with a size of 600 by 400, so
    // position and size have both changed.
    EXPECT_EQ(desk().window(*desk().findWindow("Notes"))->frame, (ns::Rect{0, 25, 720, 875}));
}

} // namespace
} // namespace test
