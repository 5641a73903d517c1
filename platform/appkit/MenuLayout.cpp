/*
 * Turns a menu's items into row rectangles and the text of their key equivalents. Building a
 * layout takes two passes: the first finds the widest title and key text, the second stacks the
 * rows at one common width. The same glyph text is measured here and put into the menu's picture,
 * so the key column has the room it needs.
 */
#include "platform/appkit/MenuLayout.h"

#include "platform/appkit/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ns {

namespace {

constexpr double kLeftInset = 24;      // room for the state mark
constexpr double kImageWidth = 20;     // an image and the gap after it
constexpr double kKeyGap = 28;         // between the title and the key equivalent
constexpr double kRightInset = 18;
constexpr double kSubmenuArrow = 18;

std::string keyGlyph(const std::string& key) {
    if (key == "\x1c") return "\u2190";
    if (key == "\x1d") return "\u2192";
    if (key == "\x1e") return "\u2191";
    if (key == "\x1f") return "\u2193";
    if (key == "\r") return "↩";
    if (key == "\t") return "⇥";
    if (key == "\x1b") return "⎋";
    if (key == " ") return "Space";
    if (key == "\x7f" || key == "\x08") return "⌫";
    std::string out = key;
    // Only a single-byte key is upper-cased, "q" to "Q"; longer strings pass unchanged. The
    // unsigned char cast matters because toupper is undefined for negative values.
    if (out.size() == 1) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

} // namespace

std::string MenuLayout::modifierGlyphs(EventModifierFlags m) {
    std::string out;
    if (m & kEventModifierFlagFunction) out += "fn";
    if (m & kEventModifierFlagControl) out += "⌃";
    if (m & kEventModifierFlagOption) out += "⌥";
    if (m & kEventModifierFlagShift) out += "⇧";
    if (m & kEventModifierFlagCommand) out += "⌘";
    return out;
}

std::string MenuLayout::keyEquivalentGlyphs(const MenuItem& item) {
    if (item.keyEquivalent().empty()) return {};
    return modifierGlyphs(item.keyEquivalentModifierMask()) + keyGlyph(item.keyEquivalent());
}

MenuLayout MenuLayout::of(const Menu& menu) {
    MenuLayout layout;
    const Font font = Font::systemFont(kFontSize);
    bool anyImage = false;
    double titleWidth = 0, keyWidth = 0;
    bool anySubmenu = false;
    for (const auto& item : menu.itemArray()) {
        // Separators add nothing to the width, yet the second pass still gives them a row.
        if (item->isHidden() || item->isSeparatorItem()) continue;
        anyImage = anyImage || item->image().has_value();
        anySubmenu = anySubmenu || item->hasSubmenu();
        titleWidth = std::max(titleWidth, font.measure(item->title()).width);
        keyWidth = std::max(keyWidth, font.measure(keyEquivalentGlyphs(*item)).width);
    }
    // A 100-wide title with a 30-wide key needs 24 + 100 + 28 + 30 + 18 = 200. Without the key it
    // needs 142, which the minimum raises to 160.
    double width = kLeftInset + (anyImage ? kImageWidth : 0) + titleWidth + (keyWidth > 0 ? kKeyGap + keyWidth : 0) +
                   (anySubmenu ? kSubmenuArrow : 0) + kRightInset;
    width = std::max(kMinimumWidth, std::ceil(width));
    double y = kVerticalPadding;
    for (const auto& item : menu.itemArray()) {
        if (item->isHidden()) continue;
        const double h = item->isSeparatorItem() ? kSeparatorHeight : kRowHeight;
        layout.rows.push_back({item, Rect{0, y, width, h}});
        y += h;
    }
    layout.size = {width, y + kVerticalPadding};
    return layout;
}

const MenuLayoutRow* MenuLayout::rowOf(const MenuItem& item) const {
    // Matches by address, so an equal copy of an item is not found.
    for (const auto& row : rows)
        if (row.item.get() == &item) return &row;
    return nullptr;
}

} // namespace ns
