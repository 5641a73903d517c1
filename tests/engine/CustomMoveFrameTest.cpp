/*
 * Checks how a dictionary of move settings becomes a window frame. The keys go through
 * customMoveSettingsFrom, and the settings it returns go into customMoveFrame with a window, the
 * area it is on, the area it goes to and the pointer. In these rects y grows downward, so the
 * bottom edge has the larger y. The table test varies the keys alone and holds the geometry fixed,
 * while the second test looks at values of an unexpected kind and at a move whose source and
 * target are the same area.
 */
#include "engine/CustomMoveFrame.h"

#include <gtest/gtest.h>

namespace {

using engine::customMoveFrame;
using engine::customMoveSettingsFrom;

// A window on the left screen's area; the target area is a second one.
const ns::Rect kWindow{100, 100, 400, 300};
const ns::Rect kSource{0, 25, 1440, 875};
// It adjoins kSource on the right but scales differently each way, 1920 / 1440 = 1.333 across and
// 1080 / 875 = 1.234 down, so a mix-up of the two axes would show.
const ns::Rect kArea{1440, 0, 1920, 1080};
const ns::Point kPointer{2000, 500};

TEST(CustomMoveFrame, RepresentativeDictionaries) {
    struct Case {
        const char* what;
        ns::Dictionary keys;
        ns::Rect want;
    };
    // Filling holds the opposite edge. With the origin moved to x = 1540, filling right gives 3360
    // - 1540 = 1820, while filling left holds the right edge at 1540 + 400 = 1940 and gives 1940 -
    // 1440 = 500. MVLScreenOrigin 5 counts from the window's present place, so 10 percent of 1920
    // is added to x = 100, and y stays at 100 without its own switch.
    const Case cases[] = {
        {"no switches: the same relative place on the new area", {},
         {1440 + 100 * 1920.0 / 1440, (100 - 25) * 1080.0 / 875, 400, 300}},
        {"left half by percentages",
         {{"MVLChangeWindowWidth", ns::Value(1)},
          {"MVLChangeWidthRelative", ns::Value(1)},
          {"MVLNewWindowWidthRelative", ns::Value(50.0)},
          {"MVLChangeWindowHeight", ns::Value(1)},
          {"MVLChangeHeightRelative", ns::Value(1)},
          {"MVLNewWindowHeightRelative", ns::Value(100.0)},
          {"MVLChangeXOrigin", ns::Value(1)},
          {"MVLChangeYOrigin", ns::Value(1)}},
         {1440, 0, 960, 1080}},
        {"absolute size, added height, bottom-right corner 20 points in",
         {{"MVLChangeWindowWidth", ns::Value(1)},
          {"MVLChangeWidthRelative", ns::Value(0)},
          {"MVLNewWindowWidthAbsolute", ns::Value(800.0)},
          {"MVLChangeWindowHeight", ns::Value(1)},
          {"MVLChangeHeightRelative", ns::Value(3)},
          {"MVLAddToHeight", ns::Value(50.0)},
          {"MVLChangeXOrigin", ns::Value(1)},
          {"MVLChangeYOrigin", ns::Value(1)},
          {"MVLNewXAbsolute", ns::Value(20.0)},
          {"MVLNewYAbsolute", ns::Value(20.0)},
          {"MVLOriginToUse", ns::Value(3)},
          {"MVLScreenOrigin", ns::Value(3)}},
         {1440 + 1920 - 20 - 800, 1080 - 20 - 350, 800, 350}},
        {"centred on the area",
         {{"MVLChangeXOrigin", ns::Value(1)},
          {"MVLChangeYOrigin", ns::Value(1)},
          {"MVLOriginToUse", ns::Value(4)},
          {"MVLScreenOrigin", ns::Value(4)}},
         {1440 + 960 - 200, 540 - 150, 400, 300}},
        {"10 percent right of the current position",
         {{"MVLChangeXOrigin", ns::Value(1)},
          {"MVLChangeXOriginRelative", ns::Value(1)},
          {"MVLNewXRelative", ns::Value(10.0)},
          {"MVLScreenOrigin", ns::Value(5)}},
         {100 + 192, 100, 400, 300}},
        {"top-left corner at the pointer",
         {{"MVLChangeXOrigin", ns::Value(1)}, {"MVLChangeYOrigin", ns::Value(1)}, {"MVLScreenOrigin", ns::Value(6)}},
         {2000, 500, 400, 300}},
        {"fill to the right and the bottom edge from 100, 100 in",
         {{"MVLChangeXOrigin", ns::Value(1)},
          {"MVLChangeYOrigin", ns::Value(1)},
          {"MVLNewXAbsolute", ns::Value(100.0)},
          {"MVLNewYAbsolute", ns::Value(100.0)},
          {"MVLChangeWindowWidth", ns::Value(1)},
          {"MVLChangeWidthRelative", ns::Value(2)},
          {"MVLFillRight", ns::Value(true)},
          {"MVLChangeWindowHeight", ns::Value(1)},
          {"MVLChangeHeightRelative", ns::Value(2)},
          {"MVLFillBottom", ns::Value(true)}},
         {1540, 100, 1820, 980}},
        {"fill to the left and top edges",
         {{"MVLChangeXOrigin", ns::Value(1)},
          {"MVLChangeYOrigin", ns::Value(1)},
          {"MVLNewXAbsolute", ns::Value(100.0)},
          {"MVLNewYAbsolute", ns::Value(100.0)},
          {"MVLChangeWindowWidth", ns::Value(1)},
          {"MVLChangeWidthRelative", ns::Value(2)},
          {"MVLFillLeft", ns::Value(true)},
          {"MVLChangeWindowHeight", ns::Value(1)},
          {"MVLChangeHeightRelative", ns::Value(2)},
          {"MVLFillTop", ns::Value(true)}},
         {1440, 0, 500, 400}},
    };
    for (const Case& c : cases) {
        const ns::Rect got = customMoveFrame(customMoveSettingsFrom(c.keys), kWindow, kSource, kArea, kPointer);
        // The scaled place in the first case is about x = 1573.333, y = 92.571, which binary
        // fractions cannot hold exactly, hence a tolerance instead of equality.
        EXPECT_TRUE(ns::nearlyEqual(got, c.want, 0.001)) << c.what << ": " << ns::stringFromRect(got);
    }
}

// Text that holds a number reads as that number and "YES" as true, but a number given where text
// is expected reads as an empty string, not as its digits.
TEST(CustomMoveFrame, KeysOfAnotherKindReadAsTheirCoercedValue) {
    const auto s = customMoveSettingsFrom({{"MVLActiveOrHoveredWindow", ns::Value("2")},
                                           {"MVLTitleToMatch", ns::Value(5)},
                                           {"MVLUseVisibleFrame", ns::Value("YES")},
                                           {"MVLNewXAbsolute", ns::Value(12)}});
    EXPECT_EQ(s.window, 2);
    EXPECT_EQ(s.titleToMatch, "");
    EXPECT_TRUE(s.useVisibleFrame);
    EXPECT_EQ(s.newXAbsolute, 12);
    // Without a switch the window stays where it is on its own area.
    EXPECT_EQ(customMoveFrame(customMoveSettingsFrom({}), kWindow, kSource, kSource, kPointer), kWindow);
}

} // namespace
