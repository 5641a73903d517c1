// A Snap Area view during a drag: entering and leaving, the preview's
// timeline on the virtual clock, a preview on another display, and the drop.

#include "snapareas/QLNDragPointView.h"

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/RunLoop.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointViewDouble.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/QLNPreviewPictoView.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Plays a drag over a Snap Area without real input: entry and exit are called on the view directly
// or reported by the polled tracking area, and a virtual clock moves the animations on. The
// fixture builds two displays, the center with a controller for each, and a stored point bound to
// a view in a window of its own. An entry marks the view as inside and may show a preview, an exit
// takes both back, and checkInside stands for the drop. The drop tests add a dragged window and
// look at where it ends up.
const ns::Rect kArea{100, 100, 200, 100};
const ns::Rect kTarget{0, 0, 960, 1055};

class DragPointViewPreviewTest : public test::SnapAreaStoreFixture {
protected:
    // The displays must exist before the center is made, as it creates its controllers from them.
    // The first controller belongs to the main display, the second to the one on its right.
    void SetUp() override {
        SnapAreaStoreFixture::SetUp();
        addDisplay({0, 0, 1920, 1080}, true);
        addDisplay({1920, 0, 1440, 900});
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        ASSERT_EQ(center().dragPointWCs.size(), 2U);
        own = center().dragPointWCs[0]->coreDataDisplay();
        other = center().dragPointWCs[1]->coreDataDisplay();
        ASSERT_TRUE(own && other);

        point = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        point->setSitsOnDisplay(own);
        point->setSnapsToDisplay(own);
        point->setDragPointFrame(ns::stringFromRect(kArea));
        point->setPreviewFrame(ns::stringFromRect(kTarget));

        window = std::make_shared<ns::Window>(ns::Rect{0, 0, 1920, 1080}, ns::kWindowStyleMaskBorderless);
        main = std::make_shared<ns::View>(ns::Rect{0, 0, 1920, 1080});
        window->contentView()->addSubview(main);
        // The view is put into a window made here and is not entered in any controller's list.
        // Tests that need a controller to know it have to add it themselves.
        view = std::make_shared<QLNDragPointView>(kArea);
        main->addSubview(view);
        view->setSnappingPreviewFrame(kTarget);
        view->setBackgroundColor(ns::ColorObject::calibratedRGB(0, 0, 1, 0.5));
        view->setHighlightedColor(ns::ColorObject::calibratedRGB(0, 1, 0, 0.5));
        view->setRepresentedDragPoint(point);
        window->orderFrontRegardless();
    }
    void TearDown() override {
        MATrackingArea::removeAllTrackingAreas();
        // The area holds its owner, as the controller's removal knows.
        if (view) view->setTrackingArea(nullptr);
        if (window) window->close();
        view.reset();
        main.reset();
        window.reset();
        point.reset();
        own.reset();
        other.reset();
        delegate->dragPointWC.reset();
        SnapAreaStoreFixture::TearDown();
    }

    // Valid between SetUp and TearDown: it dereferences the delegate's pointer, which TearDown
    // clears.
    QLNDragPointCenter& center() { return *delegate->dragPointWC; }
    void run(double seconds) { ns::RunLoop::main().runFor(seconds); }
    void enter() { view->mouseEntered(ns::Event()); }
    void exit() { view->mouseExited(ns::Event()); }
    // Asks for the superview because a preview object outlives its removal and is kept for the
    // next entry; its mere existence does not mean that it is on screen. A preview on another
    // display does not count here.
    bool previewShown() const { return view->doubleView() && view->doubleView()->superview() == main.get(); }

    std::shared_ptr<QLNCDisplay> own, other;
    std::shared_ptr<QLNDragPoint> point;
    std::shared_ptr<ns::Window> window;
    std::shared_ptr<ns::View> main;
    std::shared_ptr<QLNDragPointView> view;
};

