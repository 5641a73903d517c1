/*
 * Checks stepping through UTF-8 text by whole characters, counting them, and telling valid bytes
 * from broken ones. One sample string with characters of one to four bytes serves both tests.
 */
#include "platform/foundation/UTF8.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace ns;

namespace {

// "a", "é" (2 bytes), "€" (3 bytes), "𝄞" (4 bytes), "b".
constexpr std::string_view kMixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"
                                    "b";

TEST(UTF8, StepsWholeCharactersBothWays) {
    // Byte offsets where the characters begin, with the text's length, 11, as the last entry.
    // Neighbouring entries are one step apart in either direction.
    const std::size_t starts[] = {0, 1, 3, 6, 10, 11};
    for (std::size_t k = 0; k + 1 < std::size(starts); ++k) {
        EXPECT_EQ(nextCharacterIndex(kMixed, starts[k]), starts[k + 1]) << k;
        EXPECT_EQ(previousCharacterIndex(kMixed, starts[k + 1]), starts[k]) << k;
    }
    EXPECT_EQ(characterCount(kMixed), 5u);

    // At the ends, and from inside a character, a step never leaves the
    // text nor stops on a continuation byte.
    EXPECT_EQ(nextCharacterIndex(kMixed, kMixed.size()), kMixed.size());
    EXPECT_EQ(nextCharacterIndex(kMixed, kMixed.size() + 4), kMixed.size());
    EXPECT_EQ(previousCharacterIndex(kMixed, 0), 0u);
    // An index past the end counts as the end, 11, and one step back from there is "b" at 10.
    EXPECT_EQ(previousCharacterIndex(kMixed, kMixed.size() + 4), 10u);
    // Bytes 6 to 9 are one character, so from inside it the step forward lands on 10 and the step
    // back on 6.
    EXPECT_EQ(nextCharacterIndex(kMixed, 7), 10u);
    EXPECT_EQ(previousCharacterIndex(kMixed, 8), 6u);
    EXPECT_EQ(nextCharacterIndex("", 0), 0u);
    EXPECT_EQ(characterCount(""), 0u);
}

TEST(UTF8, TellsWellFormedTextFromBrokenBytes) {
    struct Case {
        const char* what;
        std::string_view bytes;
        bool valid;
    };
    // The explicit length 5 keeps the zero byte and the "c" after it in the text. The split
    // literal stops "a" from being read as another hex digit.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with controls", std::string_view("a\tb\0c", 5), true},
        {"every length", kMixed, true},
        {"a lone continuation byte", "a\x80", false},
        {"an overlong lead C0", "\xC0\xAF", false},
        {"an overlong lead C1", "\xC1\xBF", false},
        {"a lead past U+10FFFF", "\xF5\x80\x80\x80", false},
        {"FF", "\xFF", false},
        {"cut off at the end", "\xE2\x82", false},
        {"cut off by a new character", "\xE2\x82"
                                       "a",
         false},
        {"two bytes where four are announced", "\xF0\x9D", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUTF8(c.bytes), c.valid) << c.what;
}

} // namespace
