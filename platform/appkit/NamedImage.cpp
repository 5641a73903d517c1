/*
 * Answers lookups of images by name from three fixed tables: bundle artwork, system images and
 * symbols. One lookup covers the first two tables and another the symbols, so a symbol's name
 * finds nothing in imageNamed. The full list is built through the same lookups, which keeps the
 * size and flags of an image the same either way.
 */
#include "platform/appkit/NamedImage.h"

#include <algorithm>
#include <array>

namespace ns {

namespace {

// The application bundle's artwork: the status-bar icons, the Snap Area
// icons and one icon per window action.
constexpr std::array<std::string_view, 43> kBundleImages = {
    "QLNMenubarIcon", "QLNMenubarIconYellow", "addimage", "questionmark",
    "max", "left", "right", "top", "bottom", "center",
    "topleft", "topright", "bottomleft", "bottomright",
    "centernext", "next", "maxnext",
    "leftthird", "middlethird", "rightthird", "lefttwothird", "righttwothird",
    "leftwithoutresizing", "rightwithoutresizing",
    "1", "2", "3", "4", "1-restore", "2-restore", "3-restore", "4-restore",
    "oldsize", "cycle", "ontop", "AppIcon", "QLNDragPointIcon", "QLNSnapAreaIcon",
    "abc", "delete", "redyose", "yellowyose", "greenyose",
};

// The system's named images; those ending in "Template" are templates.
constexpr std::array<std::string_view, 10> kSystemImages = {
    "NSActionTemplate", "NSGoRightTemplate", "NSGoLeftTemplate", "NSAddTemplate",
    "NSRemoveTemplate", "NSStopProgressTemplate", "NSApplicationIcon", "NSCaution",
    "NSAdvanced", "NSColorPanel",
};

// The count in the type must match the entries, here and in the tables above: too small does not
// compile, too large pads the table with empty names that listed() would accept.
constexpr std::array<std::string_view, 12> kSymbols = {
    "slider.horizontal.below.square.filled.and.square",
    "rectangle.slash",
    "play.rectangle",
    "rectangle.3.group",
    "macwindow.on.rectangle",
    "star.leadinghalf.filled",
    "gearshape",
    "questionmark.circle",
    "gear.circle.fill",
    "paintpalette.fill",
    "character.cursor.ibeam",
    "trash.circle.fill",
};

// Templated on the length so that one search serves tables of different sizes. The match is exact,
// case included.
template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

std::optional<NamedImage> imageNamed(std::string_view name) {
    if (listed(kBundleImages, name)) return NamedImage{std::string(name), {16, 16}, false, false};
    // The suffix decides the flag: "NSAddTemplate" is a template, "NSCaution" is not.
    if (listed(kSystemImages, name)) return NamedImage{std::string(name), {16, 16}, name.ends_with("Template"), false};
    return std::nullopt;
}

std::vector<NamedImage> everyNamedImage() {
    std::vector<NamedImage> all;
    // Dereferencing unchecked holds because each name comes from a table its lookup searches.
    for (auto name : kBundleImages) all.push_back(*imageNamed(name));
    for (auto name : kSystemImages) all.push_back(*imageNamed(name));
    for (auto name : kSymbols) all.push_back(*systemSymbolImage(name));
    return all;
}

std::optional<NamedImage> systemSymbolImage(std::string_view name) {
    if (!listed(kSymbols, name)) return std::nullopt;
    return NamedImage{std::string(name), {16, 16}, true, true};
}

} // namespace ns
