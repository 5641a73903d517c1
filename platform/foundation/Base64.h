#pragma once
// Base64 (RFC 4648, standard alphabet, padded) for the data values of
// property lists and archives, which must travel inside XML text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

std::string base64Encode(const std::vector<std::uint8_t>& bytes);
// Whitespace is skipped (files may be wrapped by hand); any other stray
// character, or a length that is not a whole number of quads, gives nullopt.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

} // namespace ns
