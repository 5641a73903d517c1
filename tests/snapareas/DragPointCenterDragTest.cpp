// The coordinator during a drag (the Snap Area window of the display under
// the pointer, the 0.1 s screen check, the drop) and at a change of the
// display arrangement.

#include "platform/appkit/Alert.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNEventListener.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "floating/MVLFloatOnTopManager.h"
#include "floating/MVLFloatOnTopWC.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointViewDouble.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "tests/support/FrameExpectations.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::expectFrame;

class DragPointCenterDragTest : public test::SnapAreaStoreFixture {
protected:
    // The coordinator is deliberately not built here: a test can add more displays first, so that
    // start() finds them all and makes their controllers at once.
    void SetUp() override {
        SnapAreaStoreFixture::SetUp();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        mainDisplay = addDisplay({0, 0, 1440, 900}, true);
        delegate->mouseListener = std::make_shared<QLNEventListener>();
    }
    void TearDown() override {
        // Tracking areas and their poll belong to MATrackingArea as a whole, not to a coordinator,
        // so they would outlive this test and carry over into the next one.
        MATrackingArea::removeAllTrackingAreas();
        delegate->dragPointWC.reset();
        delegate->mouseListener.reset();
        SnapAreaStoreFixture::TearDown();
    }

    QLNDragPointCenter& start() {
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        return *delegate->dragPointWC;
    }
    QLNDragPointCenter& center() { return *delegate->dragPointWC; }
    // Zero seconds is enough for work queued to run after the current event. Anything on a timer,
    // such as the 0.1 s screen check, needs a real duration.
    void settle(double seconds = 0) { ns::RunLoop::main().runFor(seconds); }

    void drag(bool on) {
        delegate->mouseListener->leftButtonDown = on;
        delegate->mouseListener->windowGrabbed = on;
    }
    void pointAt(const ns::Point& global) { desk().moveMouse(global); }
    // A press at a window's title bar, ten steps of the pointer and a rest,
    // the button still down.
    void dragTitleBar(ns::Point from, ns::Point step) {
        pointAt(from);
        desk().mouseDown();
        for (int i = 1; i <= 10; ++i) {
            pointAt({from.x + step.x * i, from.y + step.y * i});
            settle(0.03);
        }
        settle(0.3);
    }
    // From the title bar of a window at {500, 200} onto the area areaOn
    // places by default.
    void dragTitleBarOntoTheArea() { dragTitleBar({700, 210}, {-50, 19}); }
    // The editor's window at {500, 200}, frontmost and focused, ready to be
    // dragged onto the area.
    auto focusedNotesWindow() {
        const auto app = addApp("Editor", "com.example.editor");
        const auto n = addWindow(app, "Notes", {500, 200, 400, 300});
        desk().activate(app);
        desk().focusWindow(n);
        return n;
    }

    // Gives nullptr for a display without a controller. A result kept across a display change is
    // the old controller, since the change replaces them all.
    std::shared_ptr<QLNDragPointWindowController> controllerOf(sim::DisplayID id) const {
        for (const auto& wc : delegate->dragPointWC->dragPointWCs)
            if (wc->displayID() == id) return wc;
        return nullptr;
    }
    bool shown(sim::DisplayID id) const {
        // The loaded check comes before window(), so asking whether a display shows something does
        // not touch a window that was never loaded.
        const auto wc = controllerOf(id);
        return wc && wc->isWindowLoaded() && wc->window()->isVisible();
    }
    // A Snap Area on the display, its target the display's left half.
    std::shared_ptr<QLNDragPoint> areaOn(sim::DisplayID id, const ns::Rect& global = {100, 300, 200, 200}) {
        // Used without a null check: the display must have been connected before start(), or a
        // settle() must have run since it was added.
        const auto wc = controllerOf(id);
        auto a = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        a->setSitsOnDisplay(wc->coreDataDisplay());
        a->setSnapsToDisplay(wc->coreDataDisplay());
        a->setDragPointFrame(ns::stringFromRect(wc->convertForScreen(global)));
        // Both rectangles come in with a top left origin and are stored in the window's
        // coordinates, which count from the bottom. On the main display the target {100, 25, 700,
        // 800} becomes {100, 75, 700, 800}, as 900 - 25 - 800 = 75.
        a->setPreviewFrame(ns::stringFromRect(wc->convertForScreen({global.minX(), 25, 700, 800})));
        // With this value no window action runs, and a drop uses the stored target rectangle.
        a->setCustom2("-10");
        context().save(nullptr);
        return a;
    }

