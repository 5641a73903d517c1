#pragma once
// Where a menu's rows stand when it is shown: the visible items top to
// bottom, each row's rectangle relative to the menu's top-left corner
// (y downwards), and the text its key equivalent is shown with.

#include "platform/appkit/Menu.h"

#include <memory>
#include <string>
#include <vector>

namespace ns {

struct MenuLayoutRow {
    std::shared_ptr<MenuItem> item;
    Rect frame; // relative to the menu's top-left, y downwards
};

struct MenuLayout {
    static constexpr double kVerticalPadding = 5;
    static constexpr double kRowHeight = 22;
    static constexpr double kSeparatorHeight = 11;
    static constexpr double kMinimumWidth = 160;
    static constexpr double kFontSize = 14;

    Size size;
    std::vector<MenuLayoutRow> rows; // visible items only

    static MenuLayout of(const Menu& menu);
    // The row of the item; null when the item is not shown.
    const MenuLayoutRow* rowOf(const MenuItem& item) const;

    // "⌃⌥←", "⌘Q": the modifiers' symbols in the platform's order, then
    // the key; empty for an item without a key equivalent.
    static std::string keyEquivalentGlyphs(const MenuItem& item);
    // "⌃⌥⇧⌘" for the modifiers held, as menus and shortcut fields show them.
    static std::string modifierGlyphs(EventModifierFlags flags);
};

} // namespace ns
