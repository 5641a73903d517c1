// The arithmetic of the drag decision: the edge bands for one and two
// screens, the zone table at its boundary pixels, the replacement test of a
// shown preview and the leaving rules.

#include "engine/DragZones.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using engine::DragBands;
using engine::ZoneRegion;
using ns::Point;
using ns::Rect;
namespace hp = HighlightPosition;

namespace {

// Tests the drag rules as plain functions, without a handler or a window. dragBandsFor() turns
// facts about the screens and the settings into band sizes, and decideZone() uses these to map a
// point to a position and a region. replacementRequested() then judges whether a shown preview
// still fits that zone, and leavingVerdict() whether the pointer has left it. Points are in screen
// coordinates with y growing upwards, so the top of a 900-point screen is y 900. This helper sets
// the screen count alone and leaves the other facts at their defaults.
engine::DragBandFacts facts(std::size_t screens) {
    engine::DragBandFacts f;
    f.screenCount = screens;
    return f;
}

TEST(DragZonesTest, BandSizesForNoneOneAndTwoScreens) {
    KDSettings s;
    // The area is added to a base of 2 on one screen and 10 on two: 12 gives 14, 8 gives 18. On
    // one screen the increase switch cancels the area, and with no screen at all it does not count
    // either.
    const struct {
        std::size_t screens;
        std::int64_t area;
        bool increase;
        int R;
        double C;
    } cases[] = {
        {1, 0, false, 2, 30},  {1, 12, false, 14, 32}, {1, 12, true, 2, 30},
        {2, 0, false, 10, 31}, {2, 8, true, 18, 33},   {0, 20, false, 2, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screens) + " screens, area " + std::to_string(c.area));
        // Both settings are written for every row, so the shared settings object carries nothing
        // from one case to the next.
        s.recognitionArea = c.area;
        s.QLNIncreaseSnappingArea = c.increase;
        const DragBands b = engine::dragBandsFor(facts(c.screens), s);
        EXPECT_EQ(b.R, c.R);
        EXPECT_DOUBLE_EQ(b.C, c.C);
        EXPECT_EQ(b.L, 0);
        EXPECT_EQ(b.m, 0);
        EXPECT_FALSE(b.S);
    }
}

TEST(DragZonesTest, TheStageManagerIncreaseGoesToTheStripSideAndAHiddenMenuBarAddsFive) {
    KDSettings s;
    // The facts and settings are changed step by step from here on, and each check builds on the
    // ones before it, so their order matters.
    engine::DragBandFacts f = facts(1);
    f.stageManagerEnabled = true;
    f.stageManagerSnappingIncrease = 40;
    f.menubarHeight = 0;
    DragBands b = engine::dragBandsFor(f, s);
    // The increase of 40 plus the plain band of 2. It lies on the left while the Dock is not
    // there; with the Dock on the left the same 42 moves to Rx and L falls back to 0.
    EXPECT_EQ(b.L, 42);
    EXPECT_EQ(b.Rx, 0);
    EXPECT_EQ(b.m, 5);
    EXPECT_TRUE(b.S);
    f.dockOnLeft = true;
    b = engine::dragBandsFor(f, s);
    EXPECT_EQ(b.L, 0);
    EXPECT_EQ(b.Rx, 42);
    f.stageManagerEnabledButHiding = true;
    EXPECT_FALSE(engine::dragBandsFor(f, s).S) << "hiding counts only with the even-if-hiding switch";
    s.MVLStageManagerLeaveGapEvenIfHiding = true;
    EXPECT_TRUE(engine::dragBandsFor(f, s).S);
}

