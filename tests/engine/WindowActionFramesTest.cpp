/*
 * Checks the arithmetic that turns a window action into a frame, on screen layouts given as plain
 * values. Most tests build a World and hand it to planWindowAction, which settles the source
 * screen, the target screen and then the frame; others call single steps directly, from the screen
 * choice to the correction after placing. Screens are given with y upward from the first screen's
 * lower edge, windows and expected frames with y downward from its upper edge, so the same place
 * has different numbers in the two.
 */
#include "engine/WindowActionFrames.h"
#include "engine/WindowActionTable.h"

#include "tests/engine/EveryActionOnTheLaptop.h"
#include "tests/engine/ScreenLayouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace testscreens;
namespace wa = WindowAction;

namespace {

// What planWindowAction takes besides the request, held by value so that a test can alter one
// setting for itself alone.
struct World {
    ScreenLayout layout;
    KDSettings settings;
    AppSnapValues app;
};

// Snap sizes keep their defaults, which give halves. Padding is set even when it is 0, so the
// unpadded expectations do not hang on the default in KDSettings.
World world(ScreenLayout l, float padding = 0) {
    World w{std::move(l), {}, {}};
    w.settings.padding = padding;
    return w;
}

// Leaves isSmooth and the pointer at their defaults, so the request stands for a keyboard action
// until a test sets them.
ActionRequest request(QLNWindowActionID a, ns::Rect window) {
    ActionRequest r;
    r.action = a;
    r.window = window;
    return r;
}

// The frame a keyboard action gives the window: its centre picks the screen.
std::optional<ns::Rect> placed(const World& w, QLNWindowActionID a, ns::Rect window) {
    // Passes on only placed, the frame after the drawer and edge adjustments; tests that want the
    // frame before them read recorded from the plan.
    const ActionPlan p = planWindowAction(w.layout, w.settings, w.app, request(a, window));
    if (!p.frames) return std::nullopt;
    return p.frames->placed;
}

struct FrameCase {
    QLNWindowActionID action;
    ns::Rect expected;
};

// Plans each case from the same window, as no case changes w. A missing frame ends only this
// helper: the rows after it go unchecked while the calling test runs on. The tolerance of 1e-3
// lets through the rounding in thirds and in fractions such as 0.6.
void expectFrames(const World& w, ns::Rect window, const std::vector<FrameCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action));
        auto f = placed(w, c.action, window);
        ASSERT_TRUE(f.has_value());
        expectFrame(*f, c.expected, 1e-3);
    }
}

// Its centre is at (400, 300), on the laptop, so as the window of a keyboard action it picks
// screen 0.
const ns::Rect kWindow{100, 100, 600, 400};
// The upper edge is level with the laptop's: -180 + 1080 = 900. Downward the screen runs from 0 to
// 1080, lower than the laptop's 900.
const ns::Rect kExternal{1440, -180, 1920, 1080};
const ns::Rect kLeftExternal{-1920, -180, 1920, 1080};
// Stands on the laptop's upper edge, y = 900, so downward it covers -1080 to 0; with a bar of 25
// the usable part begins at -1055.
const ns::Rect kAbove{-240, 900, 1920, 1080};

// ---------------------------------------------------------------- one screen

TEST(ActionFrames, LeftHalfOnTheLaptopScreen) {
    expectFrames(world(layout({laptop()})), kWindow, {{wa::LeftHalf, {0, 25, 720, 875}}});
}

TEST(ActionFrames, PaddingOfTenOnHalves) {
    // The upper and left edges are inset by half the padding, 5. A half loses three quarters of
    // the padding in width, 720 - 7.5 = 712.5, while the full height loses all 10. The right half
    // starts a third of the padding past the middle, at 723.33, not at 725.
    expectFrames(world(layout({laptop()}), 10), kWindow,
                 {{wa::LeftHalf, {5, 30, 712.5, 865}}, {wa::RightHalf, {720 + 10.0 / 3, 30, 712.5, 865}}});
}

TEST(ActionFrames, EveryActionWithoutPadding) {
    // The table's frames hold for its own window, kEveryActionWindow, since actions that keep a
    // size or a position depend on the window they start from.
    std::vector<FrameCase> cases;
    for (const auto& c : test::everyActionOnTheLaptop()) cases.push_back({c.action, c.frame});
    expectFrames(world(layout({laptop()})), test::kEveryActionWindow, cases);
}

TEST(ActionFrames, EveryActionWithPadding) {
    // The thirds begin 3.33 past their unpadded x; one third is 480 - 5 = 475 wide, two thirds 960
    // - 5 = 955. The lower row starts at 462.5 + 2.5 = 465 and ends at 465 + 430 = 895, 5 above
    // the screen's edge.
    const double third = 10.0 / 3;
    expectFrames(world(layout({laptop()}), 10), kWindow,
                 {
                     {wa::Maximize, {5, 30, 1430, 865}},
                     {wa::FullHeight, {100, 30, 600, 865}},
                     {wa::TopLeftQuarter, {5, 30, 712.5, 430}},
                     {wa::TopRightQuarter, {720 + third, 30, 712.5, 430}},
                     {wa::BottomLeftQuarter, {5, 465, 712.5, 430}},
                     {wa::BottomRightQuarter, {720 + third, 465, 712.5, 430}},
                     {wa::TopHalf, {5, 30, 1430, 430}},
                     {wa::BottomHalf, {5, 465, 1430, 430}},
                     // Centred across without padding, down by y0 - p/2.
                     {wa::Center, {420, 262.5, 600, 400}},
                     {wa::LeftThird, {third, 30, 475, 865}},
                     {wa::MiddleThird, {480 + third, 30, 475, 865}},
                     {wa::RightThird, {960 + third, 30, 475, 865}},
                     {wa::TopLeftWithoutResizing, {5, 30, 600, 400}},
                     {wa::TopRightWithoutResizing, {835, 30, 600, 400}},
                     {wa::LeftTwoThirds, {third, 30, 955, 865}},
                     {wa::RightTwoThirds, {480 + third, 30, 955, 865}},
                 });
}

