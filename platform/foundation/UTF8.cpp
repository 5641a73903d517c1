/*
 * Counts characters and checks well-formedness in single passes over the bytes, both relying on
 * the header's continuation-byte test.
 */
#include "platform/foundation/UTF8.h"

#include <algorithm>

namespace ns {

std::size_t characterCount(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuationByte(c); }));
}

bool isValidUTF8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Continuation bytes still expected; C0, C1 (overlong forms only) and F5 upwards (past
        // U+10FFFF) are refused as leads.
        std::size_t n = 0;
        if (c < 0x80)
            n = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 3;
        else
            return false;
        // Bounds come first: E2 82 alone fails at k = 2 without reading past the end.
        for (std::size_t k = 1; k <= n; ++k)
            if (i + k >= s.size() || !isContinuationByte(s[i + k])) return false;
        i += n + 1;
    }
    return true;
}

} // namespace ns
