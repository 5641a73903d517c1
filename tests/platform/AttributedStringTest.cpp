/*
 * Tests attributed text from two sides: how attributes split and rejoin runs over character
 * ranges, and where drawn text lands when y runs down or up. The first part reads runs and
 * attributes back directly; the second draws into recording contexts and compares bounds in device
 * coordinates.
 */
#include "platform/appkit/AttributedString.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

using ns::AttributedString;
using ns::Color;
using ns::TextAttributes;
using ns::TextRange;

namespace {

TEST(AttributedString, AttributesApplyToCharacterRangesAndRunsMergeAgain) {
    AttributedString s("héllo world");
    // The é takes two bytes in UTF-8, so 11 shows that characters are counted; bytes would give
    // 12.
    EXPECT_EQ(s.length(), 11u);
    TextAttributes red;
    red.foregroundColor = Color::rgb(1, 0, 0);
    s.addAttributes(red, {1, 4}); // "éllo"
    // Colouring characters 1 to 4 leaves "h", "éllo" and " world".
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].text, "éllo");
    TextRange effective;
    EXPECT_EQ(s.attributesAtIndex(2, &effective).foregroundColor, Color::rgb(1, 0, 0));
    EXPECT_EQ(effective, (TextRange{1, 4}));
    EXPECT_FALSE(s.attributesAtIndex(0).foregroundColor);

    TextAttributes bold;
    bold.font = ns::Font::boldSystemFont(14);
    s.addAttributes(bold, {3, 100}); // clipped to the string, merged with the red
    // The range from 3 is cut to characters 3 to 10, so character 4 lies in both ranges and
    // carries both attributes.
    EXPECT_EQ(s.attributesAtIndex(4).foregroundColor, Color::rgb(1, 0, 0));
    EXPECT_EQ(s.attributesAtIndex(4).font, ns::Font::boldSystemFont(14));
    s.setAttributes({}, {0, 11});
    EXPECT_EQ(s.runs().size(), 1u) << "equal attributes make one run";
    EXPECT_EQ(s.string(), "héllo world");

    AttributedString two("a\nbb");
    EXPECT_GT(two.size().height, AttributedString("a").size().height * 1.5);
    EXPECT_EQ(AttributedString().size(), (ns::Size{}));
}

// Lines start at the top of the rectangle whichever way y runs, and the
// glyphs come out upright.
TEST(AttributedString, DrawsFromTheTopOfItsRectangleInEitherOrientation) {
    TextAttributes centred;
    centred.alignment = ns::TextAlignment::Center;
    AttributedString s("Hi", centred);
    const ns::Rect box{0, 0, 200, 100};

    test::RecordingContext down({200, 100});
    s.drawInRect(down, box);
    test::RecordingContext up({200, 100});
    // Shifting by 100 and then flipping puts y = 100 on device row 0, so the box's top edge is now
    // its largest y.
    up.translate(0, 100);
    up.scale(1, -1);
    s.drawInRect(up, box);
    const auto a = down.operations(test::DrawOperation::Kind::Text).at(0).deviceBounds();
    const auto b = up.operations(test::DrawOperation::Kind::Text).at(0).deviceBounds();
    EXPECT_NEAR(a.minY(), 0, 0.5);
    EXPECT_NEAR(b.minY(), 0, 0.5) << "the top of the box is the top of the picture";
    EXPECT_NEAR(a.midX(), 100, 0.5);
    EXPECT_NEAR(b.midX(), 100, 0.5);
}

} // namespace