// One 1440 x 900 screen, recognitionArea 0: R = 2, C = 30.
TEST(DragZonesTest, TheZoneTableAtItsBoundaryPixels) {
    const DragBands b = engine::dragBandsFor(facts(1), KDSettings{});
    // Full frame, usable frame, and whether the screen has a menu bar. The usable frame here
    // starts 70 points up and ends at 70 + 805 = 875, below a 25-point menu bar.
    const engine::ZoneScreen first{{0, 0, 1440, 900}, {0, 70, 1440, 805}, true};
    const engine::ZoneScreen other{{1440, 0, 1440, 900}, {1440, 0, 1440, 900}, false};
    // Another screen with a menu bar of its own (separate spaces).
    const engine::ZoneScreen otherWithMenuBar{{1440, 0, 1440, 900}, {1440, 0, 1440, 875}, true};
    // The first screen with its menu bar hidden: the top band is 5 higher.
    const engine::ZoneScreen hiddenMenuBar{{0, 0, 1440, 900}, {0, 70, 1440, 830}, true};
    engine::DragBandFacts hidden = facts(1);
    hidden.menubarHeight = 0;
    // A hidden menu bar changes the bands as well as the usable frame, so its screen needs a set
    // of its own; its rows must not be run with the plain bands.
    const DragBands hiddenBands = engine::dragBandsFor(hidden, KDSettings{});
    const engine::CornerSwitches all;
    // Rows come in pairs on both sides of a limit, to pin down whether the limit itself belongs to
    // the zone: x 2 is still the left edge, 2.1 is not. A region can be given with the position
    // None, when the point lies in a band but at no spot that snaps.
    const struct {
        const engine::ZoneScreen* screen;
        Point p;
        QLNHighlightPosition position;
        ZoneRegion region;
    } cases[] = {
        // Bottom row: y < 10; corners reach x < 62 and x > 1378.
        {&first, {61.9, 9.9}, hp::BottomLeft, ZoneRegion::BottomRow},
        {&first, {62, 9.9}, hp::None, ZoneRegion::BottomRow},
        {&first, {1378.1, 5}, hp::BottomRight, ZoneRegion::BottomRow},
        {&first, {700, 10}, hp::None, ZoneRegion::None},
        // Left band: x <= 13; the edge itself x <= 2; corners y <= 30, y >= 870.
        {&first, {2, 400}, hp::LeftEdge, ZoneRegion::LeftBand},
        {&first, {2.1, 400}, hp::None, ZoneRegion::LeftBand},
        {&first, {13, 30}, hp::BottomLeft, ZoneRegion::LeftBand},
        {&first, {13, 870}, hp::TopLeft, ZoneRegion::LeftBand},
        {&first, {13.1, 870}, hp::None, ZoneRegion::None},
        // Right band: x >= 1438.
        {&first, {1438, 400}, hp::RightEdge, ZoneRegion::RightBand},
        {&first, {1437.9, 400}, hp::None, ZoneRegion::None},
        {&first, {1439, 30}, hp::BottomRight, ZoneRegion::RightBand},
        {&first, {1439, 870}, hp::TopRight, ZoneRegion::RightBand},
        // Top of the first screen: y > 888; corners x < 32 and x > 1408.
        {&first, {700, 888.1}, hp::TopEdge, ZoneRegion::TopOfScreen},
        {&first, {700, 888}, hp::None, ZoneRegion::None},
        {&first, {31.9, 900}, hp::TopLeft, ZoneRegion::TopOfScreen},
        {&first, {1408.1, 900}, hp::TopRight, ZoneRegion::TopOfScreen},
        // Top of another screen without its own menu bar: y > 891.
        {&other, {2100, 891}, hp::None, ZoneRegion::None},
        {&other, {2100, 891.1}, hp::TopEdge, ZoneRegion::TopOfScreen},
        {&other, {1471, 895}, hp::TopLeft, ZoneRegion::TopOfScreen},
        // Top of another screen with its own menu bar: the first screen's rule, y > 888.
        {&otherWithMenuBar, {2100, 888.1}, hp::TopEdge, ZoneRegion::TopOfScreen},
        {&otherWithMenuBar, {2100, 888}, hp::None, ZoneRegion::None},
        // A hidden menu bar: y > 893.
        {&hiddenMenuBar, {700, 893}, hp::None, ZoneRegion::None},
        {&hiddenMenuBar, {700, 893.1}, hp::TopEdge, ZoneRegion::TopOfScreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ns::stringFromPoint(c.p));
        // The address of the screen picks the bands, which is why the table holds pointers and not
        // copies. The fourth argument marks a title bar drag, so the corner switches apply, and
        // here all of them are on.
        const auto z = engine::decideZone(c.screen == &hiddenMenuBar ? hiddenBands : b, *c.screen, c.p, true, all);
        EXPECT_EQ(z.position, c.position);
        EXPECT_EQ(z.region, c.region);
    }
}

