/*
 * Pins down the edge rules of the rectangle tests, the brace text forms of points, sizes and
 * rectangles, and rectangle arithmetic. The text forms are checked in both directions, with
 * damaged input, and under a locale that writes a decimal comma, since text written in one setting
 * has to read back the same in another.
 */
#include "platform/foundation/Geometry.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

using namespace ns;

namespace {

// Holds a point with the answers expected from pointInRect and mouseInRect. Both take 0 <= x <
// 1440, but in y the first takes 0 <= y < 900 and the second 0 < y <= 900.
struct EdgeCase {
    Point p;
    bool pointTest;
    bool pointerTest;
};

TEST(Geometry, ContainmentTestsAtTheEdges) {
    const Rect r{0, 0, 1440, 900};
    const EdgeCase cases[] = {
        {{0, 0}, true, false},        // bottom-left corner: the pointer sits below it
        {{0, 900}, false, true},      // top edge: the pointer belongs to the screen
        {{1440, 450}, false, false},  // right edge is outside for both
        {{1439.5, 899.5}, true, true},
        {{-0.001, 450}, false, false},
        {{720, 0.001}, true, true},
        {{720, 900.001}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointInRect(c.p, r), c.pointTest) << c.p.x << "," << c.p.y;
        EXPECT_EQ(mouseInRect(c.p, r), c.pointerTest) << c.p.x << "," << c.p.y;
    }
}

TEST(Geometry, TextFormsRoundTripWithShortestDecimals) {
    Rect r{0.1, -25, 1440, 1.0 / 3};
    std::string s = stringFromRect(r);
    EXPECT_EQ(s, "{{0.1, -25}, {1440, 0.3333333333333333}}");
    EXPECT_EQ(rectFromString(s), r);
    // Negative zero is written without its sign.
    EXPECT_EQ(stringFromPoint({-0.0, 2.5}), "{0, 2.5}");
    EXPECT_EQ(stringFromSize({800, 600}), "{800, 600}");
    EXPECT_EQ(sizeFromString("{800, 600}"), (Size{800, 600}));
    EXPECT_EQ(pointFromString("{12.25, -7}"), (Point{12.25, -7}));
}

TEST(Geometry, TolerantReadingGivesZerosForWhatIsMissing) {
    EXPECT_EQ(rectFromString(""), Rect{});
    EXPECT_EQ(rectFromString("garbage"), Rect{});
    EXPECT_EQ(rectFromString("{{10, 20}}"), (Rect{10, 20, 0, 0}));
    EXPECT_EQ(sizeFromString("{5"), (Size{5, 0}));
    // An unreadable number counts as zero but keeps its place, so the 3 still lands in y.
    EXPECT_EQ(pointFromString("{a, 3}"), (Point{3, 0}));
}

TEST(Geometry, TextFormsIgnoreTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the next setlocale call may overwrite the text behind the pointer.
    std::string saved = old ? old : "C";
    bool haveGerman = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    try {
        // The constructor throws when the C++ library doesn't know the name, which the catch turns
        // into a skip.
        if (haveGerman) std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (...) {
        haveGerman = false;
    }
    EXPECT_EQ(stringFromPoint({1.5, 2.25}), "{1.5, 2.25}");
    EXPECT_EQ(pointFromString("{1.5, 2.25}"), (Point{1.5, 2.25}));
    std::setlocale(LC_ALL, saved.c_str());
    std::locale::global(std::locale::classic());
    // Skipping returns from the test, so it comes last, after the locale is put back.
    if (!haveGerman) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
}

TEST(Geometry, IntersectionAndUnion) {
    Rect a{0, 0, 100, 100}, b{50, 50, 100, 100}, c{200, 0, 10, 10};
    EXPECT_EQ(intersection(a, b), (Rect{50, 50, 50, 50}));
    EXPECT_TRUE(intersection(a, c).isZero());
    EXPECT_FALSE(rectsIntersect(a, c));
    // The union spans the gap between the two: c ends at 200 + 10 = 210.
    EXPECT_EQ(unionRect(a, c), (Rect{0, 0, 210, 100}));
}

} // namespace