    sim::DisplayID mainDisplay = 0;
};

// ---- Showing during a drag ------------------------------------------------------

TEST_F(DragPointCenterDragTest, WithoutADragOrAModifierMoveNothingIsShown) {
    start();
    areaOn(mainDisplay);
    // The point lies inside the area, which spans 100 to 300 across and 300 to 500 down, so the
    // pointer's position alone must not be enough to show it.
    pointAt({200, 400});
    center().showDragpointWindow();
    settle();
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_FALSE(MATrackingArea::isPolling());
    EXPECT_FALSE(center().currentlyShowingDragpoints);
    expectFrame(center().currentScreenFrame, {});

    // A modifier move counts as a drag.
    delegate->mouseListener->modifierMoving = true;
    // The pointer has not moved since the first call; the flag is the one thing that differs.
    center().showDragpointWindow();
    settle();
    EXPECT_TRUE(shown(mainDisplay));
    delegate->mouseListener->modifierMoving = false;
}

TEST_F(DragPointCenterDragTest, TheDisplayUnderThePointerShowsItsAreasAfterTheEvent) {
    start();
    areaOn(mainDisplay);
    drag(true);
    pointAt({200, 400});
    center().showDragpointWindow();
    // The call itself starts the poll and records the current screen, but the window waits for the
    // run loop. Code that needs the window right after the call would not find it.
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_TRUE(MATrackingArea::isPolling());
    expectFrame(center().currentScreenFrame, {0, 0, 1440, 900});
    settle();
    EXPECT_TRUE(shown(mainDisplay));
    EXPECT_TRUE(center().windowVisible());
    EXPECT_TRUE(center().currentlyShowingDragpoints);
    EXPECT_EQ(controllerOf(mainDisplay)->dragPointViews().size(), 1u);
    // With one screen there is no display-change timer.
    EXPECT_FALSE(center().watchMouseMovementTimer);

    center().makeWindowsIgnoreClicks();
    EXPECT_TRUE(controllerOf(mainDisplay)->window()->ignoresMouseEvents());

    // The drop closes the window and stops the polls.
    drag(false);
    // No settle() follows: with the flags cleared, the check has to close the window and stop the
    // poll before it returns.
    center().checkInsideView(nullptr);
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_FALSE(center().windowVisible());
    EXPECT_FALSE(MATrackingArea::isPolling());
    EXPECT_FALSE(center().currentlyShowingDragpoints);
}

TEST_F(DragPointCenterDragTest, ADisplayWithoutAreasBecomesCurrentButShowsNothing) {
    const auto right = addDisplay({1440, 0, 1440, 900});
    start();
    areaOn(mainDisplay);
    drag(true);
    // x 2000 falls into the right display, which spans 1440 to 2880 and holds no area.
    pointAt({2000, 400});
    center().showDragpointWindow();
    settle();
    // The current screen follows the pointer even where there is nothing to show, so
    // currentScreenFrame says nothing about whether a window is visible.
    expectFrame(center().currentScreenFrame, {1440, 0, 1440, 900});
    EXPECT_FALSE(shown(right));
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_FALSE(center().currentlyShowingDragpoints);
    center().checkInsideView(nullptr);
}

