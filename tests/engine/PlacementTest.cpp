/*
 * Sends size and position requests through the handler to a simulated desktop and checks the
 * accessibility messages that result. When a size reads back too far from what was asked, the
 * handler may kick the window: it sends a reduced size and then the wanted one again. One size in
 * the trace therefore means no kick, and three mean a kick. The window's limits decide where a
 * request lands, and the trace has to be cleared between the phases of a test so that the counts
 * cover one request. The later tests cover position requests, the enhanced interface switch and
 * the check that a window has landed.
 */
#include "shell/input/QLNApp.h"

#include "tests/engine/HandlerFixture.h"

#include <cmath>

namespace {

// The screen of the examples: 1440 x 900; the screen rectangle passed with
// every size request.
const ns::Rect kScreen{0, 0, 1440, 900};

class PlacementTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay(kScreen, true);
    }

    // A focused window of an application with the bundle identifier; the
    // window's largest size decides what a request reads back as.
    sim::WindowNumber addWindowOf(const std::string& bundleId, std::optional<ns::Size> maxSize,
                                  bool resizable = true) {
        // Kept in the fixture so that a test can look the application up again by its process
        // number.
        app = addApp("App", bundleId);
        sim::WindowSpec spec;
        spec.title = "Window";
        spec.frame = {100, 100, 400, 300};
        // With no largest size the window takes what it is asked for; with one, a larger request
        // reads back cut down to it, which is how the tests choose the miss.
        spec.maxSize = maxSize;
        spec.resizable = resizable;
        const auto n = addWindow(app, spec);
        desk().focusWindow(n);
        // Done last, so that the messages of creating and focusing the window are not counted with
        // those of the request.
        desk().clearTrace();
        return n;
    }

    // The default parameter 2 is a request that may kick. The tests pass 1337 for a restore that
    // never kicks and 16 to skip the full-screen guard.
    void requestSize(sim::WindowNumber n, ns::Size size, int parameter = 2) {
        handler().setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter(size, elementOf(n), kScreen,
                                                                                     {0, 25}, 0, parameter);
    }

    sim::Pid app = 0;
};

// The tolerance covers sizes written to two decimals: 875 / 1.3 is 673.077, which a test gives as
// 673.08. The count is asserted first because the loop indexes both lists; a failed assertion
// leaves only this helper, and the calling test goes on.
void expectSizes(const std::vector<ns::Size>& got, const std::vector<ns::Size>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].width, want[i].width, 0.005) << i;
        EXPECT_NEAR(got[i].height, want[i].height, 0.005) << i;
    }
}

// The width lands exactly and the height is 15 short, so only the height shrinks, divided by 1.3,
// while the width stays at 720.
TEST_F(PlacementTest, HeightOnlyKick) {
    const auto n = addWindowOf("com.example.editor", ns::Size{720, 860});
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}, {720, 673.08}, {720, 875}});
}

// The landing is 20 short across and 15 down. With both dimensions off, both are divided by ten:
// 720 x 875 becomes 72 x 87.5.
TEST_F(PlacementTest, KickInBothDimensions) {
    const auto n = addWindowOf("com.example.editor", ns::Size{700, 860});
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}, {72, 87.5}, {720, 875}});
}

// The height of 875 fits under the limit of 2000 and the width is 20 short, so the width alone is
// divided by ten. The same landing in Mail ends with the first size.
TEST_F(PlacementTest, WidthOnlyKickExceptInMail) {
    const auto n = addWindowOf("com.example.editor", ns::Size{700, 2000});
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}, {72, 875}, {720, 875}});

    freshDesktop();
    addDisplay(kScreen, true);
    const auto mail = addWindowOf("com.apple.mail", ns::Size{700, 2000});
    requestSize(mail, {720, 875});
    expectSizes(sizesSent(), {{720, 875}});
}

