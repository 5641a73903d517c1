#pragma once
// Images by name: the artwork the application bundle carries, the system's
// named images ("NSActionTemplate") and, from macOS 11 on, its symbols. The
// menus and the status bar keep which image an item has and how big it is
// drawn; Image::artworkNamed draws it.

#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

struct NamedImage {
    std::string name;
    Size size{16, 16};
    // Drawn in the colour of the text around it rather than its own.
    bool isTemplate = false;
    // A system symbol rather than an image of the bundle or the system.
    bool isSymbol = false;

    friend bool operator==(const NamedImage&, const NamedImage&) = default;
};

// The bundle's image or the system's of that name; none when neither has one.
std::optional<NamedImage> imageNamed(std::string_view name);
// Every image of the bundle and the system, then every symbol.
std::vector<NamedImage> everyNamedImage();
// A system symbol; none for a name the system does not know. The caller
// checks the system version: symbols exist from macOS 11 on.
std::optional<NamedImage> systemSymbolImage(std::string_view name);

} // namespace ns