TEST_F(DragPointViewPreviewTest, LongAnimationGrowsOverItsDurationAndShrinksOverAShorterOne) {
    view->setAnimationDuration(0.3);
    enter();
    ASSERT_TRUE(view->doubleView());
    EXPECT_TRUE(view->inside());
    EXPECT_TRUE(previewShown());
    EXPECT_TRUE(QLNDragPointCenter::previewVisible());
    EXPECT_EQ(view->doubleView()->frame(), kArea) << "the preview starts at the area";
    // Halfway through the 0.3 s the frame must lie between the two ends. Another 0.2 s makes 0.35,
    // safely past the end.
    run(0.15);
    const ns::Rect half = view->doubleView()->frame();
    EXPECT_NE(half, kArea);
    EXPECT_NE(half, kTarget);
    run(0.2);
    EXPECT_EQ(view->doubleView()->frame(), kTarget);

    exit();
    EXPECT_FALSE(view->inside());
    EXPECT_FALSE(QLNDragPointCenter::previewVisible());
    run(0.2);
    EXPECT_TRUE(previewShown()) << "still shrinking";
    EXPECT_NE(view->doubleView()->frame(), kArea);
    // Together with the run above this is 0.26 s after the exit, just past the removal at 0.25 and
    // still short of the 0.3 s the growth took.
    run(0.06);
    EXPECT_EQ(view->doubleView()->frame(), kArea);
    EXPECT_FALSE(previewShown()) << "removed 0.25 s after the exit";
    EXPECT_TRUE(view->doubleView()) << "kept for the next entry";
}

// No time passes on the clock in this test: at 0.04 s both the entry and the exit have to finish
// inside the call itself.
TEST_F(DragPointViewPreviewTest, ShortAnimationJumpsBothWays) {
    view->setAnimationDuration(0.04);
    enter();
    EXPECT_EQ(view->doubleView()->frame(), kTarget);
    EXPECT_TRUE(previewShown());
    exit();
    EXPECT_EQ(view->doubleView()->frame(), kArea);
    EXPECT_FALSE(previewShown()) << "removed at once";
}

TEST_F(DragPointViewPreviewTest, ReenteringDuringTheShrinkKeepsThePreview) {
    view->setAnimationDuration(0.3);
    enter();
    const auto made = view->doubleView();
    run(0.35);
    exit();
    // The second entry comes 0.1 s after the exit, while the removal is still due at 0.25. The
    // next 0.3 s run past that moment, so the removal does fire and has to check whether the
    // pointer is inside again.
    run(0.1);
    enter();
    run(0.3);
    EXPECT_TRUE(previewShown()) << "the pending removal finds the pointer back inside";
    EXPECT_EQ(view->doubleView()->frame(), kTarget);
    EXPECT_EQ(view->doubleView(), made) << "one preview per view, reused";
}

TEST_F(DragPointViewPreviewTest, EntryLightsUpAndHidesThePictogram) {
    point->setShowPictogram(true);
    view->setShowPictogram(true);
    view->setPictogramSize(0.5);
    view->addPictoView();
    ASSERT_TRUE(view->hasPictoView());
    // Stands for an edge preview the engine had already asked for; entering an area has to
    // withdraw it so that two previews do not compete.
    KDMacWinHandler::sharedInstance().previewRequested = true;
    enter();
    EXPECT_FALSE(KDMacWinHandler::sharedInstance().previewRequested) << "the engine's edge preview is closed";
    EXPECT_EQ(view->layer()->backgroundColor(), view->highlightedColor()->rgba());
    EXPECT_FALSE(view->hasPictoView());
    EXPECT_TRUE(center().currentlyInside());
    exit();
    EXPECT_EQ(view->layer()->backgroundColor(), view->backgroundColor()->rgba());
    EXPECT_TRUE(view->hasPictoView());
    // The second exit has no entry before it and must not put back another pictogram, which the
    // count below would show as 2.
    exit();
    int pictograms = 0;
    for (const auto& v : view->subviews()) pictograms += dynamic_cast<QLNPreviewPictoView*>(v.get()) != nullptr;
    EXPECT_EQ(pictograms, 1);
}

TEST_F(DragPointViewPreviewTest, ExitWithoutEntryDoesNothing) {
    view->setShowPictogram(true);
    view->setPictogramSize(0.5);
    // The flag is static and so shared by all views. Setting it by hand plays the part of another
    // view whose preview is on screen.
    QLNDragPointCenter::setPreviewVisible(true);
    exit();
    EXPECT_FALSE(view->doubleView());
    EXPECT_FALSE(view->hasPictoView()) << "nothing was taken away, so nothing is put back";
    EXPECT_TRUE(QLNDragPointCenter::previewVisible()) << "another view's preview is left alone";
    // Gives a removal that was scheduled by mistake the time to run before the fixture is taken
    // down.
    run(0.5);
}