// A request of 720 x 875 landing a little off: 8 points across and 13 down
// are within what the kick leaves alone; one more point is not.
TEST_F(PlacementTest, KickLimitsAtTheirExactBoundaries) {
    struct Case {
        // Used as the window's largest size, so the request of 720 x 875 reads back as exactly
        // this.
        ns::Size landed;
        std::vector<ns::Size> sent;
    };
    // A kick in one dimension also needs the other to be strictly inside its limit. 712 x 861 is
    // 14 short down, but its 8 across rules out the height kick and is too little for a kick in
    // both. 711 x 861 is 9 and 14 short, past both limits.
    const Case cases[] = {
        {{712, 875}, {{720, 875}}},
        {{711, 875}, {{720, 875}, {72, 875}, {720, 875}}},
        {{720, 862}, {{720, 875}}},
        {{720, 861}, {{720, 875}, {720, 875 / 1.3}, {720, 875}}},
        {{712, 861}, {{720, 875}}}, // 8 across is not below 8: no height-only kick
        {{711, 862}, {{720, 875}}}, // 13 down is not below 13: no width-only kick
        {{711, 861}, {{720, 875}, {72, 87.5}, {720, 875}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ns::stringFromSize(c.landed));
        const auto n = addWindowOf("com.example.editor", c.landed);
        requestSize(n, {720, 875});
        expectSizes(sizesSent(), c.sent);
        desk().closeWindow(n);
    }
}

TEST_F(PlacementTest, SizeThatLandsNeedsNoKick) {
    const auto n = addWindowOf("com.example.editor", std::nullopt);
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}});
    EXPECT_EQ(frameOf(n).size, (ns::Size{720, 875}));
}

// The same landing of 700 x 860 kicks both dimensions under the default parameter; with 1337 it is
// accepted.
TEST_F(PlacementTest, SnapBackRestoreNeverKicks) {
    const auto n = addWindowOf("com.example.editor", ns::Size{700, 860});
    requestSize(n, {720, 875}, 1337);
    expectSizes(sizesSent(), {{720, 875}});
    // The read-back still runs.
    EXPECT_EQ(desk().trace("AX get AXSize").size(), 1u);
}

TEST_F(PlacementTest, UnsettableSizeSendsNothing) {
    const auto n = addWindowOf("com.example.editor", std::nullopt, /*resizable=*/false);
    requestSize(n, {720, 875});
    EXPECT_TRUE(sizesSent().empty());
    EXPECT_EQ(desk().trace("AX get AXSize").size(), 1u);
    const std::string w = "window#" + std::to_string(n);
    // The order matters: the timeout is set before the first question, so that it covers the
    // questions too. The settable answer is no, so no set message follows, yet the size is still
    // read back.
    EXPECT_EQ(traced("AX "), (std::vector<std::string>{"timeout " + w + " 2.5", "settable AXSize " + w,
                                                       "names " + w, "get AXSize " + w}));
}

// A landing 3 short is far inside the 13 points otherwise tolerated. With the gap setting on it
// still gets a kick, a milder one: 875 / 1.1 is about 795.5.
TEST_F(PlacementTest, DockGapKick) {
    handler().settings.QLNLeaveGapAboveDock = true;
    handler().settings.QLNGapAboveDock = 3;
    const auto n = addWindowOf("com.example.editor", ns::Size{720, 872});
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}, {720, 875 / 1.1}, {720, 875}});
    // Without the gap setting the same landing is left alone.
    desk().clearTrace();
    handler().settings.QLNLeaveGapAboveDock = false;
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}});
}

TEST_F(PlacementTest, MinimumSizeOfTheApplication) {
    // The application says it cannot be narrower than 715: the width that
    // landed at 700 is no reason for a kick.
    const auto n = addWindowOf("com.example.editor", ns::Size{700, 2000});
    // The landed 700 is below this minimum, and without it the 20 missing points would bring a
    // width kick.
    handler().currentApp()->minSize = {715, 0};
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}});
    // A minimum height close to the request stops the height kick.
    desk().clearTrace();
    // Now the height lands 15 short, which alone would kick. The minimum of 870 lies only 5 below
    // the requested 875.
    desk().window(n)->maxSize = ns::Size{720, 860};
    handler().currentApp()->minSize = {0, 870};
    requestSize(n, {720, 875});
    expectSizes(sizesSent(), {{720, 875}});
}

