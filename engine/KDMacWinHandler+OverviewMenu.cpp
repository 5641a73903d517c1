// The overview menu: the window actions the menu switches allow, each with
// its global shortcut, opened at the pointer and acting on the window under
// the point it was opened for; and the actions of the status menu's window
// items.

#include "engine/KDMacWinHandler.h"

#include "engine/MenuShortcuts.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/NamedImage.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "engine/KDHandlerHost.h"

#include <any>
#include <array>
#include <string_view>

namespace wa = WindowAction;

namespace {

constexpr std::int64_t kSeparatorTag = -999;
constexpr const char* kMenuTitle = "Quillane Overview";

// Chooses the method that an item calls: overViewMove for the window at the menu's point,
// menubarMenuMove for the layouts, floatOnTop with the item as sender.
enum class ItemAction { OverView, MenubarMove, FloatOnTop };

// The key names the switch in the settings that shows or hides the item. The title is also the key
// for its translation. Entries of one group must stand together, because showOverviewMenu decides
// on a separator whenever the group number changes.
struct OverviewEntry {
    int group;
    std::string_view key;
    std::string_view title;
    QLNWindowActionID tag;
    std::string_view image;
    ItemAction action;
};

// The positional items (two-thirds and the moves without resizing) act on
// the window at the menu's point like every other window action here; only
// the layouts and floating act beyond one window.
constexpr std::array<OverviewEntry, 31> kEntries = {{
    {1, "max_m", "Maximize", wa::Maximize, "max", ItemAction::OverView},
    {1, "left_m", "Left half", wa::LeftHalf, "left", ItemAction::OverView},
    {1, "right_m", "Right half", wa::RightHalf, "right", ItemAction::OverView},
    {1, "top_m", "Top half", wa::TopHalf, "top", ItemAction::OverView},
    {1, "bottom_m", "Bottom half", wa::BottomHalf, "bottom", ItemAction::OverView},
    {1, "center_m", "Center", wa::Center, "center", ItemAction::OverView},
    {2, "topleft_m", "Top left quarter", wa::TopLeftQuarter, "topleft", ItemAction::OverView},
    {2, "topright_m", "Top right quarter", wa::TopRightQuarter, "topright", ItemAction::OverView},
    {2, "bottomleft_m", "Bottom left quarter", wa::BottomLeftQuarter, "bottomleft", ItemAction::OverView},
    {2, "bottomright_m", "Bottom right quarter", wa::BottomRightQuarter, "bottomright", ItemAction::OverView},
    {3, "centernext_m", "Center on next monitor", wa::CenterOnNextMonitor, "centernext", ItemAction::OverView},
    {3, "next_m", "Move to next monitor", wa::MoveToNextMonitor, "next", ItemAction::OverView},
    {3, "maxnext_m", "Maximize on next monitor", wa::MaximizeOnNextMonitor, "maxnext", ItemAction::OverView},
    {4, "leftthird_m", "Left third", wa::LeftThird, "leftthird", ItemAction::OverView},
    {4, "middlethird_m", "Middle third", wa::MiddleThird, "middlethird", ItemAction::OverView},
    {4, "rightthird_m", "Right third", wa::RightThird, "rightthird", ItemAction::OverView},
    {5, "lefttwothird_m", "Left Two Thirds", wa::LeftTwoThirds, "lefttwothird", ItemAction::OverView},
    {5, "righttwothird_m", "Right Two Thirds", wa::RightTwoThirds, "righttwothird", ItemAction::OverView},
    {6, "leftwithout_m", "Move to top left, without resizing", wa::TopLeftWithoutResizing, "leftwithoutresizing",
     ItemAction::OverView},
    {6, "rightwithout_m", "Move  to top  right, without resizing", wa::TopRightWithoutResizing,
     "rightwithoutresizing", ItemAction::OverView},
    {7, "2001_m", "Save current window layout as 1", wa::SaveLayout1, "1", ItemAction::MenubarMove},
    {7, "2002_m", "Restore saved window layout 1", wa::RestoreLayout1, "1-restore", ItemAction::MenubarMove},
    {7, "2003_m", "Save current window layout as 2", wa::SaveLayout2, "2", ItemAction::MenubarMove},
    {7, "2004_m", "Restore saved window layout 2", wa::RestoreLayout2, "2-restore", ItemAction::MenubarMove},
    {7, "2005_m", "Save current window layout as 3", wa::SaveLayout3, "3", ItemAction::MenubarMove},
    {7, "2006_m", "Restore saved window layout 3", wa::RestoreLayout3, "3-restore", ItemAction::MenubarMove},
    {7, "2007_m", "Save current window layout as 4", wa::SaveLayout4, "4", ItemAction::MenubarMove},
    {7, "2008_m", "Restore saved window layout 4", wa::RestoreLayout4, "4-restore", ItemAction::MenubarMove},
    {8, "oldsize_m", "Restore old size & position", wa::RestoreOldSize, "oldsize", ItemAction::OverView},
    {8, "cycle_lrm", "Cycle left half => maximize => right half", wa::Cycle, "cycle", ItemAction::OverView},
    {8, "float_on_top_m", "Toggle Float Window On Top", wa::FloatOnTop, "ontop", ItemAction::FloatOnTop},
}};

// Matches the keys from "2001_m" to "2008_m": six characters that begin with "200". A new key of
// this shape would be treated as a layout too.
bool isLayoutSwitch(std::string_view key) { return key.size() == 6 && key.starts_with("200"); }

// Whether the program's overview menu is open.
struct OverviewMenuState {
    bool open = false;
};

// Returns a reference, so the same function reads and sets the flag. The flag belongs to the
// process and not to a handler, and it can be cleared after the handler is gone.
bool& menuOpen() { return ns::processState("engine").piece<OverviewMenuState>().open; }

} // namespace