TEST(ActionFrames, MaximizeCanIgnoreThePadding) {
    World w = world(layout({laptop()}), 10);
    // Frees Maximize itself. With one screen the next monitor is the same screen, so the second
    // row shows the padding still in force for the other action.
    w.settings.noPaddingForMaximize = true;
    expectFrames(w, kWindow, {{wa::Maximize, {0, 25, 1440, 875}}, {wa::MaximizeOnNextMonitor, {5, 30, 1430, 865}}});
}

TEST(ActionFrames, FractionsOtherThanHalf) {
    World w = world(layout({laptop()}));
    // The sizes are fractions of the width; heights stay halves. Right-hand windows are measured
    // from the right edge: 0.4 of 1440 is 576, so the right half starts at 1440 - 576 = 864. The
    // upper quarters meet at 432, while the lower ones leave 360 to 576 free, which shows that
    // each corner has its own size.
    w.app.leftSnapSize = 0.6;
    w.app.rightSnapSize = 0.4;
    w.app.topLeftSnapSize = 0.3;
    w.app.topRightSnapSize = 0.7;
    // The lower quarters go by their own sizes.
    w.app.bottomLeftSnapSize = 0.25;
    w.app.bottomRightSnapSize = 0.6;
    expectFrames(w, kWindow,
                 {
                     {wa::LeftHalf, {0, 25, 864, 875}},
                     {wa::RightHalf, {864, 25, 576, 875}},
                     {wa::TopLeftQuarter, {0, 25, 432, 437.5}},
                     {wa::BottomLeftQuarter, {0, 462.5, 360, 437.5}},
                     {wa::TopRightQuarter, {432, 25, 1008, 437.5}},
                     {wa::BottomRightQuarter, {576, 462.5, 864, 437.5}},
                     {wa::Maximize, {0, 25, 1440, 875}}, // untouched by the fractions
                 });
    w.settings.padding = 10;
    expectFrames(w, kWindow, {{wa::RightHalf, {864 + 10.0 / 3, 30, 568.5, 865}}});
}

TEST(ActionFrames, IdsWithoutAFrameRuleGiveNone) {
    const World w = world(layout({laptop()}));
    // The four bare numbers are ids that engineHandles refuses as well, as the last test shows. A
    // source screen is still chosen and only the frame is missing; the false flag tells this from
    // a move that is replaced by centring.
    for (QLNWindowActionID a : {wa::RestoreOldSize, wa::OverviewMenu, wa::Cycle, wa::QuitApplication,
                                wa::HideApplication, wa::CloseWindow, wa::MinimizeWindow, wa::SaveLayout1,
                                wa::RestoreLayout4, wa::FloatOnTop, QLNNoAction, 22, 101, 103, 42}) {
        SCOPED_TRACE(a);
        const ActionPlan p = planWindowAction(w.layout, w.settings, w.app, request(a, kWindow));
        EXPECT_TRUE(p.choice.source.has_value());
        EXPECT_FALSE(p.frames.has_value());
        EXPECT_FALSE(p.centerOnNextMonitorInstead);
    }
}

// ---------------------------------------------------------------- Docks

TEST(ActionFrames, DockOnTheLeft) {
    // The Dock takes 70 from the width, and the halves divide what is left: 1370 / 2 = 685, the
    // right one from 70 + 685 = 755. Centring is within the usable part too: 70 + (1370 - 600) / 2
    // = 455.
    expectFrames(world(layout({laptop(Dock::Left, 70)})), kWindow,
                 {
                     {wa::Maximize, {70, 25, 1370, 875}},
                     {wa::LeftHalf, {70, 25, 685, 875}},
                     {wa::RightHalf, {755, 25, 685, 875}},
                     {wa::Center, {455, 262.5, 600, 400}},
                     {wa::TopRightWithoutResizing, {840, 25, 600, 400}},
                 });
}

TEST(ActionFrames, DockOnTheRight) {
    // Right-hand actions end at the Dock's edge, x = 1370, so the window that keeps its size
    // starts at 1370 - 600 = 770.
    expectFrames(world(layout({laptop(Dock::Right, 70)})), kWindow,
                 {
                     {wa::Maximize, {0, 25, 1370, 875}},
                     {wa::RightHalf, {685, 25, 685, 875}},
                     {wa::RightThird, {1370 - 1370.0 / 3, 25, 1370.0 / 3, 875}},
                     {wa::TopRightWithoutResizing, {770, 25, 600, 400}},
                 });
}

TEST(ActionFrames, DockAtTheBottom) {
    expectFrames(world(layout({laptop(Dock::Bottom, 70)})), kWindow,
                 {
                     {wa::Maximize, {0, 25, 1440, 805}},
                     {wa::BottomHalf, {0, 427.5, 1440, 402.5}}, // ends on the Dock's top edge
                     {wa::BottomRightQuarter, {720, 427.5, 720, 402.5}},
                     {wa::Center, {420, 227.5, 600, 400}},
                 });
}

TEST(ActionFrames, HiddenDockOnTheLeftUsesTheWholeWidth) {
    // An inset of 4 is taken for a hidden Dock, so the halves are of 1440 and not of 1436. With
    // the setting on, 4 points stay free and the rest is halved: (1440 - 4) / 2 = 718.
    World w = world(layout({laptop(Dock::Left, 4)}));
    expectFrames(w, kWindow, {{wa::LeftHalf, {0, 25, 720, 875}}, {wa::RightHalf, {720, 25, 720, 875}}});
    // Either spelling of the four-points setting keeps them free.
    w.settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide = true;
    expectFrames(w, kWindow, {{wa::LeftHalf, {4, 25, 718, 875}}});
    w.settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide = false;
    w.settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide = true;
    expectFrames(w, kWindow, {{wa::LeftHalf, {4, 25, 718, 875}}});
}

