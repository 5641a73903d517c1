#pragma once
// How alike two texts are, from 0 (nothing in common) to 1 (the same text):
// one less the edit distance over the longer length, counted in characters
// (UTF-8 code points), never bytes. Deterministic, so that a text always
// scores 1 against itself and a window never loses to a copy of itself.

#include <string_view>

namespace engine {

// Both empty: 1; one empty: 0. Malformed UTF-8 counts byte by byte.
double stringSimilarity(std::string_view a, std::string_view b);

// Characters in a UTF-8 text, a malformed byte counting as one.
std::size_t characterCount(std::string_view text);

} // namespace engine