TEST_F(PlacementTest, FullScreenGuard) {
    // A window that reads back at least as wide as the screen is left alone.
    const auto n = addWindowOf("com.example.editor", ns::Size{2000, 860});
    // The smallest width makes the request for 1300 land at 1440, the full width of the screen,
    // which triggers the guard.
    desk().window(n)->minSize = ns::Size{1440, 0};
    requestSize(n, {1300, 875});
    expectSizes(sizesSent(), {{1300, 875}});
    // Unless the request leaves exactly the room of a Dock on the right.
    desk().clearTrace();
    // 1440 - 140 is exactly the requested 1300, so the guard gives way and the kick runs.
    handler().dockWidthRight = 140;
    requestSize(n, {1300, 875});
    EXPECT_EQ(sizesSent().size(), 3u);
    // A full-width request passes while that width is still 0.
    desk().clearTrace();
    // The same sum with no Dock width: 1440 - 0 equals the requested 1440.
    handler().dockWidthRight = 0;
    requestSize(n, {1440, 875});
    EXPECT_EQ(sizesSent().size(), 3u);
    // Parameter 16 skips the guard.
    desk().clearTrace();
    // 1440 - 5 is 1435 and no longer matches the request. The guard would hold, as the last
    // request with the default parameter shows, so the kick here comes from parameter 16 alone.
    handler().dockWidthRight = 5;
    requestSize(n, {1440, 875}, 16);
    EXPECT_EQ(sizesSent().size(), 3u);
    desk().clearTrace();
    requestSize(n, {1440, 875});
    EXPECT_EQ(sizesSent().size(), 1u);
}

// The request is 950 high on a screen of 900, and the window lands narrower than asked. It gets no
// kick although it misses by 120 and 150 points.
TEST_F(PlacementTest, TallerThanTheScreenWhileNarrower) {
    const auto n = addWindowOf("com.example.editor", ns::Size{600, 800});
    requestSize(n, {720, 950});
    expectSizes(sizesSent(), {{720, 950}});
}

// The call without a parameter kicks like an ordinary request: the height is 15 short.
TEST_F(PlacementTest, WithoutAParameter) {
    const auto n = addWindowOf("com.example.editor", ns::Size{720, 860});
    handler().setSize_forWindow_atScreenRect_atPosition_dockPosition({720, 875}, elementOf(n), kScreen, {0, 0}, 0);
    EXPECT_EQ(sizesSent().size(), 3u);
}

// Without a window not even the timeout message is sent, for a size or for a position.
TEST_F(PlacementTest, NoWindowNothingSent) {
    handler().setSize_forWindow_atScreenRect_atPosition_dockPosition_andParameter({720, 875}, std::nullopt, kScreen,
                                                                                 {0, 0}, 0, 2);
    handler().setPosition_forWindow({0, 0}, std::nullopt);
    EXPECT_TRUE(desk().trace("AX").empty());
}

// A position is set without asking whether it is settable and without reading it back, unlike a
// size.
TEST_F(PlacementTest, Position) {
    const auto n = addWindowOf("com.example.editor", std::nullopt);
    handler().setPosition_forWindow({30, 40}, elementOf(n));
    EXPECT_EQ(frameOf(n).origin, (ns::Point{30, 40}));
    const std::string w = "window#" + std::to_string(n);
    EXPECT_EQ(traced("AX "), (std::vector<std::string>{"timeout " + w + " 2.5", "set AXPosition " + w + " {30, 40}"}));
}

TEST_F(PlacementTest, SlowApplicationWaitsAtMostTheRequestTimeout) {
    sim::AppSpec slow;
    slow.name = "Slow";
    // The answer would take 10 seconds; the timeout of 2.5 set on the window ends the wait first.
    slow.answerDelay = 10;
    app = desk().addApplication(slow);
    const auto n = addWindow(app, "Window", {100, 100, 400, 300});
    const ns::AbsoluteTime start = ns::now();
    handler().setPosition_forWindow({30, 40}, elementOf(n));
    EXPECT_NEAR(ns::now() - start, 2.5, 1e-6);
}

// ---- Enhanced interface ------------------------------------------------------