// The polled tracking area assumes the pointer inside at first: its first
// poll with the pointer elsewhere reports an exit of a view never entered.
TEST_F(DragPointViewPreviewTest, PolledAreaReportsEntryAndExitThroughTheView) {
    // With no duration the preview appears and disappears within the poll, so the clock need not
    // run between the checks.
    view->setAnimationDuration(0);
    // A view made by its plain constructor gets its tracking area here, and the polling below has
    // nothing to check before that.
    view->resetCursorRects();
    ASSERT_TRUE(view->trackingArea());
    QLNDragPointCenter::setPreviewVisible(true);
    desk().moveMouse({1000, 500});
    MATrackingArea::checkMouseLocation();
    EXPECT_FALSE(view->doubleView());
    EXPECT_TRUE(QLNDragPointCenter::previewVisible());

    // The area spans (100, 100)-(300, 200) from the bottom left of a
    // 1080-point display: (150, 930) from the top left lies inside.
    desk().moveMouse({150, 930});
    MATrackingArea::checkMouseLocation();
    EXPECT_TRUE(view->inside());
    EXPECT_TRUE(previewShown());
    desk().moveMouse({1000, 500});
    MATrackingArea::checkMouseLocation();
    EXPECT_FALSE(view->inside());
    EXPECT_FALSE(previewShown());
    EXPECT_FALSE(QLNDragPointCenter::previewVisible());
}

// A point whose custom2 names a window action still counts as entered, so the drop can run the
// action, but there is no target frame to preview. The second list holds values that mean no
// action, and there the preview has to appear.
TEST_F(DragPointViewPreviewTest, AreaWithAWindowActionShowsNoPreview) {
    for (const char* action : {"2", "0"}) {
        SCOPED_TRACE(action);
        point->setCustom2(std::string(action));
        enter();
        EXPECT_TRUE(view->inside());
        EXPECT_FALSE(previewShown());
        exit();
    }
    for (const char* none : {"", "-10", "2001", "2001Trigger"}) {
        SCOPED_TRACE(none);
        point->setCustom2(std::string(none));
        // The exit then removes the preview at once, so each value starts without one left over
        // from the value before.
        view->setAnimationDuration(0);
        enter();
        EXPECT_TRUE(previewShown());
        exit();
    }
}

TEST_F(DragPointViewPreviewTest, EditingOnlyLightsUp) {
    // Editing is switched on for all controllers, so the result does not depend on which of them
    // the view asks.
    for (const auto& wc : center().dragPointWCs) wc->setCurrentlyEditing(true);
    enter();
    EXPECT_FALSE(view->inside());
    EXPECT_FALSE(view->doubleView());
    EXPECT_EQ(view->layer()->backgroundColor(), view->highlightedColor()->rgba());
    exit();
    EXPECT_EQ(view->layer()->backgroundColor(), view->backgroundColor()->rgba());
    for (const auto& wc : center().dragPointWCs) wc->setCurrentlyEditing(false);
}

TEST_F(DragPointViewPreviewTest, ClickOpensTheEditorOfTheDisplayHoldingTheView) {
    view->mouseDown(ns::Event());
    for (const auto& wc : center().dragPointWCs) EXPECT_FALSE(wc->lastCreatedDragpointView());

    // The point sits on the first display, yet the view is listed with the second controller. The
    // click must go by the list of views and not by the stored display.
    auto& holder = *center().dragPointWCs[1];
    holder.dragPointViews().push_back(view);
    view->mouseDown(ns::Event());
    EXPECT_EQ(holder.lastCreatedDragpointView(), view);
    EXPECT_FALSE(center().dragPointWCs[0]->lastCreatedDragpointView());
    // Takes the view out of the controller again, so that the center no longer holds it when the
    // fixture is torn down.
    holder.dragPointViews().clear();
}