bool KDMacWinHandler::isOverviewMenuOpen() { return menuOpen(); }

std::uint64_t KDMacWinHandler::getModifierForID_fromDict(std::int64_t actionID, const ns::Dictionary& shortcuts) {
    return menu_shortcuts::modifierForID(actionID, shortcuts);
}

std::optional<std::string> KDMacWinHandler::getCharacterForID_fromDict(std::int64_t actionID,
                                                                      const ns::Dictionary& shortcuts) {
    return menu_shortcuts::characterForID(actionID, shortcuts);
}

// Builds the menu anew on each call, so changed switches and shortcuts show the next time it
// opens. globalPoint does not place the menu, which opens at the mouse; it travels in the items
// and later tells overViewMove which window is meant.
void KDMacWinHandler::showOverviewMenu(ns::Point globalPoint) {
    // Layout items do not count here: with only these switched on, no menu opens, though they
    // appear in a menu that opens for another item.
    bool anyAction = false;
    for (const auto& e : kEntries)
        if (!isLayoutSwitch(e.key) && settings.menuSwitch(e.key)) anyAction = true;
    // The flag stays set for a short while after closing, so a request in that time is ignored as
    // well.
    if (!anyAction || menuOpen()) return;

    const ns::Dictionary shortcuts = menu_shortcuts::currentStore();
    // overViewMove reads this back with any_cast, which demands exactly the type ns::Point.
    // Another type stored here would leave the items without effect.
    const std::any point = globalPoint;
    const auto& bundle = ns::Bundle::mainBundle();
    auto menu = ns::Menu::make(kMenuTitle);
    theMenu = menu;
    menu->setDelegate(this);

    // Adds nothing to an empty menu or after another separator, so callers may ask for one without
    // checking what came before.
    auto appendSeparator = [&] {
        const auto& items = menu->itemArray();
        if (items.empty() || items.back()->isSeparatorItem()) return;
        auto separator = ns::MenuItem::separatorItem();
        separator->setTag(kSeparatorTag);
        menu->addItem(separator);
    };
    auto groupHasSwitchOn = [&](int group) {
        for (const auto& e : kEntries)
            if (e.group == group && settings.menuSwitch(e.key)) return true;
        return false;
    };

    std::shared_ptr<ns::MenuItem> first;
    int group = 1;
    for (const auto& e : kEntries) {
        // Example: with group 2 all off and group 3 on, the separator is added at group 2, and the
        // request at group 3 finds it there and adds none. In group 8 a shown cycle item alone
        // gets no separator before it.
        if (e.group != group) {
            group = e.group;
            // After the halves a separator comes whatever follows; before the
            // last group only when its restore item is shown.
            const bool separate = group == 2                    ? true
                                  : group == 8                  ? settings.menuSwitch("oldsize_m")
                                                                : groupHasSwitchOn(group);
            if (separate) appendSeparator();
        }
        // Comes after the group change on purpose: a hidden first entry must still move the group
        // on, or the separator before the following entries would be decided too late.
        if (!settings.menuSwitch(e.key)) continue;
        ns::MenuItem::Action action;
        switch (e.action) {
        case ItemAction::OverView:
            action = {"overViewMove:", [this](ns::MenuItem& sender) { overViewMove(sender); }};
            break;
        case ItemAction::MenubarMove:
            action = {"menubarMenuMove:", [this](ns::MenuItem& sender) { menubarMenuMove(sender); }};
            break;
        case ItemAction::FloatOnTop:
            action = {"floatOnTop:", [this](ns::MenuItem& sender) { floatOnTop(&sender); }};
            break;
        }
        auto item = ns::MenuItem::make(bundle.localizedStringForKey(e.title), std::move(action), "");
        item->setTarget(this);
        item->setTag(e.tag);
        // A mask of 0 counts as no shortcut, and the item then shows no key even if a character is
        // stored.
        if (const std::uint64_t mask = getModifierForID_fromDict(e.tag, shortcuts)) {
            item->setKeyEquivalent(getCharacterForID_fromDict(e.tag, shortcuts).value_or(""));
            item->setKeyEquivalentModifierMask(mask);
        }
        item->setImage(ns::imageNamed(e.image));
        item->setEnabled(true);
        item->setRepresentedObject(point);
        menu->addItem(item);
        if (!first) first = item;
    }

    if (settings.QLNDuplicateMenubarMenu) {
        appendSeparator();
        auto preferences = ns::MenuItem::make(bundle.localizedStringForKey("Preferences"));
        // Without a host the item is still added, but has no submenu.
        if (KDHandlerHost* host = KDMacWinHandler::host()) preferences->setSubmenu(host->preferencesMenu());
        menu->addItem(preferences);
    }
    // With automatic enabling, AppKit would decide the state of the items by its own check and
    // override the setEnabled calls above.
    menu->setAutoenablesItems(false);
    // The first item is laid under the pointer. Without a view the location is in screen
    // coordinates, which is what mouseLocation gives.
    menu->popUpMenuPositioningItem_atLocation_inView(first, ns::Event::mouseLocation(), nullptr);
}