TEST(DragZonesTest, CornerSwitchesHoldForTitleBarDragsOnly) {
    const DragBands b = engine::dragBandsFor(facts(2), KDSettings{});
    const engine::ZoneScreen first{{0, 0, 1440, 900}, {0, 0, 1440, 875}, true};
    const engine::ZoneScreen other{{1440, 0, 1440, 900}, {1440, 0, 1440, 900}, false};
    engine::CornerSwitches noTopLeft;
    noTopLeft.topLeft = false;
    // With its corner switched off the point is not lost: 25 points from the left it falls back to
    // the top edge.
    EXPECT_EQ(engine::decideZone(b, first, {25, 899}, true, noTopLeft).position, hp::TopEdge);
    EXPECT_EQ(engine::decideZone(b, other, {1465, 899}, true, noTopLeft).position, hp::TopLeft)
        << "another screen's top consults no switch";
    EXPECT_EQ(engine::decideZone(b, first, {25, 899}, false, noTopLeft).position, hp::TopLeft)
        << "a modifier move gets every corner";
    engine::CornerSwitches noBottom;
    noBottom.bottomLeft = noBottom.bottomRight = false;
    // The bottom row claims a point before the left band does, so with its corner off the result
    // is None and not the left edge. At y 25 the row is left behind, and the left band answers
    // with its edge in place of the corner.
    EXPECT_EQ(engine::decideZone(b, first, {5, 5}, true, noBottom).position, hp::None);
    EXPECT_EQ(engine::decideZone(b, first, {5, 25}, true, noBottom).position, hp::LeftEdge);
}

TEST(DragZonesTest, TheStripWidensTheBottomRow) {
    engine::DragBandFacts f = facts(1);
    f.stageManagerEnabled = true;
    const DragBands b = engine::dragBandsFor(f, KDSettings{});
    ASSERT_TRUE(b.S);
    const engine::ZoneScreen screen{{0, 0, 1440, 900}, {0, 70, 1440, 805}, true};
    EXPECT_EQ(engine::decideZone(b, screen, {30, 109}, true, {}).position, hp::BottomLeft) << "70 + 40";
    // The limit is exclusive: y 109 is in the row and 110 is not. Without the strip the row would
    // end at y 10.
    EXPECT_NE(engine::decideZone(b, screen, {30, 110}, true, {}).region, ZoneRegion::BottomRow);
}