// An inset of the usable frame on the left by less than 7 points is an
// auto-hidden Dock (the whole frame is divided); 7 points or more is a Dock
// that is shown.
TEST(ActionFrames, HiddenDockInsetAtItsLimits) {
    const struct {
        double inset;
        ns::Rect leftHalf;
    } cases[] = {{6, {0, 25, 720, 875}}, {6.99, {0, 25, 720, 875}}, {7, {7, 25, 716.5, 875}}};
    // At 7 the inset is left free and the rest is halved, (1440 - 7) / 2 = 716.5; the row with
    // 6.99 shows that the limit is not rounded to whole points.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inset);
        expectFrames(world(layout({laptop(Dock::Left, c.inset)})), kWindow, {{wa::LeftHalf, c.leftHalf}});
    }
}

TEST(ActionFrames, FourFreePointsAlsoOnAScreenLeftOfTheFirst) {
    // The free points are counted from this screen's own left edge: -1920 + 4 = -1916, with a
    // width of (1920 - 4) / 2 = 958.
    World w = world(layout({laptop(), screen(kLeftExternal, 25, Dock::Left, 4)}));
    const ns::Rect onLeft{-1500, 200, 600, 400};
    expectFrames(w, onLeft, {{wa::LeftHalf, {-1920, 25, 960, 1055}}});
    w.settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide = true;
    expectFrames(w, onLeft, {{wa::LeftHalf, {-1916, 25, 958, 1055}}});
}

TEST(ActionFrames, HiddenDockAtTheBottom) {
    // At the bottom a small inset is not ignored as it is on the left: the 4 points stay out of
    // the frame, 875 - 4 = 871, and the lower half starts at 25 + 435.5 = 460.5.
    expectFrames(world(layout({laptop(Dock::Bottom, 4)})), kWindow,
                 {{wa::Maximize, {0, 25, 1440, 871}}, {wa::BottomHalf, {0, 460.5, 1440, 435.5}}});
}

