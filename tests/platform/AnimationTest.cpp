// Animations on the virtual clock: curves, a view's frame and alpha, a
// window's alpha and frame, a layer's opacity, completion handlers.

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using ns::Rect;
using ns::TimingFunction;

namespace {

// Each curve is pinned at both ends, clamped outside them and sampled every 0.05 to show that it
// never runs backwards. The value at a quarter tells the curves from one another, for example
// 0.0935 for EaseIn against 0.1292 for EaseInEaseOut.
TEST(TimingFunction, CurvesStartAndEndInPlaceAndKeepTheirShape) {
    struct Case {
        TimingFunction curve;
        double quarter; // the value a quarter of the way
    };
    // The cubic curves' values at x = 0.25, from their control points.
    const Case cases[] = {{TimingFunction::Linear, 0.25},
                          {TimingFunction::EaseIn, 0.0935},
                          {TimingFunction::EaseOut, 0.3781},
                          {TimingFunction::EaseInEaseOut, 0.1292},
                          {TimingFunction::Default, 0.4085}};
    for (const Case& c : cases) {
        EXPECT_EQ(ns::timingValue(c.curve, 0), 0);
        EXPECT_EQ(ns::timingValue(c.curve, 1), 1);
        EXPECT_EQ(ns::timingValue(c.curve, -1), 0) << "clamped before the start";
        EXPECT_EQ(ns::timingValue(c.curve, 2), 1) << "clamped after the end";
        EXPECT_NEAR(ns::timingValue(c.curve, 0.25), c.quarter, 0.002) << static_cast<int>(c.curve);
        double last = 0;
        for (int i = 1; i <= 20; ++i) {
            const double v = ns::timingValue(c.curve, i / 20.0);
            EXPECT_GE(v, last) << "monotonic";
            last = v;
        }
    }
    EXPECT_NEAR(ns::timingValue(TimingFunction::EaseInEaseOut, 0.5), 0.5, 1e-9) << "symmetric";
}

class AnimationTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
    }
    // The loop runs on the virtual clock, so a test can stop at an exact moment of an animation
    // and compare values closely.
    void runFor(double s) { ns::RunLoop::main().runFor(s); }
};

// A view that records what its frame setter was given, as views that round
// or remember their frame do.
class RecordingView : public ns::View {
public:
    using View::View;
    // Holds one entry for each setFrame call. Frames presented during an animation are read
    // through frame() and must not appear here.
    std::vector<Rect> set;
    void setFrame(const Rect& f) override {
        set.push_back(f);
        View::setFrame(f);
    }
};

TEST_F(AnimationTest, AViewFrameHasAValueAtEveryTimeAndCommitsItsEndThenCompletes) {
    auto view = std::make_shared<RecordingView>(Rect{0, 0, 100, 100});
    bool completed = false;
    const double t0 = ns::now();
    ns::AnimationContext::runAnimationGroup(
        [&](ns::AnimationContext& group) {
            group.setDuration(1);
            group.setTimingFunction(TimingFunction::EaseInEaseOut);
            view->animator().setFrame({100, 200, 300, 100});
        },
        [&] { completed = true; });
    EXPECT_EQ(view->frame(), (Rect{0, 0, 100, 100})) << "nothing has moved at the start";
    EXPECT_TRUE(view->set.empty());

    runFor(0.5);
    // Half the time gives half the way: x goes from 0 to 100 and stands at 50, y from 0 to 200 at
    // 100, the width from 100 to 300 at 200. The height has equal ends and stays.
    EXPECT_EQ(view->frame(), (Rect{50, 100, 200, 100})) << "half way on a symmetric curve";
    runFor(0.25);
    // Three quarters of the time is not three quarters of the way on this curve, so the expected
    // frame is worked out from the curve's own value.
    const double f = ns::timingValue(TimingFunction::EaseInEaseOut, 0.75);
    EXPECT_NEAR(view->frame().minX(), 100 * f, 1e-9);
    EXPECT_NEAR(view->frame().width(), 100 + 200 * f, 1e-9);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(view->isAnimatingFrame());

    // Stops as soon as the completion has run; the 5 is just a limit. That is why the elapsed time
    // checked below is the duration itself.
    ns::RunLoop::main().runUntil([&] { return completed; }, 5);
    EXPECT_TRUE(completed);
    EXPECT_NEAR(ns::now() - t0, 1, 1e-9) << "the completion runs when the duration has passed";
    EXPECT_EQ(view->frame(), (Rect{100, 200, 300, 100}));
    EXPECT_EQ(view->set, (std::vector<Rect>{{100, 200, 300, 100}})) << "the end value goes through setFrame once";
}