TEST_F(DragPointViewPreviewTest, TargetOnAnotherDisplayIsShownByThatDisplaysWindow) {
    point->setSnapsToDisplay(other);
    view->setAnimationDuration(0.3);
    auto& target = *center().dragPointWCs[1];
    // The preview needs a main view on the target display to be placed in, and that exists once
    // the controller's window has been made.
    target.createWindow();
    enter();
    EXPECT_FALSE(previewShown()) << "not in the area's own window";
    ASSERT_TRUE(target.externalDoubleView);
    EXPECT_EQ(target.externalDoubleView->superview(), static_cast<ns::View*>(target.mainDragpointView().get()));
    // The duration of 0.3 s set above does not apply on another display: the frame is already
    // final although the clock has not moved.
    EXPECT_EQ(target.externalDoubleView->frame(), kTarget) << "shown at once";
    exit();
    EXPECT_FALSE(target.externalDoubleView) << "the exit removes it at once";
}

// The same setup without createWindow: entry and exit must both cope with a controller that has no
// main view.
TEST_F(DragPointViewPreviewTest, TargetDisplayWithoutItsWindowShowsNothing) {
    point->setSnapsToDisplay(other);
    auto& target = *center().dragPointWCs[1];
    ASSERT_FALSE(target.mainDragpointView());
    enter();
    EXPECT_FALSE(target.externalDoubleView);
    exit();
}

// A return of true means that the view was inside but its window was hidden. False covers both a
// view that was not entered and a drop that was dealt with, so it does not tell whether anything
// was moved.
TEST_F(DragPointViewPreviewTest, DropWhenNotInsideDoesNothing) {
    EXPECT_FALSE(view->checkInside());
    enter();
    window->orderOut();
    EXPECT_TRUE(view->checkInside()) << "a hidden window takes no drop";
    window->orderFrontRegardless();
    EXPECT_FALSE(view->checkInside());
    EXPECT_FALSE(view->inside());
    EXPECT_FALSE(center().currentlyInside());
}

// ---- The drop ----------------------------------------------------------------

class DragPointViewDropTest : public DragPointViewPreviewTest {
protected:
    // The base has to run first, as it adds the displays the window is placed on. The drop acts on
    // the engine's moving window, so that is pointed at the new window by hand, as a real drag
    // would have done.
    void SetUp() override {
        DragPointViewPreviewTest::SetUp();
        const auto pid = addApp("Editor", "com.example.editor");
        dragged = addWindow(pid, "Notes", {500, 300, 600, 400});
        desk().focusWindow(dragged);
        KDMacWinHandler::sharedInstance().theMovingWindow =
            ax::Element(ax::ElementRef{ax::ElementKind::Window, pid, dragged, {}});
        view->setAnimationDuration(0);
    }
    // Read from the simulated desk in global top-left coordinates, unlike the stored target, which
    // counts from the bottom left.
    ns::Rect draggedFrame() { return desk().window(dragged)->frame; }
    sim::WindowNumber dragged = 0;
};

TEST_F(DragPointViewDropTest, DropAppliesTheStoredTargetInGlobalCoordinates) {
    enter();
    EXPECT_FALSE(view->checkInside());
    run(1);
    // The stored target (0, 0, 960, 1055) starts at the bottom of a display 1080 high, so its top
    // lies 1080 - 1055 = 25 below the top edge.
    EXPECT_EQ(draggedFrame(), (ns::Rect{0, 25, 960, 1055}));
    EXPECT_FALSE(view->inside());
}

TEST_F(DragPointViewDropTest, DropRunsTheAreasWindowActionOnItsOwnDisplay) {
    point->setCustom2(std::string("2"));
    // The displays are made to differ on purpose: the left half of the other one would start at x
    // 1920 and be 720 wide, while the area's own gives 0 and 960.
    point->setSnapsToDisplay(other);
    enter();
    EXPECT_FALSE(view->checkInside());
    run(1);
    const ns::Rect f = draggedFrame();
    EXPECT_EQ(f.origin.x, 0) << "left half of the area's own display, not of the target display";
    EXPECT_EQ(f.size.width, 960);
}

TEST_F(DragPointViewDropTest, UnconvertibleTargetOnlyClearsInside) {
    // A display record without a screen frame gives the conversion nothing to work with. The
    // window has to stay where it was, and the view must still leave the inside state or the next
    // drop would find it set.
    point->setSnapsToDisplay(context().insertNewObject<QLNCDisplay>(QLNCDisplay::kEntityName));
    enter();
    EXPECT_FALSE(view->checkInside());
    run(1);
    EXPECT_EQ(draggedFrame(), (ns::Rect{500, 300, 600, 400}));
    EXPECT_FALSE(view->inside());
}

} // namespace