TEST(DragZonesTest, TheReplacementTestOfAShownPreview) {
    const Rect f{0, 0, 1440, 900}, vf{0, 70, 1440, 805};
    // The quarter is half the usable size each way, 720 by 402.5, and sits at the bottom left. It
    // still passes for the top left and the bottom right below, so those rows depend on its size
    // and not on its place.
    const Rect leftHalf{0, 70, 720, 805}, quarter{0, 70, 720, 402.5}, maximized = vf;
    const struct {
        QLNHighlightPosition position;
        ZoneRegion region;
        Rect shown;
        double rightSnapSize;
        bool requested;
    } cases[] = {
        {hp::LeftEdge, ZoneRegion::LeftBand, leftHalf, 0.5, false},
        {hp::LeftEdge, ZoneRegion::LeftBand, quarter, 0.5, true},
        {hp::LeftEdge, ZoneRegion::LeftBand, maximized, 0.5, true},
        {hp::TopEdge, ZoneRegion::TopOfScreen, maximized, 0.5, false},
        {hp::TopEdge, ZoneRegion::TopOfScreen, quarter, 0.5, true},
        {hp::TopLeft, ZoneRegion::LeftBand, leftHalf, 0.5, true},
        {hp::TopLeft, ZoneRegion::LeftBand, quarter, 0.5, false},
        {hp::BottomRight, ZoneRegion::BottomRow, quarter, 0.5, false},
        {hp::BottomRight, ZoneRegion::RightBand, quarter, 0.5, false},
        {hp::BottomRight, ZoneRegion::RightBand, quarter, 0.4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " over " + ns::stringFromRect(c.shown));
        // The left edge wants a narrow preview of full height, so the quarter fails on height and
        // the maximized one on width. In the right band a corner is measured against the right
        // fraction: half the height fits 0.5 but asks for a replacement at 0.4.
        EXPECT_EQ(engine::replacementRequested({c.position, c.region}, c.shown, f, vf, true, c.rightSnapSize),
                  c.requested);
    }
    // The left half has the full height, so a test of height alone would keep it; the false
    // argument selects the other screen's rule, under which 720 of 1440 is too narrow.
    EXPECT_TRUE(engine::replacementRequested({hp::TopEdge, ZoneRegion::TopOfScreen}, leftHalf, f, vf, false, 0.5))
        << "another screen's top tests the width";
}

TEST(DragZonesTest, LeavingTheZoneOfTheShownPreview) {
    const DragBands b = engine::dragBandsFor(facts(1), KDSettings{});
    const Rect f{0, 0, 1440, 900};
    const engine::LeavingFacts plain;
    using V = engine::LeavingVerdict;
    // A preview is given up later than it is won, so a small movement at the limit does not make
    // it flicker: the left edge is won at x 2 and lost at 13, the top edge won above 888 and lost
    // below 886. A left corner reaches 30 further, to 43. Near the bottom the verdict is Freeze,
    // even far from the zone of the preview, and with the position None there is nothing to leave.
    const struct {
        QLNHighlightPosition position;
        Point p;
        V verdict;
    } cases[] = {
        {hp::LeftEdge, {12.9, 400}, V::Keep},      {hp::LeftEdge, {13, 400}, V::Close},
        {hp::TopLeft, {42.9, 800}, V::Keep},       {hp::TopLeft, {43, 800}, V::Close},
        {hp::RightEdge, {1427.1, 400}, V::Keep},   {hp::RightEdge, {1427, 400}, V::Close},
        {hp::TopRight, {1408, 800}, V::Keep},      {hp::TopRight, {1407.9, 800}, V::Close},
        {hp::TopEdge, {700, 886}, V::Keep},        {hp::TopEdge, {700, 885.9}, V::Close},
        {hp::LeftEdge, {700, 10.9}, V::Freeze},    {hp::LeftEdge, {700, 11}, V::Close},
        {hp::None, {700, 400}, V::Keep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " at " + ns::stringFromPoint(c.p));
        EXPECT_EQ(engine::leavingVerdict(b, f, c.p, c.position, plain), c.verdict);
    }
    engine::LeavingFacts strip;
    strip.stripCountsForEdgeOnly = true;
    // With the strip the test runs the other way: the preview closes when the pointer gets too
    // near the edge, at 9, and is kept at 9.2, further in.
    EXPECT_EQ(engine::leavingVerdict(b, f, {9, 400}, hp::LeftEdge, strip), V::CloseLeftStrip);
    EXPECT_EQ(engine::leavingVerdict(b, f, {9.2, 400}, hp::LeftEdge, strip), V::Keep);
    strip.dockOnLeft = true;
    // With the Dock on the left the strip is on the right, and the limit is mirrored: 1440 - 9 =
    // 1431.
    EXPECT_EQ(engine::leavingVerdict(b, f, {1431, 400}, hp::RightEdge, strip), V::CloseRightStrip);
}

} // namespace
