/*
 * Checks the screen arithmetic on layouts built in memory, with no real display behind them. The
 * helpers at the top turn a hand-made layout and a few changed settings into the input of one
 * calculation, and the larger tests walk a table whose row names go into the failure trace. Two
 * coordinate systems meet here: screen frames have y growing upwards from the first screen's
 * bottom edge, while window rectangles and Carbon points count y downwards from its top. The order
 * of the screens matters, since index 0 supplies the height for the flips between the two.
 */
#include "engine/ScreenGeometry.h"

#include "tests/engine/ScreenLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace engine;
using namespace testscreens;

namespace {

// ---------------------------------------------------------------- usable frame

struct UsableCase {
    std::string name;
    ScreenLayout layout;
    // An index into the layout's screens. An empty optional stands for no screen, and the last row
    // of the table shows that an index past the end of the list is treated the same way.
    std::optional<ScreenIndex> screen;
    // May be null. Rows that pass nullptr run with KDSettings as constructed, and settingsWith
    // tests for this before it calls.
    std::function<void(KDSettings&)> configure;
    ns::Rect expected;
};

// Invoking an empty std::function throws std::bad_function_call, so the check is what lets a row
// pass nullptr. Each call starts from a newly constructed KDSettings, so no row sees the changes
// of another.
KDSettings settingsWith(const std::function<void(KDSettings&)>& configure) {
    KDSettings s;
    if (configure) configure(s);
    return s;
}

// Only the switch is set; the size of the gap stays at the constructed value of QLNGapAboveDock.
// The rows using this expect 3 points, so a 70-point bottom Dock puts the frame's bottom at 73,
// and another default would change all of them.
auto gapAboveDock = [](KDSettings& s) { s.QLNLeaveGapAboveDock = true; };
// Leaves QLNBottomScreenGapEnabledEvenIfDockIsVisible alone, so a screen with a shown bottom Dock
// is passed over: its frame stays at y 70, while a screen without one rises by 20.
auto bottomGap20 = [](KDSettings& s) {
    s.QLNBottomScreenGapEnabled = true;
    s.QLNBottomScreenGap = 20;
};

// The layout is taken by value, so the caller's copy stays as it was. The strip is a stored width
// that the frame calculation takes as it is. The dockOnLeft flag is a separate fact from the Dock
// that laptop() cuts out of the visible frame, so the row for a left Dock sets both.
ScreenLayout withStageManager(ScreenLayout l, double strip, bool hiding = false, bool dockOnLeft = false) {
    l.stageManagerEnabled = true;
    l.stageManagerEnabledButHiding = hiding;
    l.stageManagerLeftGap = strip;
    l.dockOnLeft = dockOnLeft;
    return l;
}

// The strip comes off the bottom of the first screen only: 32 points turn {0, 0, 1440, 875} into
// {0, 32, 1440, 843}, and a second screen keeps its frame.
ScreenLayout withTaskbar(ScreenLayout l, double height) {
    l.taskbarStripActive = true;
    l.taskbarStripHeight = height;
    return l;
}

// The top is at -180 + 1080 = 900, the same as the laptop's, so the bottom edge lies 180 points
// below the laptop's and y becomes negative.
const ns::Rect kExternal{1440, -180, 1920, 1080}; // right of the laptop, tops aligned
// Ends at x = -1920 + 1920 = 0, exactly where the laptop begins, which gives the rows a screen
// with both coordinates negative.
const ns::Rect kLeftExternal{-1920, -180, 1920, 1080};

TEST(UsableFrame, DockGapsTaskbarBottomGapAndStrip) {
    // A step at the bottom or on the left moves the origin and shrinks the size by the same
    // amount, so the opposite edge stays put; a step on the right only shrinks the width. On the
    // left external screen the 25-point bar and the 80-point Dock leave y -100 and height 975, and
    // the 3-point gap makes that -97 and 972.
    const UsableCase cases[] = {
        {"no Dock: the visible frame", layout({laptop()}), 0, nullptr, {0, 0, 1440, 875}},
        {"gap off: a shown Dock is left as it is", layout({laptop(Dock::Bottom, 70)}), 0, nullptr,
         {0, 70, 1440, 805}},
        {"bottom Dock with the gap: raised by 3 and 3 lower", layout({laptop(Dock::Bottom, 70)}), 0,
         gapAboveDock, {0, 73, 1440, 802}},
        {"auto-hidden bottom Dock gets no gap", layout({laptop(Dock::Bottom, 4)}), 0, gapAboveDock,
         {0, 4, 1440, 871}},
        {"left Dock with the gap", layout({laptop(Dock::Left, 70)}), 0, gapAboveDock, {73, 0, 1367, 875}},
        {"auto-hidden left Dock gets no gap", layout({laptop(Dock::Left, 4)}), 0, gapAboveDock,
         {4, 0, 1436, 875}},
        {"right Dock with the gap", layout({laptop(Dock::Right, 70)}), 0, gapAboveDock, {0, 0, 1367, 875}},
        {"auto-hidden right Dock gets no gap", layout({laptop(Dock::Right, 4)}), 0, gapAboveDock,
         {0, 0, 1436, 875}},
        {"a Dock of exactly 10 points counts as hidden", layout({laptop(Dock::Bottom, 10)}), 0, gapAboveDock,
         {0, 10, 1440, 865}},
        {"a larger gap", layout({laptop(Dock::Left, 70)}),
         0, [](KDSettings& s) { s.QLNLeaveGapAboveDock = true; s.QLNGapAboveDock = 12; }, {82, 0, 1358, 875}},
        {"bottom Dock on a screen at negative coordinates",
         layout({laptop(), screen(kLeftExternal, 25, Dock::Bottom, 80)}), 1, gapAboveDock,
         {-1920, -97, 1920, 972}},
        {"bottom gap on a screen without a bottom Dock", layout({laptop(Dock::Left, 70)}), 0, bottomGap20,
         {70, 20, 1370, 855}},
        {"bottom gap left out above a bottom Dock", layout({laptop(Dock::Bottom, 70)}), 0, bottomGap20,
         {0, 70, 1440, 805}},
        {"bottom gap on the other screen of a bottom-Dock desktop",
         layout({laptop(Dock::Bottom, 70), screen(kExternal, 25)}), 1, bottomGap20,
         {1440, -160, 1920, 1035}},
        {"bottom gap even above a visible Dock", layout({laptop(Dock::Bottom, 70)}), 0,
         [](KDSettings& s) {
             // With the second switch on, the gap is added on top of the Dock: 70 + 20 = 90 for
             // the bottom edge and 805 - 20 = 785 for the height.
             s.QLNBottomScreenGapEnabled = true;
             s.QLNBottomScreenGapEnabledEvenIfDockIsVisible = true;
             s.QLNBottomScreenGap = 20;
         },
         {0, 90, 1440, 785}},
        {"Dock gap and bottom gap together on a bottom Dock", layout({laptop(Dock::Bottom, 70)}), 0,
         [](KDSettings& s) {
             // The two gaps add up rather than the larger one winning: 70 + 3 + 20 = 93, and the
             // height loses the same 23 points, 805 - 23 = 782.
             s.QLNLeaveGapAboveDock = true;
             s.QLNBottomScreenGapEnabled = true;
             s.QLNBottomScreenGapEnabledEvenIfDockIsVisible = true;
             s.QLNBottomScreenGap = 20;
         },
         {0, 93, 1440, 782}},
        {"taskbar strip on the first screen", withTaskbar(layout({laptop()}), 32), 0, nullptr,
         {0, 32, 1440, 843}},
        {"taskbar strip leaves other screens alone", withTaskbar(layout({laptop(), screen(kExternal, 25)}), 32),
         1, nullptr, {1440, -180, 1920, 1055}},
        {"Stage Manager strip on the left", withStageManager(layout({laptop(Dock::Bottom, 70)}), 150), 0,
         nullptr, {150, 70, 1290, 805}},
        {"Dock on the left puts the strip on the right",
         withStageManager(layout({laptop(Dock::Left, 70)}), 150, false, true), 0, nullptr, {70, 0, 1220, 875}},
        {"a hiding strip leaves no gap", withStageManager(layout({laptop()}), 150, true), 0, nullptr,
         {0, 0, 1440, 875}},
        {"a hiding strip keeps its gap when asked", withStageManager(layout({laptop()}), 150, true), 0,
         [](KDSettings& s) { s.MVLStageManagerLeaveGapEvenIfHiding = true; }, {150, 0, 1290, 875}},
        {"the stored strip width applies to every screen",
         withStageManager(layout({laptop(), screen(kExternal, 25)}), 150), 1, nullptr,
         {1590, -180, 1770, 1055}},
        {"no screen: the zero rectangle", layout({laptop()}), std::nullopt, gapAboveDock, {0, 0, 0, 0}},
        {"no screen still gets the bottom gap", withTaskbar(layout({laptop()}), 32), std::nullopt, bottomGap20,
         {0, 20, 0, -20}},
        {"no screen still gets the strip", withStageManager(layout({laptop()}), 150), std::nullopt, nullptr,
         {150, 0, -150, 0}},
        {"an index past the list is no screen", layout({laptop()}), 3, nullptr, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a screen the calculation starts from a zero rectangle and still applies the
        // bottom gap and the strip, so sizes can turn negative: a gap of 20 gives {0, 20, 0, -20}.
        // The 32-point taskbar of that row leaves no trace in the result.
        expectFrame(getReallyVisibleFrameForScreen(c.layout, c.screen, settingsWith(c.configure)), c.expected, kExactFrame);
    }
}

TEST(UsableFrame, StageManagerStepOnlyWhenAsked) {
    const auto l = withStageManager(layout({laptop()}), 150);
    const KDSettings s;
    // The last argument alone decides about the strip. With false the frame stays as the platform
    // gave it, although the layout says that Stage Manager is on and 150 points wide.
    expectFrame(getReallyVisibleFrameForScreen_careForStageManager(l, 0, s, false), {0, 0, 1440, 875}, kExactFrame);
    expectFrame(getReallyVisibleFrameForScreen_careForStageManager(l, 0, s, true), {150, 0, 1290, 875}, kExactFrame);
}

// ---------------------------------------------------------------- menu bar

TEST(MenuBarHeight, NotchLegacyAndHidden) {
    struct Case {
        std::string name;
        // Filled by position, so a field added to or moved within MenuBarFacts shifts the values
        // of the rows. In these rows a false first flag gives height 0, and a false second flag
        // with a visible bar takes the second number, 22, instead of the first, 37.
        MenuBarFacts facts;
        bool notched;
        bool noScreen;
        double expected;
    };
    // A bar taller than the limit is believed only on a notched screen; elsewhere, and without a
    // screen, 37 becomes 24. A height of exactly 30 still passes unchanged, so the limit must not
    // be made to include it.
    const Case cases[] = {
        {"ordinary bar", {true, true, 25, 25, true}, false, false, 25},
        {"37-point bar on a notched screen", {true, true, 37, 37, true}, true, false, 37},
        {"37-point bar on another screen", {true, true, 37, 37, true}, false, false, 24},
        {"37-point bar without a screen", {true, true, 37, 37, true}, false, true, 24},
        {"exactly 30 is taken as it is", {true, true, 30, 30, true}, false, false, 30},
        {"before 12: the handler's height", {true, false, 37, 22, true}, true, false, 22},
        {"hidden bar on a current system", {false, true, 37, 0, true}, true, false, 0},
        {"hidden bar before 12", {false, false, 25, 22, true}, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-zero notch value is what marks the screen as notched here. The rest of the screen
        // is the same for all rows, so only that value and the facts can change the result.
        ScreenLayout l = layout({screen({0, 0, 1512, 982}, 37, Dock::None, 0, c.notched ? 654 : 0)});
        l.menuBar = c.facts;
        // The explicit optional type is needed because std::nullopt and a plain index have no
        // common type in a conditional expression.
        EXPECT_DOUBLE_EQ(menubarHeightForScreen(l, c.noScreen ? std::nullopt : std::optional<ScreenIndex>(0)),
                         c.expected);
    }
    // This function gets the facts alone, without a layout or a screen. Only the one height is
    // set, the other fields keep their defaults, and 22 comes back unchanged.
    MenuBarFacts legacy;
    legacy.menubarHeight = 22;
    EXPECT_DOUBLE_EQ(menubarHeight(legacy), 22.0);
}

TEST(MenuBarHeight, CountsOnTheFirstScreenOrEverywhereWithSeparateSpaces) {
    // The external screen is built without a menu bar in its visible frame and still counts below.
    // The answer rests on the index and the separate-spaces fact, not on the frames.
    ScreenLayout l = layout({laptop(), screen(kExternal)});
    EXPECT_TRUE(menubarCountsOnScreen(l, 0));
    EXPECT_TRUE(menubarCountsOnScreen(l, 1));
    l.menuBar.screensHaveSeparateSpaces = false;
    EXPECT_TRUE(menubarCountsOnScreen(l, 0));
    EXPECT_FALSE(menubarCountsOnScreen(l, 1));
}

// ---------------------------------------------------------------- Stage Manager strip

TEST(StageManagerStrip, WidthAndIncreaseFollowTheirSwitches) {
    struct Case {
        std::string name;
        bool on, hiding;
        std::function<void(KDSettings&)> configure;
        bool noScreen;
        double gap, increase;
    };
    // The fraction is a float, and 0.1f is slightly more than 0.1: the product is about
    // 144.000002, not 144. That difference is larger than the 1e-9 allowed below, so the same
    // widening has to be done here. 0.125 is exact in binary and needs no such care, giving 180.
    const double tenth = 1440 * static_cast<double>(0.1f);
    const double eighth = 1440 * 0.125;
    const Case cases[] = {
        {"off: nothing", false, false, nullptr, false, 0, 0},
        {"defaults: fractions of the width", true, false, nullptr, false, tenth, eighth},
        {"hiding: the increase stays, the gap goes", true, true, nullptr, false, 0, eighth},
        {"hiding with both even-if switches", true, true,
         [](KDSettings& s) {
             // One switch is enough for this row, because the increase's own even-if switch is on
             // in a fresh KDSettings; the next row turns it off and the increase drops to 0.
             s.MVLStageManagerLeaveGapEvenIfHiding = true;
         },
         false, tenth, eighth},
        {"hiding with the increase's even-if switch off", true, true,
         [](KDSettings& s) { s.MVLStageManagerIncreaseEvenIfHiding = false; }, false, 0, 0},
        {"absolute values", true, false,
         [](KDSettings& s) {
             // Each value has its own absolute switch, and with both on the width of the screen
             // plays no part: 150 and 40 come back as they were set.
             s.MVLStageManagerLeftGapAbsolute = true;
             s.MVLStageManagerLeftGap = 150;
             s.MVLStageManagerSnappingIncreaseAbsolute = true;
             s.MVLStageManagerLeftSnappingAreaIncrease = 40;
         },
         false, 150, 40},
        {"absolute values need no screen", true, false,
         [](KDSettings& s) {
             // Only the gap is made absolute. The increase remains a fraction of the width, and
             // with no screen to measure it comes out as 0.
             s.MVLStageManagerLeftGapAbsolute = true;
             s.MVLStageManagerLeftGap = 150;
         },
         true, 150, 0},
        {"fractions of no screen are 0", true, false, nullptr, true, 0, 0},
        {"leave-gap and increase switched off", true, false,
         [](KDSettings& s) {
             // These two switches outrank the strip itself: Stage Manager is on and showing in
             // this row, yet both results are 0.
             s.MVLStageManagerLeaveGap = false;
             s.MVLStageManagerIncrease = false;
         },
         false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored strip width of the layout is left unset, since these two functions work the
        // width out from the settings. The usable-frame tests above take the stored width instead.
        ScreenLayout l = layout({laptop()});
        l.stageManagerEnabled = c.on;
        l.stageManagerEnabledButHiding = c.hiding;
        const KDSettings s = settingsWith(c.configure);
        const auto screen = c.noScreen ? std::nullopt : std::optional<ScreenIndex>(0);
        EXPECT_NEAR(stageManagerLeftGapForScreen(l, screen, s), c.gap, 1e-9);
        EXPECT_NEAR(stageManagerSnappingIncreaseForScreen(l, screen, s), c.increase, 1e-9);
    }
}

// ---------------------------------------------------------------- flip

TEST(Flip, AgainstTheTopOfTheFirstScreen) {
    const std::vector<ScreenValue> two = {laptop(), screen({-240, 900, 1920, 1080}, 25)};
    // The new y is the first screen's top minus the upper edge of the rectangle: 900 - (70 + 805)
    // = 25, which is the height of the menu bar. The x and the size stay as they are.
    expectFrame(flippedScreenBounds(two, {0, 70, 1440, 805}), {0, 25, 1440, 805}, kExactFrame);
    // A rectangle on a screen above the first one gets a negative y: 900 - (900 + 1055) = -1055.
    // The second screen's own height does not enter into it.
    expectFrame(flippedScreenBounds(two, {-240, 900, 1920, 1055}), {-240, -1055, 1920, 1055}, kExactFrame);
    // The same formula takes it back.
    expectFrame(flippedScreenBounds(two, flippedScreenBounds(two, {13, 17, 100, 50})), {13, 17, 100, 50}, kExactFrame);
    // Without screens the top is 0.
    expectFrame(flippedScreenBounds({}, {10, 20, 30, 40}), {10, -60, 30, 40}, kExactFrame);
    // The top is held in single precision.
    const std::vector<ScreenValue> odd = {screen({0, 0, 1440, 900.3})};
    // Compared exactly, since the point is the rounding: 900.3f is about 900.299988, so a top kept
    // in double precision would differ by some 0.00001 and fail here.
    EXPECT_EQ(flippedScreenBounds(odd, {0, 0, 10, 10}).minY(), static_cast<double>(900.3f) - 10);
}

TEST(Flip, GlobalTopOfEachScreen) {
    // The global top is the first screen's top minus the screen's own top. For the screen above
    // that is 900 - 1980 = -1080, for the one below 900 - 0 = 900, and for the external with its
    // top at 900 it is 0.
    const std::vector<ScreenValue> s = {laptop(), screen(kExternal), screen({-240, 900, 1920, 1080}),
                                        screen({0, -1080, 1920, 1080})};
    EXPECT_DOUBLE_EQ(globalTopOfScreen(s, 0), 0);
    EXPECT_DOUBLE_EQ(globalTopOfScreen(s, 1), 0);
    EXPECT_DOUBLE_EQ(globalTopOfScreen(s, 2), -1080);
    EXPECT_DOUBLE_EQ(globalTopOfScreen(s, 3), 900);
}

// ---------------------------------------------------------------- lookups

TEST(Lookups, PointerTestAtScreenEdges) {
    const std::vector<ScreenValue> s = {laptop(), screen(kExternal, 25)};
    struct Case {
        // The two lookups differ only in which horizontal edge belongs to a screen: the pointer
        // test takes the top and leaves out the bottom, the point test does the reverse. Both take
        // the left edge and leave out the right one, so x = 3360 is already off the external
        // screen.
        ns::Point p;
        std::optional<ScreenIndex> pointer, point;
    };
    const Case cases[] = {
        {{100, 900}, 0, std::nullopt},   // top edge: the pointer belongs, the point does not
        {{100, 0}, std::nullopt, 0},     // bottom edge: the other way round
        {{100, 0.5}, 0, 0},
        {{1439.9, 450}, 0, 0},
        {{1440, 450}, 1, 1},             // a shared edge belongs to the screen on the right
        {{2000, 900}, 1, std::nullopt},  // top edge of the external
        {{2000, -180}, std::nullopt, 1}, // bottom edge of the external
        {{-1, 450}, std::nullopt, std::nullopt},
        {{3360, 0}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ns::stringFromPoint(c.p));
        EXPECT_EQ(screenWithMouseCursor(s, c.p), c.pointer);
        EXPECT_EQ(screenWithPoint(s, c.p), c.point);
    }
    // Returns the whole frame of the screen, menu bar included. A pointer on no screen gives the
    // zero rectangle, as the next check shows, so a caller has to expect an empty size.
    expectFrame(screenRectForMonitorThatContainsMouse(s, {2000, 100}), kExternal, kExactFrame);
    expectFrame(screenRectForMonitorThatContainsMouse(s, {-5, 100}), {}, kExactFrame);
    // The main monitor is the first in the list, and its full height of 900 is returned rather
    // than the visible 875.
    expectFrame(screenRectForMainMonitor(s), {0, 0, 1440, 900}, kExactFrame);
    expectFrame(screenRectForMainMonitor({}), {}, kExactFrame);
}

TEST(Lookups, WindowRectBelongsToTheScreenHoldingItsCentre) {
    // Laptop without a Dock, so the centre flip uses 875 (its usable height).
    const ScreenLayout l = layout({laptop(), screen({1440, 0, 1440, 900}, 25), screen(kLeftExternal, 25),
                                   screen({-240, 900, 1920, 1080}, 25)});
    const KDSettings s;
    struct Case {
        std::string name;
        ns::Rect window;
        std::optional<ScreenIndex> expected;
    };
    // A window's centre lying on an edge counts for both neighbours, and the list order decides:
    // 1340 + 100 = 1440 goes to the laptop, and so does -100 + 100 = 0. This differs from the
    // point test above, where x = 1440 belongs to the screen on the right.
    const Case cases[] = {
        {"inside the laptop", {100, 100, 600, 400}, 0},
        {"centre on the laptop's shared right edge: the first in order", {1340, 100, 200, 300}, 0},
        {"centre one point past the edge", {1341, 100, 200, 300}, 1},
        {"centre on the left screen's shared edge with the laptop", {-100, 100, 200, 300}, 0},
        {"on the screen to the left", {-1500, 200, 600, 400}, 2},
        {"on the screen above", {0, -800, 600, 400}, 3},
        {"far away", {9000, 9000, 10, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is given with y growing downwards, so an origin of -800 lies above the laptop
        // and has to be flipped before it can match the screen that starts at y 900.
        EXPECT_EQ(screenWithWindowRect(l, s, c.window), c.expected);
    }
}

TEST(Lookups, CentreIsFlippedWithTheFirstScreensFrameHeight) {
    // Laptop with a 70-point Dock (usable height 805) above a screen below it.
    const ScreenLayout l = layout({laptop(Dock::Bottom, 70), screen({0, -1080, 1920, 1080}, 25)});
    const KDSettings s;
    // The whole frame height, not the usable 805. A centre 830 points down would flip to 805 - 830
    // = -25 and count as the lower screen, while 900 - 830 = 70 keeps it on the laptop.
    EXPECT_DOUBLE_EQ(firstScreenHeight(l.screens), 900);
    // The centre in x is 100 + 400 / 2 = 300. In y it is 700 + 50 = 750 points down, which becomes
    // 900 - 750 = 150.
    const ns::Point c = windowCentreInScreenCoordinates({100, 700, 400, 100}, 900);
    EXPECT_DOUBLE_EQ(c.x, 300);
    EXPECT_DOUBLE_EQ(c.y, 150);
    // A window whose centre is within the menu-bar-and-Dock height of the
    // laptop's bottom is still on the laptop; past its bottom edge it is on
    // the screen below.
    EXPECT_EQ(screenWithWindowRect(l, s, {100, 780, 400, 100}), 0);
    // The centre is 860 + 50 = 910 points down, so it flips to -10 and falls inside the second
    // screen, which spans -1080 to 0.
    EXPECT_EQ(screenWithWindowRect(l, s, {100, 860, 400, 100}), 1);
}

TEST(Lookups, MenuBarScreenAndCarbonPoints) {
    const std::vector<ScreenValue> s = {laptop(), screen(kExternal)};
    EXPECT_EQ(screenWithMenuBar(s), 0);
    EXPECT_FLOAT_EQ(menuScreenHeight(s), 900);
    // Both conversions subtract y from the first screen's height, 900 - 10 = 890, so applying them
    // one after the other gives the starting point back.
    const ns::Point q = carbonPointFrom(s, {10, 10});
    EXPECT_DOUBLE_EQ(q.x, 10);
    EXPECT_DOUBLE_EQ(q.y, 890);
    const ns::Point back = cocoaPointFrom(s, q);
    EXPECT_DOUBLE_EQ(back.y, 10);
    // An empty list gives no index here, but the height becomes 0 and the conversion still runs: 0
    // - 10 = -10.
    EXPECT_EQ(screenWithMenuBar({}), std::nullopt);
    EXPECT_FLOAT_EQ(menuScreenHeight({}), 0);
    EXPECT_DOUBLE_EQ(carbonPointFrom({}, {10, 10}).y, -10);
}

TEST(Lookups, ScreenInADirection) {
    // Left external, laptop, right external in a row; a screen above the laptop.
    const ScreenLayout l = layout({laptop(), screen({1440, 0, 1920, 1080}, 25), screen({-1920, 0, 1920, 1080}, 25),
                                   screen({0, 900, 1440, 900}, 25)});
    const KDSettings s;
    // Lies on the right external screen, index 1. Rows with origin 3 or count -1 depend on it.
    const ns::Point onRight{2000, 500};
    // In window coordinates its centre is at x -1200, on the left external screen, index 2. Rows
    // with origin 1 start from there.
    const ns::Rect windowOnLeft{-1500, 200, 600, 400};
    struct Case {
        std::string name;
        // As the rows show, directions 1 to 4 are left, right, up and down. Origin 0 starts at the
        // first screen, 1 at the window's and 3 at the pointer's. A count of -1 or -2 is no
        // distance: it asks for the pointer's screen or for the one whose frame equals the
        // matching rectangle.
        int direction, count, origin;
        ns::Rect matching;
        std::optional<ScreenIndex> expected;
    };
    // Going on past the end stops at the last screen reached, but a start with no neighbour on
    // that side wraps to the farthest screen opposite. So two steps right from the laptop end at
    // 1, while one step right from 1 goes to 2. Two steps right from the window's screen pass
    // through 0 and end at 1.
    const Case cases[] = {
        {"one to the right of the first screen", 2, 1, 0, {}, 1},
        {"two to the right stops at the last", 2, 2, 0, {}, 1},
        {"one to the left", 1, 1, 0, {}, 2},
        {"one up", 3, 1, 0, {}, 3},
        {"nothing below wraps to the farthest above", 4, 1, 0, {}, 3},
        {"from the pointer's screen to the right wraps to the far left", 2, 1, 3, {}, 2},
        {"from the window's screen to the right", 2, 1, 1, {}, 0},
        {"from the window's screen two to the right", 2, 2, 1, {}, 1},
        {"the pointer's screen", 1, -1, 0, {}, 1},
        {"the screen with a given frame", 1, -2, 0, {-1920, 0, 1920, 1080}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
                      l, s, onRight, c.direction, c.count, windowOnLeft, c.origin, c.matching),
                  c.expected);
    }
    // No start screen, no result.
    EXPECT_EQ(findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
                  l, s, {-9000, -9000}, 2, 1, windowOnLeft, 3, {}),
              std::nullopt);
    // An empty layout has no first screen to start from, so the result is empty even with origin
    // 0.
    EXPECT_EQ(findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
                  layout({}), s, onRight, 2, 1, windowOnLeft, 0, {}),
              std::nullopt);
    // A single screen has nowhere to go.
    EXPECT_EQ(findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
                  layout({laptop()}), s, onRight, 2, 1, windowOnLeft, 0, {}),
              0);
}

} // namespace
