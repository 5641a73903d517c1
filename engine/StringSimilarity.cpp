/*
 * Scores two texts by the Levenshtein distance between their decoded UTF-8 code points. Both
 * public functions step through a string with nextCodePoint, which moves the index past at least
 * one byte per call, so their loops end on malformed input too.
 */
#include "engine/StringSimilarity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// The code point starting at byte i, and the bytes it takes. A byte that
// does not start a well-formed sequence stands for itself, so that bad input
// still compares sensibly.
std::uint32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = b;
    // C0 and C1 could only start overlong forms, so leading bytes begin at C2.
    if (b >= 0xC2 && b <= 0xDF) extra = 1, cp = b & 0x1Fu;
    else if (b >= 0xE0 && b <= 0xEF) extra = 2, cp = b & 0x0Fu;
    else if (b >= 0xF0 && b <= 0xF4) extra = 3, cp = b & 0x07u;
    // A sequence cut off by the end fails here: with i = 2, extra = 2 and size 4, 4 < 4 is false
    // and the byte stands alone.
    bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        ok = (c & 0xC0u) == 0x80u;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok) {
        ++i;
        return b;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

std::vector<std::uint32_t> codePoints(std::string_view s) {
    std::vector<std::uint32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(nextCodePoint(s, i));
    return out;
}

} // namespace

std::size_t characterCount(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n) nextCodePoint(text, i);
    return n;
}

double stringSimilarity(std::string_view a, std::string_view b) {
    if (a == b) return 1;
    const auto x = codePoints(a);
    const auto y = codePoints(b);
    if (x.empty() || y.empty()) return x.empty() && y.empty() ? 1 : 0;
    // Levenshtein distance with one row.
    std::vector<std::size_t> row(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        // The cell up and to the left, which row[j] overwrites, so it is carried by hand.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    const double longer = static_cast<double>(std::max(x.size(), y.size()));
    // "cat" and "cart" are 1 edit apart and the longer has 4 characters, giving 0.75. The empty
    // check above keeps the divisor at 1 or more.
    return 1.0 - static_cast<double>(row[y.size()]) / longer;
}

} // namespace engine
