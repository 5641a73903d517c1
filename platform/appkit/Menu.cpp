/*
 * Keeps a menu's items in order and finds the one a key press stands for. Items are shared, but
 * their links back to the menu, and a submenu's link to its supermenu, are raw pointers; insertion
 * sets them, and removal and destruction clear them. Key presses are looked up depth first through
 * submenus, and the item found performs its action.
 */
#include "platform/appkit/Menu.h"

#include "platform/appkit/MenuLayout.h"
#include "platform/appkit/MenuTracking.h"

#include <algorithm>
#include <cctype>

namespace ns {

namespace {

// Only these four modifiers count in a match; other flags set on the event are ignored.
constexpr EventModifierFlags kComparedModifiers =
    kEventModifierFlagCommand | kEventModifierFlagShift | kEventModifierFlagOption | kEventModifierFlagControl;

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// Items and submenus may be held elsewhere and outlive the menu, so their pointers back to it are
// cleared.
Menu::~Menu() {
    for (const auto& item : items_) {
        item->menu_ = nullptr;
        if (item->submenu_) item->submenu_->supermenu_ = nullptr;
    }
}

void Menu::addItem(std::shared_ptr<MenuItem> item) { insertItem_atIndex(std::move(item), items_.size()); }

std::shared_ptr<MenuItem> Menu::addItemWithTitle_action_keyEquivalent(std::string title, MenuItem::Action action,
                                                                      std::string keyEquivalent) {
    auto item = MenuItem::make(std::move(title), std::move(action), std::move(keyEquivalent));
    addItem(item);
    return item;
}

void Menu::insertItem_atIndex(std::shared_ptr<MenuItem> item, std::size_t index) {
    if (!item) return;
    // An item belongs to one menu at a time, so it leaves its old one first, which may be this
    // one.
    if (item->menu_) {
        Menu* old = item->menu_;
        const auto at = old->indexOfItem(*item);
        if (at >= 0) old->removeItemAtIndex(static_cast<std::size_t>(at));
    }
    item->menu_ = this;
    if (item->submenu_) item->submenu_->supermenu_ = this;
    // The index is clamped after that removal. Adding A again to A, B, C asks for index 3, but
    // only two items are left, so it goes in at 2 and gives B, C, A.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), std::move(item));
}

void Menu::removeItemAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    // This copy keeps the item alive past the erase, for the two links cleared below.
    auto item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    item->menu_ = nullptr;
    if (item->submenu_) item->submenu_->supermenu_ = nullptr;
}

// Goes through removeItemAtIndex so that links are cleared, and from the end so that nothing has
// to shift.
void Menu::removeAllItems() {
    while (!items_.empty()) removeItemAtIndex(items_.size() - 1);
}

std::shared_ptr<MenuItem> Menu::itemAtIndex(std::size_t index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

std::shared_ptr<MenuItem> Menu::itemWithTag(std::int64_t tag) const {
    for (const auto& item : items_)
        if (item->tag() == tag) return item;
    return nullptr;
}

std::shared_ptr<MenuItem> Menu::itemWithTitle(std::string_view title) const {
    for (const auto& item : items_)
        if (item->title() == title) return item;
    return nullptr;
}

std::ptrdiff_t Menu::indexOfItem(const MenuItem& item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == &item) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

bool Menu::popUpMenuPositioningItem_atLocation_inView(const std::shared_ptr<MenuItem>& item, Point screenLocation,
                                                      const void*) {
    // shared_from_this needs the menu to be owned by a shared pointer already.
    return MenuTracking::popUp(shared_from_this(), item, screenLocation);
}

void Menu::performActionForItemAtIndex(std::size_t index) {
    if (auto item = itemAtIndex(index)) item->performAction();
}

std::shared_ptr<MenuItem> Menu::itemForKeyEquivalent(std::string_view characters,
                                                     EventModifierFlags modifierFlags) const {
    const std::string key = lowered(characters);
    for (const auto& item : items_) {
        // Hiding an item that has a submenu takes the whole submenu out of the search.
        if (item->isHidden() || item->isSeparatorItem()) continue;
        if (item->submenu()) {
            // The first match in item order wins. Whether the parent item is enabled is not asked,
            // only the leaf items are checked for that.
            if (auto found = item->submenu()->itemForKeyEquivalent(characters, modifierFlags)) return found;
            continue;
        }
        if (!item->isEnabled() || item->keyEquivalent().empty() || key.empty()) continue;
        // Case is ignored on both sides and Shift counts only through the mask: "S" with Command
        // matches a typed "s" with Command, but not with Command and Shift.
        if (lowered(item->keyEquivalent()) != key) continue;
        if ((item->keyEquivalentModifierMask() & kComparedModifiers) != (modifierFlags & kComparedModifiers)) continue;
        return item;
    }
    return nullptr;
}

bool Menu::performKeyEquivalent(std::string_view characters, EventModifierFlags modifierFlags) {
    auto item = itemForKeyEquivalent(characters, modifierFlags);
    // False means either that no item matched or that the item's own performAction returned false.
    return item && item->performAction();
}

Size Menu::size() const { return MenuLayout::of(*this).size; }

} // namespace ns