void KDMacWinHandler::overViewMove(ns::MenuItem& sender) {
    const auto* p = std::any_cast<ns::Point>(&sender.representedObject());
    // An item that carries no point does nothing; it does not fall back to another window.
    if (!p) return;
    const auto tag = static_cast<QLNWindowActionID>(sender.tag());
    // The window at the point gets its old frame once: running the action
    // afterwards as well would restore it a second time.
    if (tag == wa::RestoreOldSize) {
        resizeWindowToOldSizeIfNecessary_restoreOldPosition(getWindowAtPosition(*p), true);
        return;
    }
    moveWindowAtPosition_toPosition(*p, tag);
}

void KDMacWinHandler::menubarMenuMove(ns::MenuItem& sender) {
    const auto tag = static_cast<QLNWindowActionID>(sender.tag());
    // The layout ids name no frame of the focused window: they save or
    // restore the whole desktop, as their shortcuts do.
    if (tag >= wa::SaveLayout1 && tag <= wa::RestoreLayout4) {
        performWindowLayoutAction(tag);
        return;
    }
    moveWindow(tag);
}

void KDMacWinHandler::menuWillOpen(ns::Menu&) { menuOpen() = true; }

// The flag is not cleared at once but by a timer after kMenuReopenDelay, and until then
// showOverviewMenu refuses to open another menu.
void KDMacWinHandler::menuDidClose(ns::Menu&) {
    std::weak_ptr<KDMacWinHandler*> weak = lifetime_;
    // If the handler is gone when the timer fires, the flag is cleared directly. Otherwise it
    // would stay set and block the menu for the rest of the process.
    auto timer = ns::Timer::timer(kMenuReopenDelay, false, [weak](ns::Timer&) {
        if (auto self = weak.lock()) (*self)->closeMenu();
        else menuOpen() = false;
    });
    auto& loop = ns::RunLoop::main();
    // Added for both modes, because in the default mode alone the timer would wait as long as a
    // menu or a drag is being tracked. It does not repeat, so it still fires only once.
    loop.addTimer(timer, ns::RunLoopMode::Default);
    loop.addTimer(timer, ns::RunLoopMode::EventTracking);
}

void KDMacWinHandler::closeMenu() { menuOpen() = false; }
