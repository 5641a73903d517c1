// The Snap Area view's frame, look, label, pictogram and storing.

#include "snapareas/QLNDragPointView.h"

#include "tests/support/RecordingContext.h"
#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointViewDouble.h"
#include "snapareas/QLNPreviewPictoView.h"
#include "snapareas/RGBStringAdditions.h"
#include "platform/sim/WindowRenderer.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the Snap Area view from its frame and layer look, through label and pictogram drawing, to
// what a save writes to the store. The first tests need just a bare view or pictogram and read the
// layer's properties or the operations that a recording context collects. The later ones use a
// fixture with a stored area and two displays, from whose frames the view builds its pictogram.
// The view must be bound to the stored area before it can do so, and tracking areas are removed
// before the objects go.
const ns::ColorObject kFill = ns::ColorObject::calibratedRGB(0.2, 0.4, 0.6, 0.5);
const ns::ColorObject kBorder = ns::ColorObject::calibratedRGB(1, 0, 0, 1);

// A frame as passed in and as expected after rounding. The four numbers are rounded one by one,
// not the far edges: x 10.5 and width 99.5 end at 110, yet the result is 11 + 100 = 111.
struct RoundingCase {
    ns::Rect given;
    ns::Rect expected;
};

class DragPointRoundingTest : public testing::TestWithParam<RoundingCase> {};