// With two screens the 0.1 s check follows the pointer to the other display
// and stops at the drop; the window of the display left behind stays until
// the drop.
TEST_F(DragPointCenterDragTest, TheScreenTimerFollowsThePointerUntilTheDrop) {
    const auto right = addDisplay({1440, 0, 1440, 900});
    start();
    areaOn(mainDisplay);
    areaOn(right, {1600, 300, 200, 200});
    drag(true);
    pointAt({200, 400});
    center().showDragpointWindow();
    settle();
    ASSERT_TRUE(center().watchMouseMovementTimer);
    // A copy of the pointer keeps the timer alive after the coordinator lets go of it, so its
    // validity can still be read after the drop.
    const auto timer = center().watchMouseMovementTimer;
    EXPECT_DOUBLE_EQ(timer->timeInterval(), 0.1);
    EXPECT_TRUE(shown(mainDisplay));
    EXPECT_FALSE(shown(right));

    pointAt({2000, 400});
    // Long enough for one tick at 0.1 s and too short for a second. Nothing calls
    // showDragpointWindow here, so the timer alone has to notice the new display.
    settle(0.15);
    EXPECT_TRUE(shown(right));
    EXPECT_TRUE(shown(mainDisplay));
    expectFrame(center().currentScreenFrame, {1440, 0, 1440, 900});
    // Showing again starts no second timer.
    EXPECT_EQ(center().watchMouseMovementTimer, timer);

    drag(false);
    center().checkInsideView(nullptr);
    // Both parts matter: the timer must be stopped, and the coordinator's pointer cleared, so that
    // the next drag can tell that it has to start one.
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(center().watchMouseMovementTimer);
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_FALSE(shown(right));

    // The next drag starts it again.
    drag(true);
    center().showDragpointWindow();
    ASSERT_TRUE(center().watchMouseMovementTimer);
    EXPECT_TRUE(center().watchMouseMovementTimer->isValid());
    center().checkInsideView(nullptr);
}

// A real drag by the title bar: the handler's drag check shows the areas,
// the poll finds the pointer inside one, and the release drops the window
// on the area's target.
TEST_F(DragPointCenterDragTest, ADropOnAnAreaSnapsTheDraggedWindow) {
    start();
    areaOn(mainDisplay);
    const auto n = focusedNotesWindow();
    dragTitleBarOntoTheArea();
    EXPECT_TRUE(shown(mainDisplay));
    EXPECT_TRUE(center().justCheckInside());
    desk().mouseUp();
    settle(1);
    expectFrame(desk().window(n)->frame, {100, 25, 700, 800});
    EXPECT_FALSE(center().justCheckInside());
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_FALSE(MATrackingArea::isPolling());
}

// An area whose action floats the window: the window dropped on it is
// pinned as a floating copy, and a second drop unpins it.
TEST_F(DragPointCenterDragTest, ADropOnAFloatOnTopAreaPinsTheDroppedWindowAndItsShortcutTheFocusedOne) {
    desk().setScreenRecordingGranted(true);
    start();
    const auto area = areaOn(mainDisplay);
    area->setCustom2("5461");
    context().save(nullptr);
    const auto app = addApp("Editor", "com.example.editor");
    const auto n = addWindow(app, "Notes", {500, 200, 400, 300});
    const auto other = addWindow(app, "Other", {900, 500, 300, 200});
    desk().activate(app);
    desk().focusWindow(other);
    auto& floating = MVLFloatOnTopManager::sharedInstance();

    dragTitleBarOntoTheArea();
    ASSERT_TRUE(center().justCheckInside());
    const ns::Rect dropped = desk().window(n)->frame;
    desk().mouseUp();
    settle(0.5);
    EXPECT_TRUE(floating.controllerForWindowNumber(n));
    EXPECT_FALSE(floating.controllerForWindowNumber(other));
    expectFrame(desk().window(n)->frame, dropped); // pinned where it was let go, not moved

    // The area's shortcut toggles the focused window, as the action's own
    // shortcut does.
    desk().focusWindow(n);
    center().snapWithDraggingArea(area->objectID());
    settle(0.2);
    EXPECT_FALSE(floating.controllerForWindowNumber(n));
    desk().focusWindow(other);
    center().snapWithDraggingArea(area->objectID());
    settle(0.2);
    EXPECT_TRUE(floating.controllerForWindowNumber(other));
}

