/*
 * Checks that printableText escapes control characters, invisible direction and line separators
 * and bytes that are not valid UTF-8, and leaves ordinary text alone, including accents, emoji,
 * quotes and backslashes.
 */
#include "app/PrintableText.h"

#include <gtest/gtest.h>

namespace {

using quillane::printableText;

TEST(PrintableText, EscapesWhatWouldBreakALineOrReachTheTerminal) {
    // The NUL row passes its length, or the string would end at the zero byte.
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain \"text\" \\ stays", "plain \"text\" \\ stays"},
        {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("nul\0!", 5), "nul\\x00!"},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},                  // the one-character CSI
        {"\xe2\x80\xae" "txt.exe \xe2\x80\xa8", "\\u202etxt.exe \\u2028"}, // direction override, line separator
        {"bad \xff\xc3", "bad \\xff\\xc3"},                      // not UTF-8, cut off
        {"\xc0\xaf \xed\xa0\x80", "\\xc0\\xaf \\xed\\xa0\\x80"},   // overlong, surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(printableText(c.in), c.out) << c.in;
}

} // namespace
