#pragma once
// Searching text as the system's string search does without a literal
// option: letters compare without regard to case in every script, and
// composed and decomposed forms of one character are the same.

#include <string_view>

namespace ns {

// Whether `text` contains `part`, both UTF-8, ignoring case by Unicode case
// folding ("über" is found in "Über-Notizen.txt", "STRASSE" in "Straße").
// Bytes that are not UTF-8 compare as the replacement character. An empty
// part is contained in every text.
bool containsIgnoringCase(std::string_view text, std::string_view part);

} // namespace ns
