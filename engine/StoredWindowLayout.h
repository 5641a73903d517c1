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
// dictionaries of texts, gives no layout. Every entry is kept, in order: the
// save describes each window once, so two equal entries are two windows
// that looked alike.
ParsedWindowLayout windowLayoutFromJSONText(std::string_view text);

} // namespace engine