TEST(ActionFrames, DockPositionForTheSizeRequest) {
    struct Case {
        std::string name;
        ScreenLayout layout;
        // 0 means no Dock at a side, 1 the right and 2 the left. dockWidthRight is the width of a
        // Dock on the right, -1 for one on the left, and empty when neither side has one.
        int position;
        std::optional<double> dockWidthRight;
    };
    ScreenLayout strip = layout({laptop()});
    strip.stageManagerEnabled = true;
    // The result does not tell this strip from a Dock: the gap of 150 gives position 2 with no
    // Dock in the layout.
    strip.stageManagerLeftGap = 150;
    const Case cases[] = {
        {"no Dock", layout({laptop()}), 0, std::nullopt},
        {"bottom Dock", layout({laptop(Dock::Bottom, 70)}), 0, std::nullopt},
        {"left Dock", layout({laptop(Dock::Left, 70)}), 2, -1.0},
        {"hidden left Dock", layout({laptop(Dock::Left, 4)}), 2, -1.0},
        {"right Dock", layout({laptop(Dock::Right, 70)}), 1, 70.0},
        {"a strip on the left reads as a left Dock", strip, 2, -1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ActionPlan p = planWindowAction(c.layout, KDSettings{}, AppSnapValues{}, request(wa::LeftHalf, kWindow));
        EXPECT_EQ(p.dock.position, c.position);
        EXPECT_EQ(p.dock.dockWidthRight, c.dockWidthRight);
    }
}

// ---------------------------------------------------------------- several screens

TEST(ActionFrames, ExternalScreenToTheRight) {
    // The Dock is on the laptop alone, so the external screen keeps 1080 - 25 = 1055, and
    // maximizing on the next monitor from there gets the laptop's 805.
    const World w = world(layout({laptop(Dock::Bottom, 70), screen(kExternal, 25)}));
    const ns::Rect onExternal{1600, 100, 800, 600};
    expectFrames(w, onExternal,
                 {
                     {wa::Maximize, {1440, 25, 1920, 1055}},
                     {wa::LeftHalf, {1440, 25, 960, 1055}},
                     // Below the upper half, the menu bar counted once.
                     {wa::BottomHalf, {1440, 552.5, 1920, 527.5}},
                     {wa::MaximizeOnNextMonitor, {0, 25, 1440, 805}}, // wraps to the laptop
                 });
    expectFrames(w, kWindow,
                 {
                     {wa::MaximizeOnNextMonitor, {1440, 25, 1920, 1055}},
                     {wa::LeftHalfOnNextMonitor, {1440, 25, 960, 1055}},
                     {wa::CenterOnNextMonitor, {2100, 352.5, 600, 400}},
                 });
    // The frame is read before the bottom clamp takes part. A half computed too low would be
    // pushed up to 552.5 in placed and go unnoticed there.
    const ActionPlan p = planWindowAction(w.layout, w.settings, w.app, request(wa::BottomHalf, onExternal));
    ASSERT_TRUE(p.frames);
    EXPECT_DOUBLE_EQ(p.frames->recorded.minY(), 552.5) << "computed so, not held there by the clamp";
    const ActionPlan centre =
        planWindowAction(w.layout, w.settings, w.app, request(wa::CenterOnNextMonitor, kWindow));
    // The plan names the action it carried out: once the target screen is chosen, centring there
    // is an ordinary Center.
    EXPECT_EQ(centre.action, wa::Center);
    EXPECT_EQ(centre.screens.target, 1u);
}

TEST(ActionFrames, ExternalScreenWithoutItsOwnMenuBar) {
    World w = world(layout({laptop(), screen(kExternal)}));
    // Without separate spaces the menu bar is on the first screen alone, so the external one
    // offers its full 1080 from y = 0 and halves of 540.
    w.layout.menuBar.screensHaveSeparateSpaces = false;
    const ns::Rect onExternal{1600, 100, 800, 600};
    expectFrames(w, onExternal,
                 {
                     {wa::TopHalf, {1440, 0, 1920, 540}},
                     {wa::BottomHalf, {1440, 540, 1920, 540}},
                     {wa::Maximize, {1440, 0, 1920, 1080}},
                 });
    expectFrames(w, kWindow, {{wa::Maximize, {0, 25, 1440, 875}}}); // the first screen keeps its bar
}

TEST(ActionFrames, ScreenToTheLeftAtNegativeCoordinates) {
    // The halves meet at -1920 + 960 = -960; a negative origin must be added like any other and
    // not taken for an offset from 0.
    const World w = world(layout({laptop(), screen(kLeftExternal, 25)}), 0);
    const ns::Rect onLeft{-1500, 200, 600, 400};
    expectFrames(w, onLeft,
                 {
                     {wa::LeftHalf, {-1920, 25, 960, 1055}},
                     {wa::RightHalf, {-960, 25, 960, 1055}},
                     {wa::BottomRightQuarter, {-960, 552.5, 960, 527.5}},
                     {wa::MaximizeOnNextMonitor, {0, 25, 1440, 875}},
                 });
    expectFrames(w, kWindow, {{wa::MaximizeOnNextMonitor, {-1920, 25, 1920, 1055}}});
}

TEST(ActionFrames, ScreenAboveTheFirst) {
    // The usable part runs from -1055 to 0, so the lower half begins at -1055 + 527.5 = -527.5 and
    // a centred window at -1055 + (1055 - 400) / 2 = -727.5.
    const World w = world(layout({laptop(), screen(kAbove, 25)}));
    const ns::Rect onAbove{0, -800, 600, 400};
    expectFrames(w, onAbove,
                 {
                     {wa::Maximize, {-240, -1055, 1920, 1055}},
                     {wa::TopHalf, {-240, -1055, 1920, 527.5}},
                     {wa::BottomHalf, {-240, -527.5, 1920, 527.5}}, // ends on the shared edge
                     {wa::Center, {420, -727.5, 600, 400}},
                     {wa::MaximizeOnNextMonitor, {0, 25, 1440, 875}},
                 });
}

TEST(ActionFrames, ThreeScreens) {
    // The next monitor goes by the order of the list: screen 1 leads to 2, and 2 back to 0.
    // Centring keeps the 800 x 600 size: 3360 + (1920 - 800) / 2 = 3920.
    const World w = world(layout({laptop(), screen(kExternal, 25), screen({3360, -180, 1920, 1080}, 25)}));
    expectFrames(w, {1600, 100, 800, 600},
                 {
                     {wa::CenterOnNextMonitor, {3920, 252.5, 800, 600}},
                     {wa::MaximizeOnNextMonitor, {3360, 25, 1920, 1055}},
                 });
    expectFrames(w, {3500, 100, 800, 600}, {{wa::MaximizeOnNextMonitor, {0, 25, 1440, 875}}});
}

// ---------------------------------------------------------------- move to the next monitor

TEST(MoveToNextMonitor, EqualScreensKeepOffsetAndSize) {
    struct Case {
        std::string name;
        ScreenLayout layout;
        ns::Rect window;
        ns::Rect expected;
    };
    // The offset from the source screen's corner is carried over to the target. 200 becomes 1440 +
    // 200 = 1640; back from 1650.7 the offset 210.7 loses its fraction; from above, 300 + 500 =
    // 800 across and -800 + 900 = 100 down. Only the two screens concerned must be equal in size:
    // in the fifth row the first one differs.
    const Case cases[] = {
        {"laptop to the screen on its right", layout({laptop(), screen({1440, 0, 1440, 900}, 25)}),
         {200, 100, 600, 400}, {1640, 100, 600, 400}},
        {"and back, the offset truncated", layout({laptop(), screen({1440, 0, 1440, 900}, 25)}),
         {1650.7, 100, 600, 400}, {210, 100, 600, 400}},
        {"from a screen below the laptop", layout({laptop(), screen({0, -900, 1440, 900}, 25)}),
         {200, 1000, 600, 400}, {200, 100, 600, 400}},
        {"from a screen above that reaches left of x = 0",
         layout({laptop(), screen({-500, 900, 1440, 900}, 25)}), {300, -800, 400, 300}, {800, 100, 400, 300}},
        {"between two screens both unlike the first",
         layout({laptop(), screen(kExternal, 25), screen({3360, -180, 1920, 1080}, 25)}), {1600, 100, 800, 600},
         {3520, 100, 800, 600}},
        {"from a screen with a hidden left Dock the offset counts from its edge",
         layout({laptop(Dock::Left, 4), screen({1440, 0, 1440, 900}, 25)}), {200, 100, 600, 400},
         {1640, 100, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const World w = world(c.layout);
        auto f = placed(w, wa::MoveToNextMonitor, c.window);
        ASSERT_TRUE(f);
        expectFrame(*f, c.expected, kExactFrame);
    }
}

TEST(MoveToNextMonitor, DifferentSizesCentreOnTheNextMonitorInstead) {
    // 1440 x 900 against 1920 x 1080: the size is not kept, so the plan has no frame and raises
    // the flag. Empty frames alone do not mean that an action has no rule; the flag has to be
    // looked at as well.
    const World w = world(layout({laptop(), screen(kExternal, 25)}));
    const ActionPlan p = planWindowAction(w.layout, w.settings, w.app, request(wa::MoveToNextMonitor, kWindow));
    EXPECT_TRUE(p.centerOnNextMonitorInstead);
    EXPECT_FALSE(p.frames);
    EXPECT_FALSE(nextMonitorKeepsSize(w.layout.screens, 0, 1));
    EXPECT_FALSE(frameForAction(w.layout, w.settings, w.app, wa::MoveToNextMonitor, kWindow,
                                resolveActionScreens(w.layout, w.settings, 0, 1)));
}

// ---------------------------------------------------------------- screen choice

struct Pair {
    // Two equal screens that meet at x = 1440. The points count y upward, like the screens, so y =
    // 0 is the lower edge.
    std::vector<ScreenValue> screens = {laptop(), screen({1440, 0, 1440, 900}, 25)};
    ns::Point onLeft{500, 500};
    ns::Point onRight{2000, 500};
};

TEST(ScreenChoice, WhoPicksTheScreen) {
    const Pair s;
    struct Case {
        std::string name;
        QLNWindowActionID action;
        // isSmooth marks a drop, or the second call made for the pointer's monitor; pending stands
        // for a Snap Area drop under way. Where centre and pointer are on different screens, the
        // index found tells which of them decided.
        bool isSmooth, pending, onMouseMonitor;
        ns::Point centre, pointer;
        std::optional<ScreenIndex> source;
    };
    const Case cases[] = {
        {"a keyboard action: the window's centre", wa::LeftHalf, false, false, false, s.onLeft, s.onRight, 0},
        {"a drop: the pointer", wa::LeftHalf, true, false, false, s.onLeft, s.onRight, 1},
        {"on the pointer's monitor, keyboard: none in the first call", wa::LeftHalf, false, false, true, s.onLeft,
         s.onRight, std::nullopt},
        {"on the pointer's monitor, second call", wa::LeftHalf, true, false, true, s.onLeft, s.onRight, 1},
        {"next-monitor actions follow the window", wa::MaximizeOnNextMonitor, false, false, true, s.onLeft,
         s.onRight, 0},
        {"next-monitor drop follows the window", wa::MaximizeOnNextMonitor, true, false, false, s.onRight,
         s.onLeft, 1},
        {"a pending Snap Area drop lets the pointer decide", wa::MaximizeOnNextMonitor, true, true, false,
         s.onRight, s.onLeft, 0},
        {"pending only counts for drops", wa::MaximizeOnNextMonitor, false, true, false, s.onRight, s.onLeft, 1},
        {"a centre on the shared edge: the first screen", wa::LeftHalf, false, false, false, {1440, 500},
         s.onRight, 0},
        {"a centre off every screen", wa::LeftHalf, false, false, false, {5000, 500}, s.onRight, std::nullopt},
        {"a pointer on the bottom edge belongs to no screen", wa::LeftHalf, true, false, false, s.onLeft,
         {2000, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KDSettings settings;
        settings.windowActionOnMouseMonitor = c.onMouseMonitor;
        const auto choice = chooseSourceScreen(s.screens, c.action, c.isSmooth, c.centre, c.pointer, c.pending,
                                               settings);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.action, c.action);
        EXPECT_FALSE(choice.queueMoveWarning);
    }
}

TEST(ScreenChoice, PointersMonitorPutsALeftHalfOnThePointersScreen) {
    World w = world(layout({laptop(), screen({1440, 0, 1440, 900}, 25)}));
    // With this setting a keyboard action gets no screen in the first call. The second, marked
    // isSmooth, goes by the pointer at x = 2000 and so by screen 1, although the window is on
    // screen 0.
    w.settings.windowActionOnMouseMonitor = true;
    ActionRequest r = request(wa::LeftHalf, kWindow);
    r.pointer = {2000, 500};
    EXPECT_FALSE(planWindowAction(w.layout, w.settings, w.app, r).choice.source);
    r.isSmooth = true; // the second call
    const ActionPlan second = planWindowAction(w.layout, w.settings, w.app, r);
    ASSERT_TRUE(second.frames);
    expectFrame(second.frames->placed, {1440, 25, 720, 875}, kExactFrame);
    // Maximize on the next monitor still goes by the window's own screen.
    r.action = wa::MaximizeOnNextMonitor;
    r.isSmooth = false;
    const ActionPlan next = planWindowAction(w.layout, w.settings, w.app, r);
    ASSERT_TRUE(next.frames);
    expectFrame(next.frames->placed, {1440, 25, 1440, 875}, kExactFrame);
}

TEST(ScreenChoice, NineBecomesEightAfterTheFirstScreen) {
    const Pair s;
    KDSettings settings;
    struct Case {
        std::string name;
        QLNWindowActionID action;
        ns::Point centre;
        bool warningShowed;
        std::optional<ScreenIndex> source;
        bool warning;
    };
    // The action comes out as an 8 in each row. A 9 settled on the first screen queues no warning;
    // once the search has passed that screen the warning is queued as for an 8, even if no screen
    // is found. An 8 queues it until the setting says it was shown.
    const Case cases[] = {
        {"9 on the first screen", wa::MoveToNextMonitorFromSecond, s.onLeft, false, 0, false},
        {"9 on the second screen", wa::MoveToNextMonitorFromSecond, s.onRight, false, 1, true},
        {"9 off every screen", wa::MoveToNextMonitorFromSecond, {5000, 0}, false, std::nullopt, true},
        {"8 queues its warning", wa::MoveToNextMonitor, s.onLeft, false, 0, true},
        {"8 after the warning was shown", wa::MoveToNextMonitor, s.onRight, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.nextMonitorMoveWarningShowed = c.warningShowed;
        const auto choice = chooseSourceScreen(s.screens, c.action, false, c.centre, {}, false, settings);
        EXPECT_EQ(choice.source, c.source);
        EXPECT_EQ(choice.action, wa::MoveToNextMonitor);
        EXPECT_EQ(choice.queueMoveWarning, c.warning);
    }
    // With a single screen the second call gets an 8.
    const auto alone = chooseSourceScreen({laptop()}, wa::MoveToNextMonitorFromSecond, false, {5000, 0}, {}, false,
                                          settings);
    // The change to 8 takes place although no screen matched, so a second call has to be made with
    // the returned action.
    EXPECT_FALSE(alone.source);
    EXPECT_EQ(alone.action, wa::MoveToNextMonitor);
}

// A 9 dropped (the pointer picks the screen) counts as an ordinary action
// only while the first screen is tested: a window on the second screen
// dropped with the pointer on the first starts from the first and goes to
// the second, while an 8 from the start would look for the window's centre
// and send it to the first.
TEST(ScreenChoice, NineAsADrop) {
    const World w = world(layout({laptop(), screen({1440, 0, 1440, 900}, 25)}));
    struct Case {
        std::string name;
        ns::Rect window;
        ns::Point pointer;
        std::optional<ScreenIndex> source;
        ScreenIndex target;
    };
    // In the first row the 9 still counts as ordinary at screen 0, where the pointer is, so 0 is
    // the source and 1 the target. In the third the pointer misses screen 0, the 9 turns into an
    // 8, and the window's centre is not on screen 1 either, which leaves no source.
    const Case cases[] = {
        {"window on the second, pointer on the first", {1600, 200, 600, 400}, {500, 500}, 0, 1},
        {"window and pointer on the first", {100, 200, 600, 400}, {500, 500}, 0, 1},
        // Past the first screen it is an 8, which the pointer does not pick.
        {"window on the first, pointer on the second", {100, 200, 600, 400}, {2000, 500}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionRequest r = request(wa::MoveToNextMonitorFromSecond, c.window);
        r.isSmooth = true;
        r.pointer = c.pointer;
        const ActionPlan p = planWindowAction(w.layout, w.settings, w.app, r);
        EXPECT_EQ(p.choice.source, c.source);
        EXPECT_EQ(p.action, wa::MoveToNextMonitor);
        // Without a source the target means nothing, so the 0 in the last row is not compared.
        if (!c.source) continue;
        EXPECT_EQ(p.screens.target, c.target);
        EXPECT_TRUE(p.frames);
    }
}

TEST(ScreenChoice, TargetScreen) {
    struct Case {
        QLNWindowActionID action;
        ScreenIndex source;
        ScreenIndex target;
        QLNWindowActionID becomes;
    };
    // Next is the following index, with 0 after the last: of 3 screens, 2 leads to 0. A right half
    // stays on its source whether it is recorded or not. Centring is the one row whose id changes,
    // since on the target it is a plain Center.
    const Case cases[] = {
        {wa::LeftHalf, 1, 1, wa::LeftHalf},
        {wa::RightHalfUnrecorded, 1, 1, wa::RightHalfUnrecorded},
        {wa::MaximizeOnNextMonitor, 0, 1, wa::MaximizeOnNextMonitor},
        {wa::LeftHalfOnNextMonitor, 1, 2, wa::LeftHalfOnNextMonitor},
        {wa::MoveToNextMonitor, 2, 0, wa::MoveToNextMonitor},
        {wa::CenterOnNextMonitor, 2, 0, wa::Center},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const auto t = targetScreenFor(3, c.source, c.action);
        EXPECT_EQ(t.target, c.target);
        EXPECT_EQ(t.action, c.becomes);
    }
}

// ---------------------------------------------------------------- drawers, fixed sizes, clamp

TEST(FixedSizeWindows, RightSideActionsAlignTheRightEdge) {
    World w = world(layout({laptop()}), 10);
    ActionRequest r = request(wa::RightHalf, kWindow);
    // Reports a window that cannot be resized. Its own 600 points are then set against the right
    // inset, 1440 - 600 - 5 = 835, whatever x the action computed.
    r.sizeSettable = [] { return false; };
    for (QLNWindowActionID a : {wa::RightHalf, wa::RightHalfUnrecorded, wa::TopRightQuarter, wa::RightThird,
                                wa::RightTwoThirds}) {
        SCOPED_TRACE(a);
        r.action = a;
        const auto p = planWindowAction(w.layout, w.settings, w.app, r);
        ASSERT_TRUE(p.frames);
        EXPECT_DOUBLE_EQ(p.frames->placed.minX(), 1440 - 600 - 5);
    }
    // A window that can be resized is left at its computed x.
    r.action = wa::RightHalf;
    r.sizeSettable = [] { return true; };
    EXPECT_NEAR(planWindowAction(w.layout, w.settings, w.app, r).frames->placed.minX(), 720 + 10.0 / 3, 1e-9);
}

TEST(FixedSizeWindows, LowerRowAlignsTheBottomEdge) {
    struct Case {
        std::string name;
        ScreenLayout layout;
        float padding;
        QLNWindowActionID action;
        ns::Rect window;
        double x, y;
    };
    // The bottom edge is held, so y is the lower limit less the window's height: 900 - 5 - 600 =
    // 295 with padding, 830 - 500 = 330 above the Dock, 1080 - 700 = 380 on the external screen
    // and 0 - 700 = -700 on the one above. A right quarter is held at the right as well: 1440 -
    // 600 = 840.
    const Case cases[] = {
        {"laptop with padding", layout({laptop()}), 10, wa::BottomLeftQuarter, {100, 100, 600, 600}, 5, 295},
        {"laptop above its Dock", layout({laptop(Dock::Bottom, 70)}), 0, wa::BottomLeftQuarter,
         {100, 100, 600, 500}, 0, 330},
        {"right quarter aligns both edges", layout({laptop(Dock::Bottom, 70)}), 0, wa::BottomRightQuarter,
         {100, 100, 600, 500}, 840, 330},
        {"external screen", layout({laptop(), screen(kExternal, 25)}), 0, wa::BottomHalf, {1600, 100, 800, 700},
         1440, 380},
        {"screen above the first", layout({laptop(), screen(kAbove, 25)}), 0, wa::BottomHalf,
         {0, -1000, 600, 700}, -240, -700},
        // Shorter than the lower row: the bottom clamp moves it up to the row.
        {"short window", layout({laptop()}), 0, wa::BottomLeftQuarter, {100, 100, 600, 300}, 0, 462.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w = world(c.layout, c.padding);
        ActionRequest r = request(c.action, c.window);
        r.sizeSettable = [] { return false; };
        const auto p = planWindowAction(w.layout, w.settings, w.app, r);
        ASSERT_TRUE(p.frames);
        EXPECT_NEAR(p.frames->placed.minX(), c.x, 1e-9);
        EXPECT_NEAR(p.frames->placed.minY(), c.y, 1e-9);
    }
}

TEST(Drawers, NarrowTheWindowOnTheDrawersSide) {
    // A positive width is a drawer on the right and comes off the window's width. A negative one
    // is on the left and also moves x by 50, so the right edge stays where it was: 50 + 670 = 720.
    expectFrame(adjustForDrawer({0, 25, 720, 875}, 50), {0, 25, 670, 875}, kExactFrame);
    expectFrame(adjustForDrawer({0, 25, 720, 875}, -50), {50, 25, 670, 875}, kExactFrame);
    expectFrame(adjustForDrawer({0, 25, 720, 875}, 0), {0, 25, 720, 875}, kExactFrame);

    const World w = world(layout({laptop()}), 10);
    ActionRequest r = request(wa::LeftHalf, kWindow);
    r.drawerWidth = [] { return 50.0; };
    auto p = planWindowAction(w.layout, w.settings, w.app, r);
    ASSERT_TRUE(p.frames);
    // The recorded frame is that of the action itself; only the placed one makes room for the
    // drawer, 712.5 - 50 = 662.5.
    expectFrame(p.frames->recorded, {5, 30, 712.5, 865}, kExactFrame);
    expectFrame(p.frames->placed, {5, 30, 662.5, 865}, kExactFrame);
    // Top right without resizing stays against the right edge whatever the drawer did.
    r.action = wa::TopRightWithoutResizing;
    r.drawerWidth = [] { return -50.0; };
    p = planWindowAction(w.layout, w.settings, w.app, r);
    ASSERT_TRUE(p.frames);
    expectFrame(p.frames->placed, {835, 30, 550, 400}, kExactFrame);
}

TEST(BottomClamp, NothingEndsBelowTheBaseRectangle) {
    const std::vector<ScreenValue> s = {laptop(Dock::Bottom, 70)};
    const ns::Rect base{0, 70, 1440, 805}; // global 25 to 830
    // 500 + 400 = 900 passes 830 by 70, so y becomes 430, which ends exactly on the limit and
    // stays. This clamp looks at the lower edge only: -20 is above the usable part and is left
    // alone.
    expectFrame(clampToBottomOfBase({0, 500, 100, 400}, s, base), {0, 430, 100, 400}, kExactFrame);
    expectFrame(clampToBottomOfBase({0, 430, 100, 400}, s, base), {0, 430, 100, 400}, kExactFrame);
    expectFrame(clampToBottomOfBase({0, -20, 100, 400}, s, base), {0, -20, 100, 400}, kExactFrame);
}

TEST(TopClamp, ATitleBarStaysOnTheUsableFrame) {
    const std::vector<ScreenValue> s = {laptop(Dock::Bottom, 70)};
    const ns::Rect usable{0, 70, 1440, 805}; // global 25 to 830
    // Only the upper edge counts: -155 is brought down to 25, while x = -240 and the size stay,
    // though the frame then ends at 1080, below the usable part.
    expectFrame(keepTitleBarOnUsableFrame({-240, -155, 1920, 1055}, s, usable), {-240, 25, 1920, 1055}, kExactFrame);
    expectFrame(keepTitleBarOnUsableFrame({0, 25, 100, 400}, s, usable), {0, 25, 100, 400}, kExactFrame);
    expectFrame(keepTitleBarOnUsableFrame({0, 500, 100, 400}, s, usable), {0, 500, 100, 400}, kExactFrame);
}

// ---------------------------------------------------------------- read-back

TEST(ReadBack, CorrectionsAfterPlacing) {
    struct Case {
        std::string name;
        bool dontOverlap;
        double leftFraction, topLeftFraction;
        QLNWindowActionID action;
        // Where the window really is after placing, which may differ from what was asked; position
        // is the corrected corner, and placeAgain says whether the window is to be placed once
        // more.
        ns::Rect landed;
        ns::Point position;
        bool placeAgain;
    };
    // The usable part spans x = 0 to 1440, with its middle at 720. An end at 720 + 800 = 1520 is
    // 80 too far, so x becomes 640. A left-side window wider than its fraction ends at the middle:
    // 720 - 900 = -180. At 0.6 the limit is 864, so a width of 800 stays at x = 0. A changed
    // position can come with placeAgain false, and an unchanged one with true, so neither can be
    // inferred from the other.
    const Case cases[] = {
        {"landed where asked", false, 0.5, 0.5, wa::LeftHalf, {0, 25, 720, 875}, {0, 25}, false},
        {"under the menu bar", false, 0.5, 0.5, wa::LeftHalf, {0, 0, 720, 875}, {0, 25}, true},
        {"under the menu bar, maximize on the next monitor", false, 0.5, 0.5, wa::MaximizeOnNextMonitor,
         {0, 0, 1440, 875}, {0, 0}, false},
        {"past the right edge", false, 0.5, 0.5, wa::RightHalf, {720, 25, 800, 875}, {640, 25}, true},
        {"past the right edge without overlapping", true, 0.5, 0.5, wa::RightHalf, {720, 25, 800, 875},
         {640, 25}, false},
        {"the overflow decides over the menu bar", true, 0.5, 0.5, wa::RightHalf, {720, 0, 800, 875},
         {640, 25}, false},
        {"a wide left half pulled back to the middle", true, 0.5, 0.5, wa::LeftHalf, {0, 25, 900, 875},
         {-180, 25}, true},
        {"wider than half but within its fraction", true, 0.6, 0.5, wa::LeftHalf, {0, 25, 800, 875}, {0, 25},
         true},
        {"wider than its fraction", true, 0.6, 0.5, wa::LeftHalf, {0, 25, 900, 875}, {-180, 25}, true},
        {"a top-left quarter past its fraction", true, 0.5, 0.3, wa::TopLeftQuarter, {0, 25, 800, 437.5},
         {-80, 25}, true},
        {"a bottom-left quarter within it", true, 0.5, 0.6, wa::BottomLeftQuarter, {0, 462.5, 800, 437.5},
         {0, 462.5}, true},
        {"top left without resizing always goes back", true, 0.5, 0.5, wa::TopLeftWithoutResizing,
         {0, 25, 800, 400}, {-80, 25}, true},
        {"a right half is no left-side action", true, 0.5, 0.5, wa::RightHalf, {0, 25, 800, 875}, {0, 25}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World w = world(layout({laptop()}));
        w.settings.QLNDontOverlap = c.dontOverlap;
        w.app.leftSnapSize = c.leftFraction;
        // The quarter's own fraction, upper or lower.
        w.app.topLeftSnapSize = w.app.bottomLeftSnapSize = c.topLeftFraction;
        const auto sc = resolveActionScreens(w.layout, w.settings, 0, 0);
        const auto r = correctReadBack(w.layout, w.settings, w.app, c.action, sc, c.landed);
        EXPECT_NEAR(r.position.x, c.position.x, 1e-9);
        EXPECT_NEAR(r.position.y, c.position.y, 1e-9);
        EXPECT_EQ(r.placeAgain, c.placeAgain);
    }
}

TEST(ReadBack, MenuBarOnlyCountsWhereItTakesRoom) {
    World w = world(layout({laptop(), screen(kExternal)}));
    w.layout.menuBar.screensHaveSeparateSpaces = false;
    // Screen 1 has no bar of its own here, so y = 0 is a proper position. On the laptop the same y
    // would be corrected to 25, as in the table above.
    const auto sc = resolveActionScreens(w.layout, w.settings, 1, 1);
    const auto r = correctReadBack(w.layout, w.settings, w.app, wa::LeftHalf, sc, {1440, 0, 960, 1080});
    EXPECT_DOUBLE_EQ(r.position.y, 0);
    EXPECT_FALSE(r.placeAgain);
}

// ---------------------------------------------------------------- cycle

TEST(Cycle, NextActionAfterTheLast) {
    struct Case {
        QLNWindowActionID last;
        QLNWindowActionID plain, quarters;
    };
    // There are two loops: 0, 4, 2 without quarters and 0, 12, 4, 14, 13, 2, 11 with them. Ids in
    // neither, such as 17 or -10, lead to 0. The plain loop also has an answer for a quarter left
    // over from the other: 12 leads to 4, 13 to 2, and 14 and 11 to 0.
    const Case cases[] = {
        {0, 4, 12}, {4, 2, 14}, {2, 0, 11}, {12, 4, 4}, {13, 2, 2}, {14, 0, 13}, {11, 0, 0}, {17, 0, 0}, {-10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(nextCycleAction(c.last, false), c.plain);
        EXPECT_EQ(nextCycleAction(c.last, true), c.quarters);
    }
    // From launch the plain cycle runs right, left, maximize, right...
    QLNWindowActionID a = 0;
    std::vector<QLNWindowActionID> run;
    // Each result is fed back in as the last action; the fourth step repeats the first, which
    // shows that the loop closes.
    for (int i = 0; i < 4; ++i) run.push_back(a = nextCycleAction(a, false));
    EXPECT_EQ(run, (std::vector<QLNWindowActionID>{4, 2, 0, 4}));
    a = 0;
    run.clear();
    for (int i = 0; i < 7; ++i) run.push_back(a = nextCycleAction(a, true));
    EXPECT_EQ(run, (std::vector<QLNWindowActionID>{12, 4, 14, 13, 2, 11, 0}));
}

TEST(ActionIds, NextMonitorRecordedSizesAndWhoHandlesThem) {
    // The highest handled id is 1340. The range goes well past it and below 0, so an id accepted
    // by mistake is found too.
    for (QLNWindowActionID a = -20; a < 6000; ++a) {
        // 9 is missing here because the screen choice has already turned it into an 8 by the time
        // a target is sought.
        const bool next = a == 1 || a == 3 || a == 8 || a == 18;
        EXPECT_EQ(isNextMonitorAction(a), next) << a;
        // 3 and 5 are the only exceptions in the range: even ids that the engine does not handle
        // count as recording.
        EXPECT_EQ(recordsNewSize(a), a != 3 && a != 5) << a;
        const bool handled = (a >= 0 && a <= 21) || a == 102 || a == 104 || a == 105 || a == 106 || a == 999 ||
                             (a >= 1337 && a <= 1340);
        EXPECT_EQ(engineHandles(a), handled) << a;
    }
}

} // namespace
