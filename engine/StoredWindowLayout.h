#pragma once
// A window layout as the user defaults keep it: the compact JSON text of an
// array of descriptions whose values are all texts.

#include "engine/WindowLayoutRules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string windowLayoutJSONText(const std::vector<LayoutDescription>& layout);

struct ParsedWindowLayout {
    std::optional<std::vector<LayoutDescription>> layout;
    std::string error; // why there is none
};

// Text that is not JSON, or JSON of another shape than an array of
// dictionaries of texts, gives no layout. A description repeated (equal
// keys and values) is kept once, at its first place: a window is one window
// however often an older save wrote it.
ParsedWindowLayout windowLayoutFromJSONText(std::string_view text);

} // namespace engine
