#pragma once
// Desktop files: JSON describing displays, the Dock, permissions and the
// running applications with their windows. Every error names the file and
// the JSON path of the bad value ("desk.json: displays[1].frame: expected
// [x, y, w, h]"); unknown keys are errors too, so a misspelt key is not
// silently ignored.

#include "app/DesktopDescription.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// Coordinates and lengths in points. Far beyond any arrangement of displays,
// and small enough that frame arithmetic (sums, halves, flips) stays finite
// and exact to the point. Script geometry keeps to the same range.
constexpr double kMaxDesktopCoordinate = 1'000'000;

struct DesktopFileResult {
    std::optional<DesktopDescription> desktop; // set only when all of it is valid
    std::string error;                         // "FILE: PATH: message"
};

DesktopFileResult parseDesktopFile(std::string_view json, const std::string& file);
DesktopFileResult loadDesktopFile(const std::string& path);
// One display object of a desktop file, as its own JSON text.
std::optional<sim::DisplaySpec> parseDisplaySpec(std::string_view json, std::string* error = nullptr);

// A path becomes a file URL, as "AXDocument" gives documents; other texts
// stay as they are.
std::string documentURLFromPath(const std::string& path);

} // namespace quillane
