// The preview window and its overlay view: the overlay it is, its dressing
// and re-dressing, the bounded set of views it keeps, and the Stage Manager
// strip indicator.

#include "engine/DBOverlayWindowBkgrnd.h"
#include "engine/MVLStageManagerUtility.h"
#include "platform/sim/SystemDefaults.h"
#include "tests/engine/HandlerFixture.h"

#include <gtest/gtest.h>

using ns::Rect;

namespace {

class PreviewOverlayTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
    }
    // The start rectangle becomes the frame of the overlay view; the window itself takes the
    // screen frame, the last argument.
    std::shared_ptr<DBOverlayWindowBkgrnd> make(const Rect& start, bool round = true) {
        return DBOverlayWindowBkgrnd::
            initWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
                fill, stroke, start, 7, false, round, {0, 0, 720, 875}, {0, 0, 1440, 900});
    }
    // Dresses an existing window again. Only the start, the fill and the border width vary, so a
    // changed view can be traced to one of them.
    void redress(DBOverlayWindowBkgrnd& w, const Rect& start, const ns::ColorObject& f, double border) {
        w.reinitializeWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
            f, stroke, start, border, false, true, {0, 0, 720, 875}, {0, 0, 1440, 900});
    }

    const ns::ColorObject fill = ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38);
    const ns::ColorObject stroke = ns::ColorObject::whiteColor();
};

TEST_F(PreviewOverlayTest, AClickThroughShadowlessOverlayOverTheScreenAt1500) {
    const auto w = make({100, 100, 4, 4});
    EXPECT_EQ(w->frame(), (Rect{0, 0, 1440, 900}));
    EXPECT_EQ(w->level(), 1500);
    EXPECT_TRUE(w->ignoresMouseEvents());
    EXPECT_FALSE(w->isOpaque());
    EXPECT_FALSE(w->hasShadow());
    EXPECT_EQ(w->collectionBehavior(), ns::kWindowCollectionBehaviorCanJoinAllSpaces);
    EXPECT_EQ(w->className(), "DBOverlayWindowBkgrnd");
    // Asserted, since the following checks go through the view and its layer.
    ASSERT_TRUE(w->overlayView);
    EXPECT_EQ(w->overlayView->frame(), (Rect{100, 100, 4, 4}));
    const ns::Layer& layer = *w->overlayView->layer();
    EXPECT_EQ(layer.backgroundColor(), fill.rgba());
    EXPECT_EQ(layer.borderColor(), stroke.rgba());
    EXPECT_EQ(layer.borderWidth(), 7);
    EXPECT_EQ(w->finalFrame, (Rect{0, 0, 720, 875}));
    EXPECT_EQ(w->overlayView->className(), "MVLOverlayView");
}

TEST_F(PreviewOverlayTest, RoundedCornersTakeTheSettingsRadiusAndNoneGiveZero) {
    // Stored before the windows are made, because the radius is taken while dressing. The second
    // window gets 0 although the setting still says 12.
    defaults().setFloat_forKey(12, "QLNCornerRoundness");
    EXPECT_EQ(make({1, 1, 4, 4}, true)->overlayView->layer()->cornerRadius(), 12);
    EXPECT_EQ(make({1, 1, 4, 4}, false)->overlayView->layer()->cornerRadius(), 0);
}

TEST_F(PreviewOverlayTest, ARedressedWindowReusesTheViewOfAStartSeenBefore) {
    const auto w = make({10, 10, 4, 4});
    // Kept to compare identity later: a start seen before must bring back this very view, not an
    // equal one.
    const auto first = w->overlayView;
    const auto red = ns::ColorObject::deviceRGB(1, 0, 0, 0.5);
    // A start not seen before gets a view of its own.
    redress(*w, {20, 20, 4, 4}, red, 3);
    EXPECT_NE(w->overlayView, first);
    EXPECT_EQ(first->superview(), nullptr) << "the view shown before leaves";
    redress(*w, {10, 10, 4, 4}, red, 3);
    EXPECT_EQ(w->overlayView, first);
    EXPECT_EQ(first->layer()->backgroundColor(), red.rgba()) << "with the new colours";
    EXPECT_EQ(first->layer()->borderWidth(), 3);
    EXPECT_EQ(first->borderWidth, 3);
    // Both views are kept for reuse, but only the one in use hangs in the window.
    EXPECT_EQ(w->contentView()->subviews().size(), 1u);
}

