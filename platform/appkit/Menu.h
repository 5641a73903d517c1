#pragma once
// A menu: a titled list of items, each an action, a submenu or a separator.
// Menus are values the program builds and pops up; while one is open it is
// tracked in a nested run loop in the event-tracking mode (MenuTracking.h).

#include "platform/appkit/MenuDelegate.h"
#include "platform/appkit/MenuItem.h"
#include "platform/foundation/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class Menu : public std::enable_shared_from_this<Menu> {
public:
    explicit Menu(std::string title = {}) : title_(std::move(title)) {}
    static std::shared_ptr<Menu> make(std::string title = {}) { return std::make_shared<Menu>(std::move(title)); }
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // Held weakly: the delegate outlives the menu or clears itself.
    MenuDelegate* delegate() const { return delegate_; }
    void setDelegate(MenuDelegate* delegate) { delegate_ = delegate; }

    // With automatic enabling on, the platform would ask each target whether
    // it answers the action; the program's menus switch it off and enable
    // their items themselves, which is the only way this layer enables them.
    bool autoenablesItems() const { return autoenablesItems_; }
    void setAutoenablesItems(bool on) { autoenablesItems_ = on; }

    // An item belongs to one menu at a time; adding it takes it from another.
    void addItem(std::shared_ptr<MenuItem> item);
    std::shared_ptr<MenuItem> addItemWithTitle_action_keyEquivalent(std::string title, MenuItem::Action action,
                                                                    std::string keyEquivalent);
    void insertItem_atIndex(std::shared_ptr<MenuItem> item, std::size_t index);
    void removeItemAtIndex(std::size_t index);
    void removeAllItems();

    const std::vector<std::shared_ptr<MenuItem>>& itemArray() const { return items_; }
    std::size_t numberOfItems() const { return items_.size(); }
    std::shared_ptr<MenuItem> itemAtIndex(std::size_t index) const;
    // The first item with that tag or title; null for none.
    std::shared_ptr<MenuItem> itemWithTag(std::int64_t tag) const;
    std::shared_ptr<MenuItem> itemWithTitle(std::string_view title) const;
    // -1 when the item is not in this menu.
    std::ptrdiff_t indexOfItem(const MenuItem& item) const;

    // The menu whose item has this one as its submenu; null for a top menu.
    Menu* supermenu() const { return supermenu_; }

    // Pops the menu up so that `item` (or, when null, the menu's top-left
    // corner) lies at the location, in screen coordinates, and tracks it
    // until it closes. The chosen item's action has run when this returns
    // true; false when the menu closed without a choice or could not open.
    bool popUpMenuPositioningItem_atLocation_inView(const std::shared_ptr<MenuItem>& item, Point screenLocation,
                                                    const void* view = nullptr);
    // Sends the action of the item at the index, as choosing it would.
    void performActionForItemAtIndex(std::size_t index);
    // The visible, enabled item whose key equivalent the keystroke is (a
    // submenu's items included): its action is sent and true answered.
    // Only command, shift, option and control are compared.
    bool performKeyEquivalent(std::string_view characters, EventModifierFlags modifierFlags);
    std::shared_ptr<MenuItem> itemForKeyEquivalent(std::string_view characters, EventModifierFlags modifierFlags) const;

    // The size the menu is shown at.
    Size size() const;

private:
    friend class MenuItem;

    std::string title_;
    MenuDelegate* delegate_ = nullptr;
    bool autoenablesItems_ = true;
    std::vector<std::shared_ptr<MenuItem>> items_;
    Menu* supermenu_ = nullptr;
};

} // namespace ns