// An area with a window action runs it on the area's own display, also
// when the dragged window's centre is over another display at the drop.
TEST_F(DragPointCenterDragTest, AnActionAreaActsOnItsOwnDisplayWhereverTheWindowsCentreIs) {
    const auto left = addDisplay({-1920, 0, 1920, 1080});
    start();
    areaOn(mainDisplay, {0, 300, 200, 200})->setCustom2("4"); // the right half
    context().save(nullptr);
    const auto app = addApp("Editor", "com.example.editor");
    const auto n = addWindow(app, "Notes", {100, 200, 1300, 300});
    desk().activate(app);
    desk().focusWindow(n);
    dragTitleBar({1350, 210}, {-129, 19});
    ASSERT_EQ(desk().displayOfRect(desk().window(n)->frame), left) << "the window's centre is on the left display";
    ASSERT_TRUE(center().justCheckInside());
    desk().mouseUp();
    settle(1);
    const ns::Rect f = desk().window(n)->frame;
    EXPECT_EQ(desk().displayOfRect(f), mainDisplay);
    EXPECT_EQ(f.minX(), 720);
}

// The pointer reaches the area before the areas' first poll after the
// window shows: the area was not under the pointer when it was shown, so it
// still reports entering and the drop snaps.
TEST_F(DragPointCenterDragTest, ADragThatReachesAnAreaAtOnceAfterTheWindowShowsSnaps) {
    start();
    areaOn(mainDisplay);
    const auto n = focusedNotesWindow();
    pointAt({700, 210});
    desk().mouseDown();
    for (int i = 1; i <= 400 && !shown(mainDisplay); ++i) {
        pointAt({700.0 + 0.25 * i, 210.0 + 0.25 * i});
        settle(0.001);
    }
    ASSERT_TRUE(shown(mainDisplay));
    pointAt({200, 400});
    settle(0.3);
    EXPECT_TRUE(center().justCheckInside());
    desk().mouseUp();
    settle(1);
    expectFrame(desk().window(n)->frame, {100, 25, 700, 800});
}

// An area on one display whose target lies on another: that display shows
// the preview and drops it again; the others are left alone.
TEST_F(DragPointCenterDragTest, ThePreviewGoesToTheDisplayOfTheTarget) {
    const auto right = addDisplay({1440, 0, 1440, 900});
    start();
    const auto a = areaOn(mainDisplay);
    a->setSnapsToDisplay(controllerOf(right)->coreDataDisplay());
    // Written directly in the right display's window coordinates, without convertForScreen, so the
    // preview below is expected at these same numbers.
    a->setPreviewFrame(ns::stringFromRect({{0, 0}, {720, 875}}));
    // The right display shows a window of its own once it has an area.
    areaOn(right, {1600, 300, 200, 200});
    drag(true);
    // The pointer visits both displays so that each controller has its window up before the
    // preview is asked for.
    for (const ns::Point p : {ns::Point{200, 400}, ns::Point{2000, 400}}) {
        pointAt(p);
        center().showDragpointWindow();
        settle();
    }
    const auto& views = controllerOf(mainDisplay)->dragPointViews();
    ASSERT_EQ(views.size(), 1u);
    // The view sits on the main display, but the preview has to end up with the controller of the
    // display its area snaps to.
    center().tellWindowControllerToShowPreviewForView(*views.front());
    ASSERT_TRUE(controllerOf(right)->externalDoubleView);
    EXPECT_FALSE(controllerOf(mainDisplay)->externalDoubleView);
    expectFrame(controllerOf(right)->externalDoubleView->frame(), {0, 0, 720, 875});
    center().removeExternalDoubleViewForDragPointView(*views.front());
    EXPECT_FALSE(controllerOf(right)->externalDoubleView);
    drag(false);
    center().checkInsideView(nullptr);
}

// ---- Display changes ---------------------------------------------------------------