// Each drag starts its view at the pointer: the views kept stay bounded,
// the ones used last are kept.
TEST_F(PreviewOverlayTest, TheViewsAWindowKeepsAreBounded) {
    const auto w = make({0, 0, 4, 4});
    // Together with the first, 41 different starts, more than the window may keep. The views are
    // found by the text of their start rectangle.
    for (int i = 1; i <= 40; ++i) redress(*w, {double(i), double(i), 4, 4}, fill, 7);
    EXPECT_EQ(w->previousOverlayViews.size(), DBOverlayWindowBkgrnd::kMaxOverlayViews);
    EXPECT_TRUE(w->previousOverlayViews.count(ns::stringFromRect({40, 40, 4, 4})));
    EXPECT_FALSE(w->previousOverlayViews.count(ns::stringFromRect({0, 0, 4, 4})));
    // A view used again counts as recent.
    redress(*w, {33, 33, 4, 4}, fill, 7);
    // Seven new starts push older views out. Were reuse not counted, 33 would be older than 34 to
    // 40 and would go before them.
    for (int i = 41; i <= 47; ++i) redress(*w, {double(i), double(i), 4, 4}, fill, 7);
    EXPECT_TRUE(w->previousOverlayViews.count(ns::stringFromRect({33, 33, 4, 4})));
}

TEST_F(PreviewOverlayTest, PastHalfItsTargetTheViewTakesTheBorderColour) {
    const auto w = make({0, 0, 4, 4});
    // The target covers 2,000,000 square points, half of which is 1,000,000. The two frames set
    // below cover 999,000 and 1,001,000, one on either side of that half.
    w->finalFrame = {0, 0, 2000, 1000};
    // Emptied first, so that a colour found later can only come from setting the frame.
    w->overlayView->borderColor.reset();
    w->setFrame_display({0, 0, 1000, 999}, true);
    EXPECT_FALSE(w->overlayView->borderColor);
    w->setFrame_display({0, 0, 1000, 1001}, true);
    EXPECT_EQ(w->overlayView->borderColor, stroke.rgba());
    EXPECT_EQ(w->animationResizeTime({}), 0) << "previewWindowAnimationDuration has no default";
}

TEST_F(PreviewOverlayTest, TheStripIndicatorStandsOnTheStripSide) {
    sim::writeStageManagerDefaults(true, false);
    // The remembered answers have to go after the defaults are written and before the handler
    // reads them, or it could work with the earlier state.
    MVLStageManagerUtility::forgetAnswers();
    handler().userDefaultsChanged();
    // The indicator belongs to the screen under the pointer, so the pointer is put inside the
    // display.
    desk().moveMouse({700, 400});
    const auto s = handler().screenWithMouseCursor();
    ASSERT_TRUE(s);
    const Rect visible = s->visibleFrame();
    const double g = handler().stageManagerLeftGapForScreen(s);
    // With a gap of 0 the expected strip would have no width and the comparison would show
    // nothing.
    ASSERT_GT(g, 0);

    auto strip = handler().createStageManagerIndicatorWindow();
    ASSERT_TRUE(strip);
    EXPECT_EQ(handler().stageManagerIndicatorWindow, strip);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->overlayView->frame(), (Rect{visible.minX(), visible.minY(), g, visible.height()}));
    EXPECT_EQ(strip->overlayView->layer()->borderWidth(), 1);
    EXPECT_EQ(strip->overlayView->layer()->cornerRadius(), 0);

    // A Dock on the left sends the strip to the right edge. The Dock defaults, the remembered
    // answers and the check time are renewed together, and the assertion on isDockOnLeft makes
    // sure that the change has arrived before any geometry is compared.
    desk().setDock(sim::DockSpec{0, sim::DockSide::Left, 70, false});
    sim::writeDockDefaults(desk());
    MVLStageManagerUtility::forgetAnswers();
    handler().dockCheckTime = 0;
    ASSERT_TRUE(handler().isDockOnLeft());
    // Read again, since the Dock now takes its share of the visible frame.
    const Rect visibleLeft = handler().screenWithMouseCursor()->visibleFrame();
    const double gl = handler().stageManagerLeftGapForScreen(handler().screenWithMouseCursor());
    strip = handler().createStageManagerIndicatorWindow();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->overlayView->frame(),
              (Rect{visibleLeft.maxX() - gl, visibleLeft.minY(), gl, visibleLeft.height()}));

    // With highlighting switched off no window is returned.
    defaults().setBool_forKey(false, "MVLStageManagerHighlightGap");
    EXPECT_FALSE(handler().createStageManagerIndicatorWindow());
}

} // namespace