TEST_F(PlacementTest, EnhancedInterfaceOffForThePlacementAndBackOn) {
    sim::AppSpec spec;
    spec.name = "Animated";
    spec.enhancedUserInterface = true;
    app = desk().addApplication(spec);
    const auto n = addWindow(app, "Window", {100, 100, 400, 300});
    // True means that the interface was on and has been switched off, so there is something to
    // restore afterwards.
    EXPECT_TRUE(handler().prepareSnapForWindow(elementOf(n)));
    EXPECT_FALSE(desk().application(app)->enhancedUserInterface);
    // Already off: nothing to restore later.
    EXPECT_FALSE(handler().prepareSnapForWindow(elementOf(n)));
    handler().cleanUpAfterSnap_restoreEnhancements(elementOf(n), true);
    EXPECT_TRUE(desk().application(app)->enhancedUserInterface);

    // With this setting the interface is still switched off before the snap, but the clean-up
    // leaves it off even when told to restore.
    handler().settings.QLNDisableEnhancementRestore = true;
    EXPECT_TRUE(handler().prepareSnapForWindow(elementOf(n)));
    handler().cleanUpAfterSnap_restoreEnhancements(elementOf(n), true);
    EXPECT_FALSE(desk().application(app)->enhancedUserInterface);
}

// When the attribute is not among the names the application lists, its value is never asked for. A
// missing window also gives false.
TEST_F(PlacementTest, ApplicationWithoutTheEnhancedInterface) {
    sim::AppSpec spec;
    spec.name = "Plain";
    spec.listsEnhancedUserInterface = false;
    app = desk().addApplication(spec);
    const auto n = addWindow(app, "Window", {100, 100, 400, 300});
    desk().clearTrace();
    EXPECT_FALSE(handler().prepareSnapForWindow(elementOf(n)));
    EXPECT_TRUE(desk().trace("AX get AXEnhancedUserInterface").empty());
    EXPECT_FALSE(handler().prepareSnapForWindow(std::nullopt));
}

// ---- Position check ------------------------------------------------------------

TEST_F(PlacementTest, LandedWithinThreePoints) {
    handler().canRecordScreen = true;
    const auto n = addWindowOf("com.example.editor", std::nullopt);
    struct Case {
        ns::Point requested;
        bool landed;
    };
    // The window stays at {100, 100} and only the request varies. The limit holds for each axis by
    // itself: {103, 97} passes although it is about 4.2 points away in a straight line.
    const Case cases[] = {
        {{100, 100}, true}, {{103, 97}, true}, {{103.5, 100}, false}, {{100, 96.9}, false}, {{0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handler().windowLandedAt(elementOf(n), c.requested), c.landed)
            << ns::stringFromPoint(c.requested);
}

TEST_F(PlacementTest, WindowThatIgnoresThePositionHasNotLanded) {
    sim::WindowSpec spec;
    spec.title = "Stubborn";
    spec.frame = {100, 100, 400, 300};
    spec.ignoresRequests = true;
    app = addApp("App", "com.example.stubborn");
    const auto n = addWindow(app, spec);
    // Fetched while the window exists, because it is used again after the window has closed.
    const ax::Element element = elementOf(n);
    handler().setPosition_forWindow({500, 300}, element);
    EXPECT_FALSE(handler().windowLandedAt(element, {500, 300}));
    EXPECT_TRUE(handler().windowLandedAt(element, {100, 100}));
    // A window that is gone has no bounds.
    desk().closeWindow(n);
    EXPECT_FALSE(handler().windowLandedAt(element, {100, 100}));
}

// With the enhanced interface left on, the move takes effect only after a delay, so a check made
// at once fails and the same check passes once the run loop has covered that time.
TEST_F(PlacementTest, AnimatedWindowLandsLate) {
    sim::AppSpec spec;
    spec.name = "Animated";
    spec.enhancedUserInterface = true;
    app = desk().addApplication(spec);
    const auto n = addWindow(app, "Window", {100, 100, 400, 300});
    handler().setPosition_forWindow({500, 300}, elementOf(n));
    EXPECT_FALSE(handler().windowLandedAt(elementOf(n), {500, 300}));
    ns::RunLoop::main().runFor(sim::kEnhancedInterfaceLatency);
    EXPECT_TRUE(handler().windowLandedAt(elementOf(n), {500, 300}));
}

} // namespace