TEST_F(DragPointCenterDragTest, ADisplayChangeReplacesTheControllersAndRegistersTheShortcutsAgain) {
    int lookUps = 0;
    // One stored shortcut means one look-up for each registration, so the counter below counts
    // registrations.
    ns::Dictionary stored{{"x-coredata://store/QLNDragPoint/p1", ns::Value(ns::Dictionary{
                                                                     {"keyCode", ns::Value(std::int64_t{18})},
                                                                     {"modifiers", ns::Value(std::int64_t{0})},
                                                                 })}};
    ns::UserDefaults::standard().setObject_forKey(ns::Value(stored), QLNHotKeyRegistrator::kStoreKey);
    delegate->hotkeyRegistrator = std::make_shared<QLNHotKeyRegistrator>([&](const std::string&) {
        ++lookUps;
        return QLNHotKeyRegistrator::SnapAreaLookup{};
    });
    start();
    areaOn(mainDisplay);
    // Drops whatever was counted while the coordinator was built, leaving the delayed registration
    // alone to be counted.
    lookUps = 0;
    settle(0.2);
    EXPECT_EQ(lookUps, 1) << "registered again 0.1 s after the start";

    // A shown window and its views go with the old controller.
    drag(true);
    pointAt({200, 400});
    center().showDragpointWindow();
    settle();
    // The test holds on to the old controller and its window. That lets it check how they were
    // taken down, and it keeps the old address from being reused, which the comparison with the
    // new controller relies on.
    const auto old = controllerOf(mainDisplay);
    ASSERT_TRUE(old->isWindowLoaded());
    const auto oldWindow = old->window();
    // Switched on so that there is an edit mode for the old controller to lose.
    center().setCurrentlyEditing(true);

    lookUps = 0;
    const auto right = addDisplay({1440, 0, 1440, 900});
    EXPECT_EQ(center().dragPointWCs.size(), 1u) << "handled after the event";
    settle();
    EXPECT_FALSE(oldWindow->isVisible());
    EXPECT_FALSE(old->isWindowLoaded());
    EXPECT_TRUE(old->dragPointViews().empty());
    EXPECT_FALSE(old->currentlyEditing());
    ASSERT_EQ(center().dragPointWCs.size(), 2u);
    // The main display itself did not change, yet its controller is a new one: pointers to
    // controllers do not survive a change of the arrangement.
    EXPECT_NE(controllerOf(mainDisplay), old);
    EXPECT_TRUE(controllerOf(right));
    EXPECT_EQ(lookUps, 1) << "registered again at once";
    settle(0.2);
    EXPECT_EQ(lookUps, 2) << "and 0.1 s later";
    drag(false);
    center().checkInsideView(nullptr);
}

// ---- Edit and add from the status menu --------------------------------------------------

TEST_F(DragPointCenterDragTest, EditingWithoutAreasAndAddingWithoutAWindowTellTheUser) {
    start();
    center().editSnappingPoints();
    settle();
    ASSERT_EQ(desk().user().shownAlerts().size(), 1u);
    EXPECT_EQ(desk().user().shownAlerts().back().title, "No Snap Areas to edit");
    EXPECT_FALSE(center().currentlyEditing());

    center().createDragPointFromCurrentlyActiveWindow();
    EXPECT_EQ(desk().user().shownAlerts().size(), 1u) << "shown after the event";
    settle();
    ASSERT_EQ(desk().user().shownAlerts().size(), 2u);
    EXPECT_EQ(desk().user().shownAlerts().back().title, "An Error Occured");
    EXPECT_FALSE(center().currentlyAdding());
    EXPECT_FALSE(center().highlightWC);
}

