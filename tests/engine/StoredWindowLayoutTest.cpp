/*
 * Checks that a window layout, a list of string-to-string descriptions, survives being written as
 * JSON text and read back, and that text of another shape yields an error instead of a layout.
 */
#include "engine/StoredWindowLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StoredWindowLayout, RoundTripsAndWritesCompactJson) {
    // The dash outside ASCII and the embedded quotes must come back unchanged, so both encoding
    // and escaping are exercised.
    const std::vector<engine::LayoutDescription> layout{
        {{"windowName", "Notes \xE2\x80\x94 \"draft\""}, {"size", "{640, 480}"}},
        {{"parentTitle", "Editor"}}};
    const std::string text = engine::windowLayoutJSONText(layout);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto back = engine::windowLayoutFromJSONText(text);
    ASSERT_TRUE(back.layout) << back.error;
    EXPECT_EQ(*back.layout, layout);
    EXPECT_EQ(engine::windowLayoutJSONText({}), "[]");
}

TEST(StoredWindowLayout, WrongShapesGiveNoLayout) {
    const char* bad[] = {
        "",
        "not json",
        "{\"size\": \"{1, 2}\"}",
        "[1, 2]",
        "[{\"size\": 640}]",
        "[{\"windowName\": \"A\"}, [\"nested\"]]",
        "[{\"windowName\": null}]",
        "\"[]\"",
    };
    // One bad entry rejects the whole array: a valid first object followed by a nested array still
    // gives no layout. Values must be strings, so 640 and null are refused.
    for (const char* text : bad) {
        const auto parsed = engine::windowLayoutFromJSONText(text);
        EXPECT_FALSE(parsed.layout) << text;
        EXPECT_FALSE(parsed.error.empty()) << text;
    }
}

// Equal entries are windows that looked alike: each is kept, in order.
TEST(StoredWindowLayout, EqualEntriesAreEachKept) {
    const auto parsed = engine::windowLayoutFromJSONText(
        R"([{"windowName":"A"},{"windowName":"B"},{"windowName":"A"},{"windowName":"A","size":"{1, 2}"}])");
    ASSERT_TRUE(parsed.layout);
    // The first and third entries are identical and both remain; the last shares their name but
    // differs by its size.
    const std::vector<engine::LayoutDescription> want{{{"windowName", "A"}},
                                                      {{"windowName", "B"}},
                                                      {{"windowName", "A"}},
                                                      {{"windowName", "A"}, {"size", "{1, 2}"}}};
    EXPECT_EQ(*parsed.layout, want);
}

} // namespace