// Both classes must round in the constructor and again in setFrame. Halves go away from zero on
// either side: 10.5 gives 11, but -0.5 gives -1 and -2.5 gives -3, where rounding halves upwards
// would give 0 and -2.
TEST_P(DragPointRoundingTest, ViewsKeepTheirFramesOnWholePointsWithHalvesAwayFromZero) {
    const RoundingCase& c = GetParam();
    QLNDragPointView view(c.given);
    EXPECT_EQ(view.frame(), c.expected);
    EXPECT_EQ(view.originalFrame(), c.expected);
    // The detour over a 1 by 1 frame matters: without it the view would still hold the expected
    // frame from the constructor, and the check would pass even if setFrame did nothing.
    view.setFrame(ns::Rect{0, 0, 1, 1});
    view.setFrame(c.given);
    EXPECT_EQ(view.frame(), c.expected);
    EXPECT_EQ(view.originalFrame(), c.expected);

    QLNPreviewPictoView picto(c.given);
    EXPECT_EQ(picto.frame(), c.expected);
    picto.setFrame(ns::Rect{0, 0, 1, 1});
    picto.setFrame(c.given);
    EXPECT_EQ(picto.frame(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, DragPointRoundingTest,
                         testing::Values(RoundingCase{{10.5, 20.4, 99.5, 50.49}, {11, 20, 100, 50}},
                                         RoundingCase{{-0.5, -2.5, 0.49, 3.5}, {-1, -3, 0, 4}},
                                         RoundingCase{{-10.4, 7.6, 1920, 1080}, {-10, 8, 1920, 1080}}));

TEST(DragPointViewLook, VisibleAreaShowsItsFillBorderAndRadiusOnTheLayer) {
    QLNDragPointView view({0, 0, 200, 100});
    ASSERT_TRUE(view.layer());
    EXPECT_TRUE(view.layer()->masksToBounds());
    view.setBorderColor(kBorder);
    view.setBorderWidth(3);
    view.setCornerRadius(8);
    view.setBackgroundColor(kFill);
    EXPECT_EQ(view.layer()->backgroundColor(), kFill.rgba());
    EXPECT_EQ(view.layer()->borderColor(), kBorder.rgba());
    EXPECT_EQ(view.layer()->borderWidth(), 3);
    EXPECT_EQ(view.layer()->cornerRadius(), 8);
}

// Border width 2 is set while the area is still visible, 6 once it is invisible. The layer
// therefore keeps 2 while the view remembers 6 as its own value. Colours set in the invisible
// state reach the layer as clear.
TEST(DragPointViewLook, InvisibleAreaIsClearButStillTakesItsRadius) {
    QLNDragPointView view({0, 0, 200, 100});
    view.setBorderWidth(2);
    view.setInvisible(true);
    view.setBorderColor(kBorder);
    view.setBackgroundColor(kFill);
    view.setBorderWidth(6);
    view.setCornerRadius(12);
    EXPECT_EQ(view.layer()->backgroundColor(), ns::Color::clear());
    EXPECT_EQ(view.layer()->borderColor(), ns::Color::clear());
    EXPECT_EQ(view.layer()->borderWidth(), 2) << "an invisible area leaves the layer's border width alone";
    EXPECT_EQ(view.layer()->cornerRadius(), 12);
    EXPECT_EQ(view.borderWidth(), 6);
}

TEST(DragPointViewLook, StyleChangesNeedNoRedraw) {
    QLNDragPointView view({0, 0, 200, 100});
    test::RecordingContext ctx({200, 100});
    view.displayInContext(ctx);
    // The first display clears the redraw flag; without this baseline the last check could not
    // tell whether a setter had raised it.
    ASSERT_FALSE(view.needsDisplay());
    view.setBackgroundColor(kFill);
    view.setBorderColor(kBorder);
    view.setBorderWidth(2);
    view.setCornerRadius(4);
    EXPECT_FALSE(view.needsDisplay()) << "the layer shows the change by itself";
}

TEST(DragPointViewLook, TextColourAsFillIsLogged) {
    // The log is shared, so it is cleared first; an entry left by an earlier test could otherwise
    // satisfy the check.
    ns::clearLog();
    QLNDragPointView view({0, 0, 10, 10});
    view.setBackgroundColor(ns::ColorObject::textColor());
    EXPECT_TRUE(ns::logContains("wat"));
}

TEST(DragPointViewLook, StyleChangesReachThePreview) {
    QLNDragPointView view({0, 0, 200, 100});
    // The preview is attached before any style is set, so the values it shows came through the
    // view's setters and not from a copy made on attaching.
    view.setDoubleView(std::make_shared<QLNDragPointViewDouble>(view.frame()));
    view.setBackgroundColor(kFill);
    view.setBorderColor(kBorder);
    view.setBorderWidth(4);
    view.setCornerRadius(5);
    view.setDashedBorder(true);
    const auto& preview = *view.doubleView();
    EXPECT_EQ(preview.backgroundColor(), kFill);
    EXPECT_EQ(preview.borderColor(), kBorder);
    EXPECT_EQ(preview.borderWidth(), 4);
    EXPECT_EQ(preview.cornerRadius(), 5);
    EXPECT_FALSE(preview.dashedBorder()) << "the preview's border stays solid";
    EXPECT_EQ(preview.layer()->cornerRadius(), 5);
    EXPECT_EQ(preview.layer()->borderWidth(), 4);
    EXPECT_EQ(preview.layer()->backgroundColor(), kFill.rgba());

    // The preview does not round by itself, so 10 and 11 for the given 10.4 and 10.6 show that it
    // receives the frame the view has already rounded.
    view.setFrame({10.4, 10.6, 50, 50});
    EXPECT_EQ(preview.frame(), (ns::Rect{10, 11, 50, 50})) << "the preview follows the view's frame";
}

TEST(DragPointViewLook, PreviewStartsLayerBackedWithItsOwnRadius) {
    QLNDragPointViewDouble preview({1.5, 2.5, 3.5, 4.5});
    EXPECT_EQ(preview.frame(), (ns::Rect{1.5, 2.5, 3.5, 4.5})) << "the preview's frame is not rounded";
    ASSERT_TRUE(preview.layer());
    EXPECT_TRUE(preview.layer()->masksToBounds());
    EXPECT_EQ(preview.layer()->cornerRadius(), 10.0);
    EXPECT_FALSE(preview.layer()->backgroundColor());
}

TEST(DragPointViewDrawing, LabelIsInsetByTheBorderAndCarriesTheShadow) {
    QLNDragPointView view({0, 0, 200, 100});
    // With a border of 5 in a 200 by 100 view the label may begin at x 5 at the earliest, and its
    // y may be at most 100 - 5 = 95, as y grows upwards.
    view.setBorderWidth(5);
    view.setLabel(ns::AttributedString("Left"));
    view.setTextShadow(true);
    test::RecordingContext ctx({200, 100});
    view.drawRect(view.bounds(), ctx);
    const auto texts = ctx.operations(test::DrawOperation::Kind::Text);
    ASSERT_EQ(texts.size(), 1U);
    ASSERT_TRUE(texts[0].shadow);
    EXPECT_EQ(texts[0].shadow->offset, (ns::Size{2.0, -2.0})) << "2 points right and 2 points down";
    EXPECT_EQ(texts[0].shadow->blurRadius, 6.0);
    EXPECT_EQ(texts[0].shadow->color, ns::Color::black());
    EXPECT_GE(texts[0].origin.x, 5.0);
    EXPECT_LE(texts[0].origin.y, 95.0);

    view.setTextShadow(false);
    test::RecordingContext plain({200, 100});
    view.drawRect(view.bounds(), plain);
    ASSERT_EQ(plain.operations(test::DrawOperation::Kind::Text).size(), 1U);
    EXPECT_FALSE(plain.operations(test::DrawOperation::Kind::Text)[0].shadow);

    view.setLabel(ns::AttributedString(""));
    test::RecordingContext empty({200, 100});
    view.drawRect(view.bounds(), empty);
    EXPECT_TRUE(empty.operations(test::DrawOperation::Kind::Text).empty());
}

// ---- Pictogram -----------------------------------------------------------------

TEST(PreviewPictogram, FitsTheScreenShapeAndScalesTheTarget) {
    // The pictogram shrinks to the screen's shape within the room it is given. 1920 / 140 is about
    // 13.7 and 1080 / 70 about 15.43; the larger factor fits both sides, so the width becomes 1920
    // / 15.43 = 124.4, rounded to 124, and the height stays 70.
    QLNPreviewPictoView picto({20, 10, 140, 70});
    picto.setScreenFrame({0, 0, 1920, 1080});
    picto.setSnappingFrame({0, 0, 960, 1080});
    EXPECT_EQ(picto.frame(), (ns::Rect{20, 10, 124, 70}));
    ASSERT_TRUE(picto.getScaleFactor());
    // Screen points per pictogram point, taken from the rounded width: about 15.48. The target's
    // 960 points then become 62.
    EXPECT_DOUBLE_EQ(*picto.getScaleFactor(), 1920.0 / 124);
    EXPECT_EQ(picto.calculatePictoRect(), (ns::Rect{0, 0, 124, 70}));
    EXPECT_EQ(picto.calculateSnappingPictoRect(), (ns::Rect{0, 0, 62, 70}));
}

TEST(PreviewPictogram, TallScreenScalesByHeight) {
    QLNPreviewPictoView picto({0, 0, 100, 100});
    // Here the height is the tight side: 1920 / 100 = 19.2, so the width is 1080 / 19.2 = 56.25,
    // rounded to 56. The target that starts at 960 lands at 50.
    picto.setScreenFrame({0, 0, 1080, 1920});
    picto.setSnappingFrame({0, 960, 1080, 960});
    EXPECT_EQ(picto.frame(), (ns::Rect{0, 0, 56, 100}));
    EXPECT_EQ(picto.calculateSnappingPictoRect(), (ns::Rect{0, 50, 56, 50}));
}

TEST(PreviewPictogram, NoScaleForAZeroScreenOrAZeroPictogram) {
    // No screen frame is set, so there is nothing to scale by: the factor is absent, the pictogram
    // rectangle is empty, and the frame keeps its 100 by 50.
    QLNPreviewPictoView noScreen({0, 0, 100, 50});
    noScreen.setSnappingFrame({0, 0, 10, 10});
    EXPECT_FALSE(noScreen.getScaleFactor());
    EXPECT_EQ(noScreen.calculatePictoRect(), ns::Rect{});
    EXPECT_EQ(noScreen.frame(), (ns::Rect{0, 0, 100, 50}));

    // A frame of zero size yields no factor either; drawing must cope with that and leave out the
    // outline.
    QLNPreviewPictoView noSize({0, 0, 0, 0});
    noSize.setScreenFrame({0, 0, 1920, 1080});
    noSize.setSnappingFrame({0, 0, 10, 10});
    EXPECT_FALSE(noSize.getScaleFactor());
    test::RecordingContext ctx({100, 100});
    noSize.drawRect(noSize.bounds(), ctx);
    EXPECT_TRUE(ctx.operations(test::DrawOperation::Kind::Stroke).empty());
}

TEST(PreviewPictogram, DrawsOutlineInsideAndTargetByDisplay) {
    QLNPreviewPictoView picto({0, 0, 124, 70});
    picto.setScreenFrame({0, 0, 1920, 1080});
    picto.setSnappingFrame({960, 0, 960, 1080});
    const ns::Color outline = ns::Color::white(0.0, 0.79);

    test::RecordingContext same({124, 70});
    picto.drawRect(picto.bounds(), same);
    const auto fills = same.operations(test::DrawOperation::Kind::Fill);
    ASSERT_EQ(fills.size(), 2U);
    EXPECT_EQ(fills[0].color, ns::Color::clear());
    EXPECT_EQ(fills[1].color, outline);
    EXPECT_EQ(fills[1].path.bounds(), (ns::Rect{62, 0, 62, 70}));
    const auto strokes = same.operations(test::DrawOperation::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1U);
    EXPECT_EQ(strokes[0].color, outline);
    EXPECT_EQ(strokes[0].stroke.lineWidth, 2.0) << "stroked inside: twice the width, clipped to the outline";
    EXPECT_EQ(strokes[0].path.bounds(), (ns::Rect{0, 0, 124, 70}));
    EXPECT_GE(same.indexOf([](const test::DrawOperation& op) { return op.kind == test::DrawOperation::Kind::Clip; }), 0);

    // A target on another display is told apart by its look: white instead of dark, and with a
    // stroke of its own after the screen outline, hence two strokes instead of one.
    picto.setSnapOnOtherMonitor(true);
    test::RecordingContext other({124, 70});
    picto.drawRect(picto.bounds(), other);
    const auto otherFills = other.operations(test::DrawOperation::Kind::Fill);
    ASSERT_EQ(otherFills.size(), 2U);
    EXPECT_EQ(otherFills[1].color, ns::Color::white(1.0));
    const auto otherStrokes = other.operations(test::DrawOperation::Kind::Stroke);
    ASSERT_EQ(otherStrokes.size(), 2U);
    EXPECT_EQ(otherStrokes[1].path.bounds(), (ns::Rect{62, 0, 62, 70}));
}

// ---- With a stored area -----------------------------------------------------------

class DragPointViewStoreTest : public test::SnapAreaStoreFixture {
protected:
    // The area sits on and snaps to the first display until a test redirects it. Size 0.7 and
    // distances of 0.1 in a 200 by 100 view ask for a pictogram of at most 140 by 70 points at
    // (20, 10).
    void SetUp() override {
        SnapAreaStoreFixture::SetUp();
        display = context().insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
        display->setScreenFrame("{{0, 0}, {1920, 1080}}");
        other = context().insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName);
        other->setScreenFrame("{{1920, 0}, {1440, 900}}");
        point = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        point->setSitsOnDisplay(display);
        point->setSnapsToDisplay(display);
        point->setPreviewFrame("{{0, 0}, {960, 1080}}");
        view = std::make_shared<QLNDragPointView>(ns::Rect{0, 0, 200, 100});
        view->setRepresentedDragPoint(point);
        view->setShowPictogram(true);
        view->setPictogramSize(0.7);
        view->setPictogramDistanceFromLeft(0.1);
        view->setPictogramDistanceFromBottom(0.1);
    }
    // Tracking areas are registered statically and would carry over into the next test. They go
    // while the view still exists, and the view and stored objects are released before the base
    // fixture takes down its part.
    void TearDown() override {
        MATrackingArea::removeAllTrackingAreas();
        view.reset();
        point.reset();
        display.reset();
        other.reset();
        SnapAreaStoreFixture::TearDown();
    }

    std::vector<QLNPreviewPictoView*> pictograms() const {
        std::vector<QLNPreviewPictoView*> found;
        for (const auto& v : view->subviews())
            if (auto* p = dynamic_cast<QLNPreviewPictoView*>(v.get())) found.push_back(p);
        return found;
    }

    std::shared_ptr<QLNCDisplay> display, other;
    std::shared_ptr<QLNDragPoint> point;
    std::shared_ptr<QLNDragPointView> view;
};

TEST_F(DragPointViewStoreTest, PictogramTakesTheScreenShapeAndStaysInsideOnTheFarSides) {
    auto picto = view->generatePictoView();
    ASSERT_TRUE(picto);
    EXPECT_EQ(picto->frame(), (ns::Rect{20, 10, 124, 70}));
    EXPECT_EQ(picto->screenFrame(), (ns::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(picto->snappingFrame(), (ns::Rect{0, 0, 960, 1080}));
    EXPECT_FALSE(picto->snapOnOtherMonitor());

    // Half the width and height would put the origin at (100, 50) and the far sides at 224 and
    // 120, outside the view. The pictogram is moved back to 200 - 124 = 76 and 100 - 70 = 30.
    view->setPictogramDistanceFromLeft(0.5);
    view->setPictogramDistanceFromBottom(0.5);
    picto = view->generatePictoView();
    ASSERT_TRUE(picto);
    EXPECT_EQ(picto->frame(), (ns::Rect{76, 30, 124, 70}));

    // Redirecting the stored area is enough: the next pictogram is built from the display it now
    // snaps to, and the flag is set because it still sits on the first one.
    point->setSnapsToDisplay(other);
    picto = view->generatePictoView();
    ASSERT_TRUE(picto);
    EXPECT_TRUE(picto->snapOnOtherMonitor());
    EXPECT_EQ(picto->screenFrame(), (ns::Rect{1920, 0, 1440, 900}));
}

TEST_F(DragPointViewStoreTest, NoPictogramWithoutAreaSizeOrTargetScreen) {
    view->setPictogramSize(0);
    EXPECT_FALSE(view->generatePictoView());
    view->addPictoView();
    EXPECT_TRUE(pictograms().empty());

    // The size is restored so that the empty screen frame alone accounts for the missing
    // pictogram.
    view->setPictogramSize(0.7);
    display->setScreenFrame("{{0, 0}, {0, 0}}");
    EXPECT_FALSE(view->generatePictoView());

    QLNDragPointView unbound({0, 0, 200, 100});
    EXPECT_FALSE(unbound.generatePictoView());
}

TEST_F(DragPointViewStoreTest, PictogramOnlyWhenShown) {
    view->setShowPictogram(false);
    view->addPictoView();
    EXPECT_TRUE(pictograms().empty());
    view->setShowPictogram(true);
    view->addPictoView();
    EXPECT_EQ(pictograms().size(), 1U);
}

TEST_F(DragPointViewStoreTest, RepeatedSavesLeaveOnePictogramForTheLatestSettings) {
    view->setSnappingPreviewFrame({0, 0, 960, 1080});
    view->setBackgroundColor(kFill);
    view->setHighlightedColor(ns::ColorObject::deviceRGB(0, 1, 0, 1));
    view->setBorderColor(kBorder);
    view->setBorderWidth(3);
    view->setCornerRadius(7);
    view->setInvisible(false);
    // The drawn state and the stored setting get opposite values, so the check on the stored area
    // reveals which of the two was saved.
    view->setInvisibleSetting(true);
    view->setAnimationDuration(0.3);
    view->setTextShadow(true);
    view->setDashedBorder(true);
    // Two saves with the same settings and a third with new distances: a save has to replace the
    // pictogram already there, otherwise several would pile up among the subviews.
    view->saveToCoreData();
    view->saveToCoreData();
    view->setPictogramDistanceFromLeft(0.5);
    view->setPictogramDistanceFromBottom(0.5);
    view->saveToCoreData();

    const auto found = pictograms();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0]->frame(), (ns::Rect{76, 30, 124, 70}));
    EXPECT_FALSE(context().hasChanges()) << "the store was saved";

    EXPECT_EQ(point->previewFrame(), "{{0, 0}, {960, 1080}}");
    EXPECT_EQ(point->dragPointFrame(), "{{0, 0}, {200, 100}}");
    EXPECT_EQ(point->dragPointColor(), RGBStringAdditions::stringFromColor(kFill));
    EXPECT_EQ(point->dragPointHighlightColor(),
              RGBStringAdditions::stringFromColor(ns::ColorObject::calibratedRGB(0, 1, 0, 1)));
    EXPECT_EQ(point->previewBorderColor(), RGBStringAdditions::stringFromColor(kBorder));
    EXPECT_EQ(point->previewBorderWidth(), 3);
    EXPECT_EQ(point->roundness(), 7);
    EXPECT_EQ(point->showPictogram(), true);
    // Compared as a float: 0.7 in single precision does not equal the double 0.7, whereas 0.5 is
    // exact in both.
    EXPECT_EQ(point->pictogramSize(), 0.7F);
    EXPECT_EQ(point->pictogramDistanceFromLeft(), 0.5F);
    EXPECT_EQ(point->pictogramDistanceFromBottom(), 0.5F);
    EXPECT_EQ(point->invisible(), true) << "the stored setting, not the drawn state";
    EXPECT_EQ(point->dashedBorder(), true);
    EXPECT_EQ(point->animationDuration(), 0.3F);
    EXPECT_EQ(point->textShadow(), true);
}

TEST_F(DragPointViewStoreTest, UnsetColoursLeaveTheStoredOnes) {
    point->setDragPointColor("255.000000, 0.000000, 0.000000, 255.000000");
    // The view has no colours set, and saving must not write an empty one over the text already
    // stored.
    view->saveToCoreData();
    EXPECT_EQ(point->dragPointColor(), "255.000000, 0.000000, 0.000000, 255.000000");
}

TEST_F(DragPointViewStoreTest, PictureShowsFillBorderAndPictogram) {
    addDisplay({0, 0, 1920, 1080}, true);
    auto window = std::make_shared<ns::Window>(ns::Rect{0, 0, 400, 300}, ns::kWindowStyleMaskBorderless);
    window->setOpaque(false);
    window->setBackgroundColor(ns::Color::clear());
    auto area = std::make_shared<QLNDragPointView>(ns::Rect{100, 100, 200, 100});
    window->contentView()->addSubview(area);
    area->setRepresentedDragPoint(point);
    area->setBorderColor(ns::ColorObject::deviceRGB(0, 0, 1, 1));
    area->setBorderWidth(4);
    area->setBackgroundColor(ns::ColorObject::deviceRGB(1, 0, 0, 1));
    area->setShowPictogram(true);
    area->setPictogramSize(0.7);
    area->setPictogramDistanceFromLeft(0.1);
    area->setPictogramDistanceFromBottom(0.1);
    area->addPictoView();
    window->orderFrontRegardless();

    // At scale 1 a pixel is a point. Rows count from the top while the window counts from the
    // bottom, so the pictogram, 10 above the area's lower edge, begins at row 300 - 100 - 10 - 70
    // = 120.
    const auto image = sim::renderWindowImage(desk(), static_cast<sim::WindowNumber>(window->windowNumber()), 1);
    ASSERT_TRUE(image);
    // Pixels from the top left: the area spans x 100-300, y 100-200.
    EXPECT_EQ(image->pixel(50, 50) >> 24, 0U) << "outside the area the window is clear";
    EXPECT_EQ(image->pixel(101, 150), 0xFF0000FFu) << "the border";
    EXPECT_EQ(image->pixel(280, 110), 0xFFFF0000u) << "the fill";
    // The pictogram spans x 120-244, y 120-190; its target is the left half.
    const unsigned target = image->pixel(150, 160);
    // The dark fill covers 0.79 and leaves 255 * 0.21, about 54, of the red; the bound 0x40 is 64.
    EXPECT_LT((target >> 16) & 0xFF, 0x40U) << "the target is filled dark over the red fill";
    const unsigned rightHalf = image->pixel(220, 160);
    EXPECT_EQ(rightHalf, 0xFFFF0000u) << "the rest of the screen outline shows the fill";
    window->close();
}

// ---- Tracking area -----------------------------------------------------------------

TEST_F(DragPointViewStoreTest, TrackingAreaCoversTheBoundsGrownByAPoint) {
    // initWithFrame returns the view with its tracking area installed. The rectangle is in the
    // view's own coordinates: one more point on each side turns 200 by 100 into 202 by 102.
    auto tracked = QLNDragPointView::initWithFrame({100, 100, 200, 100});
    ASSERT_TRUE(tracked->trackingArea());
    EXPECT_EQ(tracked->trackingArea()->rect(), (ns::Rect{-1, -1, 202, 102}));
    EXPECT_EQ(tracked->trackingArea()->options(), 0x581);
    EXPECT_EQ(tracked->trackingArea()->owner().get(), tracked.get());
    const auto registered = MATrackingArea::trackingAreasForView(tracked);
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->size(), 1U);

    const auto area = tracked->trackingArea();
    tracked->setFrame({100, 100, 300, 50});
    // The same area object must carry the new rectangle, and the count of 1 further down shows
    // that no second one was registered beside it.
    tracked->resetCursorRects();
    EXPECT_EQ(tracked->trackingArea(), area) << "only the rectangle of the installed area changes";
    EXPECT_EQ(area->rect(), (ns::Rect{-1, -1, 302, 52}));
    EXPECT_EQ(MATrackingArea::trackingAreasForView(tracked)->size(), 1U);

    MATrackingArea::removeTrackingArea_fromView(area, tracked);
    tracked->setTrackingArea(nullptr);
}

TEST_F(DragPointViewStoreTest, InsideDragSnapLeavesOutAssumeInside) {
    // The setting is in place before the view is made, as the options are read straight
    // afterwards. They differ from the 0x581 of the previous test by 0x100, the flag that assumes
    // the pointer to be inside.
    ns::UserDefaults::standard().setBool_forKey(true, QLNDragPointView::kAllowInsideDragSnapKey);
    auto tracked = QLNDragPointView::initWithFrame({0, 0, 10, 10});
    EXPECT_EQ(tracked->trackingArea()->options(), 0x481);
    MATrackingArea::removeTrackingArea_fromView(tracked->trackingArea(), tracked);
    tracked->setTrackingArea(nullptr);
}

} // namespace