// Edit mode shows every area of every display, whatever the filters;
// clicking one opens it in the editor with its target highlighted, and
// closing the editor ends edit mode everywhere.
TEST_F(DragPointCenterDragTest, EditModeOpensAnAreaAndClosesEverywhere) {
    const auto right = addDisplay({1440, 0, 1440, 900});
    start();
    const auto filtered = areaOn(mainDisplay);
    // A title filter that fits no window, to show that edit mode does not apply it.
    filtered->setCustom1("no such title");
    areaOn(right, {1600, 300, 200, 200});
    context().save(nullptr);
    center().editSnappingPoints();
    settle();
    EXPECT_TRUE(center().currentlyEditing());
    EXPECT_TRUE(center().continuedAdding);
    EXPECT_TRUE(shown(mainDisplay));
    EXPECT_TRUE(shown(right));
    // The opposite of a drag, where makeWindowsIgnoreClicks lets clicks through: here the areas
    // have to be clickable.
    EXPECT_FALSE(controllerOf(mainDisplay)->window()->ignoresMouseEvents());
    ASSERT_EQ(controllerOf(mainDisplay)->dragPointViews().size(), 1u);

    const auto view = controllerOf(mainDisplay)->dragPointViews().front();
    center().showEditorForView(*view);
    EXPECT_EQ(controllerOf(mainDisplay)->lastCreatedDragpointView(), view);
    // The view is hidden while its editor is open, and the controller remembers which one it was.
    EXPECT_TRUE(view->isHidden());
    ASSERT_TRUE(center().highlightWC);
    EXPECT_TRUE(center().highlightWC->window()->isVisible());
    // The target, in screen coordinates.
    expectFrame(center().highlightWC->window()->frame(), {100, 75, 700, 800});

    // Read before the editor closes, as the value that closing has to write back to the record.
    const ns::Rect stored = view->originalFrame();
    center().closeEditor();
    EXPECT_FALSE(center().currentlyEditing());
    EXPECT_FALSE(center().highlightWC->window()->isVisible());
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_FALSE(shown(right));
    // Put back where it was: the editor held no other rectangle.
    expectFrame(ns::rectFromString(filtered->dragPointFrame().value_or("")), stored);
}

// An add that was never drawn is abandoned: nothing is stored.
TEST_F(DragPointCenterDragTest, AnAddThatWasNeverDrawnStoresNothing) {
    start();
    const auto app = addApp("Editor", "com.example.editor");
    const auto n = addWindow(app, "Notes", {500, 200, 400, 300});
    desk().focusWindow(n);
    center().createDragPointFromCurrentlyActiveWindow();
    settle(0.2);
    EXPECT_TRUE(center().currentlyAdding());
    EXPECT_FALSE(center().continuedAdding);
    ASSERT_TRUE(center().highlightWC);
    // The window at {500, 200} is marked at {500, 400} in screen coordinates, as 900 - 200 - 300 =
    // 400.
    expectFrame(center().highlightWC->window()->frame(), desk().screenFromGlobal(ns::Rect{500, 200, 400, 300}));
    const auto wc = controllerOf(mainDisplay);
    ASSERT_TRUE(wc->lastCreatedDragpointView());
    EXPECT_TRUE(wc->lastCreatedDragpointView()->isCurrentlyBeingAdded());
    EXPECT_TRUE(shown(mainDisplay));

    center().closeAddor();
    EXPECT_FALSE(center().currentlyAdding());
    EXPECT_FALSE(center().highlightWC->window()->isVisible());
    EXPECT_FALSE(shown(mainDisplay));
    EXPECT_EQ(context().countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0), 0u);
}

TEST_F(DragPointCenterDragTest, TheSelectCallbackIsHeld) {
    start();
    areaOn(mainDisplay);
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    center().selectSnapArea([token](const std::shared_ptr<QLNDragPoint>&) { (void)token; });
    // The function passed in was a temporary and is gone by now, so only a copy kept by the
    // coordinator can still own the token.
    token.reset();
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(center().snapareaTriggerCallback());
    EXPECT_TRUE(center().currentlySelecting());
}

TEST_F(DragPointCenterDragTest, AnEditorForAViewNoDisplayHoldsOpensNowhere) {
    start();
    areaOn(mainDisplay);
    // Made directly and never handed to a window controller, so a search through the controllers'
    // views cannot find it.
    auto stranger = QLNDragPointView::initWithFrame({0, 0, 100, 100});
    center().showEditorForView(*stranger);
    settle();
    EXPECT_FALSE(center().highlightWC);
    EXPECT_FALSE(center().currentlyEditing());
    // The area and the view hold each other.
    MATrackingArea::removeTrackingArea_fromView(stranger->trackingArea(), stranger);
    // Comes after the removal, which still needs the area that the view returns.
    stranger->setTrackingArea(nullptr);
}

} // namespace
