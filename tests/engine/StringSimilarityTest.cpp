/*
 * Checks a similarity score between 0 and 1 that falls with the number of single-character edits
 * between two texts, divided by the length of the longer one. Lengths are counted in characters,
 * so the tests of characterCount at the end guard the divisor that the scores rest on.
 */
#include "engine/StringSimilarity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    std::string a, b;
    double want;
};

TEST(StringSimilarity, Table) {
    // Traced: "kitten" becomes "sitting" with three edits and the longer text has seven
    // characters, hence 1 - 3/7. Two empty texts would divide zero by zero, so their score of 1 is
    // a rule of its own.
    const Case cases[] = {
        {"", "", 1},
        {"", "Notes", 0},
        {"Notes", "", 0},
        {"file:///Users/me/Notes.txt", "file:///Users/me/Notes.txt", 1},
        {"abcd", "abce", 0.75},
        {"kitten", "sitting", 1 - 3.0 / 7},
        {"abc", "xyz", 0},
        // Characters, not bytes: one of four characters differs, though
        // "é" takes two bytes.
        {"caf\xC3\xA9", "cafe", 0.75},
        {"\xE2\x80\x94", "-", 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(engine::stringSimilarity(c.a, c.b), c.want, 1e-9) << c.a << " / " << c.b;
        EXPECT_NEAR(engine::stringSimilarity(c.b, c.a), c.want, 1e-9) << "symmetric: " << c.a << " / " << c.b;
    }
}

TEST(StringSimilarity, CloserTextScoresHigher) {
    // The v3 name differs in one of 43 characters and scores about 0.98.
    const std::string saved = "file:///Users/me/Projects/Report%20v2.pages";
    EXPECT_GT(engine::stringSimilarity(saved, "file:///Users/me/Projects/Report%20v3.pages"),
              engine::stringSimilarity(saved, "file:///Users/me/Downloads/Invoice.pdf"));
}

TEST(StringSimilarity, CharacterCountReadsUtf8AndKeepsBadBytes) {
    EXPECT_EQ(engine::characterCount(""), 0u);
    EXPECT_EQ(engine::characterCount("\xC3\xA9"), 1u);       // é
    EXPECT_EQ(engine::characterCount("\xF0\x9F\x98\x80"), 1u); // one emoji, four bytes
    EXPECT_EQ(engine::characterCount("a\xC3"), 2u);          // a cut sequence counts its byte
    EXPECT_EQ(engine::characterCount("\xFF\xFE"), 2u);
}

} // namespace
