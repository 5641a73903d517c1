#pragma once
// Steps over UTF-8 text by character rather than by byte, and the one test
// of whether bytes read from outside are UTF-8 at all. Text of the program
// is kept as UTF-8 in std::string; a cursor, a count or a cut that lands
// inside a character would split it.

#include <cstddef>
#include <string_view>

namespace ns {

// A byte that continues a character rather than starting one.
constexpr bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte index just past the character that starts at `i`; the size of
// the text from the end on.
constexpr std::size_t nextCharacterIndex(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && isContinuationByte(s[i])) ++i;
    return i;
}

// The byte index of the start of the character before `i`; 0 from the start.
constexpr std::size_t previousCharacterIndex(std::string_view s, std::size_t i) {
    if (i == 0) return 0;
    if (i > s.size()) i = s.size();
    --i;
    while (i > 0 && isContinuationByte(s[i])) --i;
    return i;
}

// The number of characters (each started by a byte that is no continuation).
std::size_t characterCount(std::string_view s);

// Whether the bytes are well-formed UTF-8 by lead byte and length: a lead
// byte of C2 to F4 followed by as many continuation bytes as it announces.
bool isValidUTF8(std::string_view s);

} // namespace ns