TEST_F(AnimationTest, ALaterChangeReplacesARunningAnimationFromWhereItStands) {
    auto view = std::make_shared<RecordingView>(Rect{0, 0, 100, 100});
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& g) {
        g.setDuration(1);
        g.setTimingFunction(TimingFunction::Linear);
        view->animator().setFrame({100, 0, 100, 100});
    });
    runFor(0.5);
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& g) {
        g.setDuration(0.5);
        g.setTimingFunction(TimingFunction::Linear);
        view->animator().setFrameOrigin({0, 0});
    });
    // The first animation was half way from 0 to 100. The second covers 50 to 0 in half a second,
    // which puts it at 25 after a quarter second.
    EXPECT_EQ(view->frame().minX(), 50) << "the new animation starts at the presented value";
    runFor(0.25);
    EXPECT_EQ(view->frame().minX(), 25);
    runFor(1);
    EXPECT_EQ(view->frame().minX(), 0);
    EXPECT_EQ(view->set, (std::vector<Rect>{{0, 0, 100, 100}})) << "the replaced animation never commits";

    // A direct change ends a running animation at once.
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& g) {
        g.setDuration(1);
        view->animator().setAlphaValue(0);
    });
    runFor(0.5);
    // The fade towards 0 still had half a second to go. Running past its planned end shows that
    // its end value does not overwrite the 0.8.
    view->setAlphaValue(0.8);
    runFor(1);
    EXPECT_EQ(view->alphaValue(), 0.8);

    // Outside a group the animator uses the default quarter second; a zero
    // duration changes at once.
    view->animator().setAlphaValue(0.2);
    // No time has passed since the animator call, so the old value is still presented.
    EXPECT_EQ(view->alphaValue(), 0.8);
    runFor(ns::AnimationContext::kDefaultDuration);
    EXPECT_EQ(view->alphaValue(), 0.2);
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& g) {
        g.setDuration(0);
        view->animator().setFrameSize({10, 10});
    });
    // Checked without running the loop: a zero duration must not wait for a tick.
    EXPECT_EQ(view->frame().size, (ns::Size{10, 10}));
}

TEST_F(AnimationTest, WindowAlphaAndFrameAnimateOnTheServerToo) {
    auto w = std::make_shared<ns::Window>(Rect{100, 100, 200, 200}, ns::kWindowStyleMaskBorderless);
    w->orderFront();
    const auto n = static_cast<sim::WindowNumber>(w->windowNumber());
    w->setAlphaValue(0);
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& g) {
        g.setDuration(0.5);
        g.setTimingFunction(TimingFunction::Linear);
        w->animator().setAlphaValue(1);
    });
    runFor(0.25);
    // The window works out its alpha from the clock, so this is exact. The server knows just what
    // the ticks send it and may lag a little: a difference of 1/30 is 1/60 second of this half
    // second fade.
    EXPECT_NEAR(w->alphaValue(), 0.5, 1e-9);
    EXPECT_NEAR(desk().window(n)->alpha, 0.5, 1.0 / 30) << "the server shows the last tick's value";
    runFor(0.5);
    EXPECT_EQ(desk().window(n)->alpha, 1);

    w->setFrame_display_animate({300, 100, 200, 200}, true, true);
    runFor(w->animationResizeTime({}) / 2);
    // Half of the resize time brings x to the middle of 100 and 300.
    EXPECT_NEAR(w->frame().minX(), 200, 1e-3);
    runFor(1);
    EXPECT_EQ(w->frame(), (Rect{300, 100, 200, 200}));
    // The server counts y down from the top of the display, the window up from the bottom: 900 -
    // 100 - 200 = 600.
    EXPECT_EQ(desk().window(n)->frame, (Rect{300, 600, 200, 200}));
    EXPECT_EQ(ns::RunLoop::main().pendingCount(), 0u) << "the ticks stop with the animations";
}

// The first completion adds 1 and the second adds 10, so the total tells which ones ran. It must
// be 10; 11 would mean that the replaced animation completed too.
TEST_F(AnimationTest, LayerOpacityCompletesOnlyWhenNotReplaced) {
    ns::Layer layer;
    int completions = 0;
    layer.animateOpacity(0, 1, TimingFunction::Linear, [&] { ++completions; });
    runFor(0.5);
    EXPECT_NEAR(layer.opacity(), 0.5, 1e-9);
    layer.animateOpacity(1, 1, TimingFunction::Linear, [&] { completions += 10; });
    // The second animation begins at the opacity now shown, so replacing the first causes no jump.
    EXPECT_NEAR(layer.opacity(), 0.5, 1e-9);
    runFor(2);
    EXPECT_EQ(completions, 10);
    EXPECT_EQ(layer.opacity(), 1);
    EXPECT_FALSE(layer.isAnimatingOpacity());
}

TEST_F(AnimationTest, APendingCommitOfAViewThatIsGoneDoesNothing) {
    auto view = std::make_shared<RecordingView>(Rect{0, 0, 10, 10});
    ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& g) {
        g.setDuration(1);
        view->animator().setFrame({5, 5, 10, 10});
    });
    // Drops the test's reference with the end of the animation still a second away. The commit due
    // then must notice that the view is gone.
    view.reset();
    runFor(2); // must not touch the freed view
    SUCCEED();
}

} // namespace
