// The coordinator's geometry, its highlight of a target rectangle and a Snap
// Area's own shortcut.

#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/coredata/PersistentStoreCoordinator.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "tests/support/FrameExpectations.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using test::expectFrame;

// Three displays side by side: the main one, one to its right and one to
// its left that is shorter.
class DragPointCenterTest : public test::SnapAreaStoreFixture {
protected:
    // All displays are added before the coordinator is built, so it starts with a controller for
    // each. The main display goes first, and the fallback tests rely on its controller being at
    // the front.
    void SetUp() override {
        SnapAreaStoreFixture::SetUp();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        mainDisplay = addDisplay({0, 0, 1440, 900}, true);
        rightDisplay = addDisplay({1440, 0, 1920, 1080});
        leftDisplay = addDisplay({-1280, 0, 1280, 800});
        center = std::make_unique<QLNDragPointCenter>();
        // The delegate only borrows the coordinator: the empty deleter leaves the freeing to the
        // unique_ptr. With an ordinary shared_ptr the object would be deleted twice.
        delegate->dragPointWC = std::shared_ptr<QLNDragPointCenter>(center.get(), [](QLNDragPointCenter*) {});
    }
    void TearDown() override {
        // The borrowed pointer goes first, so the delegate is never left pointing at a destroyed
        // coordinator.
        delegate->dragPointWC.reset();
        center.reset();
        SnapAreaStoreFixture::TearDown();
    }
    void settle(double seconds = 1) { ns::RunLoop::main().runFor(seconds); }

    std::shared_ptr<QLNDragPointWindowController> controllerOf(sim::DisplayID id) const {
        for (const auto& wc : center->dragPointWCs)
            if (wc->displayID() == id) return wc;
        return nullptr;
    }
    // Needs a display that still has its controller; after a test has erased one, this would go
    // through a null pointer.
    std::shared_ptr<QLNCDisplay> recordOf(sim::DisplayID id) const { return controllerOf(id)->coreDataDisplay(); }

    // A Snap Area on one display whose target, given top left, lies on another.
    std::shared_ptr<QLNDragPoint> area(sim::DisplayID sitsOn, sim::DisplayID snapsTo, const ns::Rect& targetTopLeft,
                                       std::optional<std::string> action) {
        auto a = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
        a->setSitsOnDisplay(recordOf(sitsOn));
        a->setSnapsToDisplay(recordOf(snapsTo));
        a->setDragPointFrame(ns::stringFromRect({{100, 100}, {200, 150}}));
        // The target is stored in the window coordinates of the display it snaps to, so that
        // display's controller converts it. On the right display {2000, 200, 500, 400} becomes
        // {560, 480, 500, 400}: 2000 - 1440 and 1080 - 200 - 400.
        a->setPreviewFrame(ns::stringFromRect(controllerOf(snapsTo)->convertForScreen(targetTopLeft)));
        a->setCustom2(action);
        return a;
    }
    cd::ManagedObjectID idOf(const std::shared_ptr<QLNDragPoint>& a) {
        // Core Data gives a new object only a temporary id until it is saved. Saving first yields
        // the permanent one, by which the area can be looked up later.
        context().save(nullptr);
        return a->objectID();
    }

    sim::WindowNumber focusedWindow(const ns::Rect& frame) {
        const auto app = addApp("Editor", "com.example.editor");
        const auto n = addWindow(app, "Notes", frame);
        desk().focusWindow(n);
        return n;
    }

    sim::DisplayID mainDisplay = 0, rightDisplay = 0, leftDisplay = 0;
    std::unique_ptr<QLNDragPointCenter> center;
};

// ---- Screens ------------------------------------------------------------------

TEST_F(DragPointCenterTest, FlippingUsesTheTopOfTheFirstScreenBothWays) {
    const ns::Rect topLeft{100, 50, 300, 200};
    // The new y is the screen height less the old y and the height: 900 - 50 - 200 = 650. The same
    // sum leads back, 900 - 650 - 200 = 50, so one method serves both directions.
    const ns::Rect flipped = center->flippedScreenBounds(topLeft);
    expectFrame(flipped, {100, 650, 300, 200});
    expectFrame(center->flippedScreenBounds(flipped), topLeft);
}

TEST_F(DragPointCenterTest, FrameForScreenByDisplayIdElseTheFirstScreen) {
    // Frames are measured from the bottom of the main display. The right one is 180 points taller
    // and aligned at the top, so it starts at 900 - 1080 = -180; the shorter left one starts at
    // 900 - 800 = 100.
    expectFrame(center->getFrameForScreen(rightDisplay), {1440, -180, 1920, 1080});
    expectFrame(center->getFrameForScreen(leftDisplay), {-1280, 100, 1280, 800});
    expectFrame(center->getFrameForScreen(9999), {0, 0, 1440, 900});
    expectFrame(center->getFrameForScreen(std::nullopt), {0, 0, 1440, 900});
}

// Screen coordinates: the right display reaches down to y -180, the left
// one's bottom edge lies at y 100.
TEST_F(DragPointCenterTest, FindMonitorWhichContainsRectTable) {
    struct Case {
        const char* what;
        ns::Rect rect;
        ns::Rect expected;
    };
    const ns::Rect mainFrame{0, 0, 1440, 900}, rightFrame{1440, -180, 1920, 1080}, leftFrame{-1280, 100, 1280, 800};
    // The shares decide. At x 1400 a width of 200 puts 40 points on the main display and 160 on
    // the right; at 1300 it is 140 against 60, and at 1340 it is 100 each. Touching an edge or
    // having no size gives no share, so the result is the zero rectangle.
    const Case cases[] = {
        {"inside the main display", {100, 100, 200, 200}, mainFrame},
        {"inside the right display", {2000, 500, 100, 100}, rightFrame},
        {"mostly on the right", {1400, 100, 200, 100}, rightFrame},
        {"mostly on the main one", {1300, 100, 200, 100}, mainFrame},
        {"equal shares: the first controller", {1340, 100, 200, 100}, mainFrame},
        {"on no display", {10000, 10000, 50, 50}, {}},
        {"only touching an edge", {1440 + 1920, 0, 50, 50}, {}},
        {"a zero-size rectangle", {100, 100, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectFrame(center->findMonitorWhichContainsRect(c.rect), c.expected);
    }
}

// The answer comes from the coordinator's controllers and their display ids,
// not from the screens: a display without a controller holds nothing.
TEST_F(DragPointCenterTest, FindMonitorLooksOnlyAtTheControllers) {
    // The display stays connected; only its controller is taken away.
    std::erase(center->dragPointWCs, controllerOf(rightDisplay));
    expectFrame(center->findMonitorWhichContainsRect({2000, 500, 100, 100}), {});
    // A controller's frame is the one its display id names.
    controllerOf(leftDisplay)->setDisplayID(rightDisplay);
    expectFrame(center->findMonitorWhichContainsRect({2000, 500, 100, 100}), {-1280, 100, 1280, 800});
}

TEST_F(DragPointCenterTest, CoreDataMonitorOfANewTarget) {
    EXPECT_EQ(center->findCoreDataMonitorWhichContainsSnappingFrame({1500, 100, 300, 300}), recordOf(rightDisplay));
    EXPECT_EQ(center->findCoreDataMonitorWhichContainsSnappingFrame({-500, 100, 300, 300}), recordOf(leftDisplay));
    // On no display: the main display's record.
    EXPECT_EQ(center->findCoreDataMonitorWhichContainsSnappingFrame({9000, 9000, 10, 10}), recordOf(mainDisplay));
}

TEST_F(DragPointCenterTest, ATargetIsStoredOnTheDisplayHoldingMostOfIt) {
    auto a = context().insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
    // Mostly on the right display: in its window's coordinates.
    const ns::Rect stored =
        center->getWindowDimensionsRelativeToContainingScreenForFrame_withCoreDataSnapPoint({1400, 100, 400, 300}, *a);
    // The call does two things: it returns the converted rectangle and sets the display on the
    // record passed in.
    EXPECT_EQ(a->snapsToDisplay(), recordOf(rightDisplay));
    // Measured from the right display: 1400 - 1440 = -40 across, and 1080 - 100 - 300 = 680 from
    // the bottom. The negative x is kept, not clamped, because 40 points of the target hang over
    // onto the main display.
    expectFrame(stored, {-40, 680, 400, 300});
    // On no display the first controller takes it.
    center->getWindowDimensionsRelativeToContainingScreenForFrame_withCoreDataSnapPoint({9000, 9000, 10, 10}, *a);
    EXPECT_EQ(a->snapsToDisplay(), center->dragPointWCs.front()->coreDataDisplay());
    // Without controllers: no display and the zero rectangle.
    center->dragPointWCs.clear();
    expectFrame(
        center->getWindowDimensionsRelativeToContainingScreenForFrame_withCoreDataSnapPoint({100, 100, 10, 10}, *a),
        {});
    // The display set by the earlier calls is cleared, not left standing.
    EXPECT_EQ(a->snapsToDisplay(), nullptr);
}

TEST_F(DragPointCenterTest, TheStoredTargetConvertsBackOnlyWhileItsDisplayIsConnected) {
    const auto a = area(mainDisplay, rightDisplay, {2000, 200, 500, 400}, std::nullopt);
    // Undoes the conversion made in area(), so the rectangle is back at its top left origin.
    expectFrame(center->generateAcessibilitySnappingRectFrom(*a), {2000, 200, 500, 400});
    std::erase(center->dragPointWCs, controllerOf(rightDisplay));
    // Emptied just before the call, so that a message found afterwards must come from it.
    ns::clearLog();
    expectFrame(center->generateAcessibilitySnappingRectFrom(*a), {});
    EXPECT_TRUE(ns::logContains("problem while converting (maybe the snapping screen is not connected currently?)"));
}

TEST_F(DragPointCenterTest, SerialNumberOfAnApplicationDescription) {
    // Starts with values that differ from the expected ones, so the final comparison shows that
    // both halves were written.
    carbon::ProcessSerialNumber psn{7, 7};
    EXPECT_FALSE(QLNDragPointCenter::PSN_forApplication(&psn, nullptr));
    const ns::Dictionary app{{"NSApplicationProcessSerialNumberHigh", ns::Value(std::int64_t{0})},
                             {"NSApplicationProcessSerialNumberLow", ns::Value(std::int64_t{4711})}};
    EXPECT_TRUE(QLNDragPointCenter::PSN_forApplication(&psn, &app));
    EXPECT_EQ(psn, (carbon::ProcessSerialNumber{0, 4711}));
}

// ---- The highlight ----------------------------------------------------------------

TEST_F(DragPointCenterTest, HighlightWindowIsMadeOnceAsTheTargetMarker) {
    center->setHighlightFrame_animate({100, 100, 400, 300}, false);
    ASSERT_TRUE(center->highlightWC);
    // A reference to the controller's window. It stays good through the second call below because
    // the controller is reused there and not replaced.
    const auto& w = center->highlightWC->window();
    EXPECT_EQ(w->styleMask(), ns::kWindowStyleMaskBorderless);
    EXPECT_EQ(w->level(), 25);
    EXPECT_DOUBLE_EQ(w->alphaValue(), 0.5);
    // The marker lies over other windows while a target is being chosen, so it must not catch
    // their clicks.
    EXPECT_TRUE(w->ignoresMouseEvents());
    EXPECT_FALSE(w->isOpaque());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->contentView()->subviews().size(), 1u);
    EXPECT_EQ(w->contentView()->subviews().front()->className(), "QLNHighlightWindowContentView");
    // Passed in with a top left origin and shown in screen coordinates: 900 - 100 - 300 = 500.
    expectFrame(w->frame(), {100, 500, 400, 300});
    expectFrame(w->contentView()->subviews().front()->frame(), {0, 0, 400, 300});

    const HighlightWindowController* first = center->highlightWC.get();
    center->setHighlightFrame_animate({0, 0, 200, 200}, true);
    EXPECT_EQ(center->highlightWC.get(), first);
    // Gives the animated move time to end before the frame is read.
    settle(0.2);
    expectFrame(w->frame(), {0, 700, 200, 200});

    // Hides the window but keeps the controller, ready for the next highlight.
    center->hideHighlightWindow();
    EXPECT_FALSE(w->isVisible());
}

// The three screens are 4640 wide in all (widest 1920) and 2780 high in all
// (tallest 1080). Far rectangles are brought back, keeping their side.
TEST_F(DragPointCenterTest, HighlightClamps) {
    struct Case {
        const char* what;
        ns::Rect topLeft;
        ns::Rect expected; // screen coordinates
    };
    // The flip to screen coordinates comes first and uses the size as given; the limits follow. A
    // height of 2000 at the top gives y 900 - 2000 = -1100, and only then is the height cut to
    // 1080. A y of 4000 gives 900 - 4000 - 100 = -3200, brought back to -2780, and -4000 gives
    // 4800, brought back to 2780.
    const Case cases[] = {
        {"on screen: unchanged", {100, 100, 400, 300}, {100, 500, 400, 300}},
        {"wider than the widest screen", {0, 0, 5000, 300}, {0, 600, 1920, 300}},
        {"taller than the tallest screen", {0, 0, 300, 2000}, {0, -1100, 300, 1080}},
        {"x beyond the sum of the widths", {6000, 0, 100, 100}, {4640, 800, 100, 100}},
        {"x far to the left stays on the left", {-6000, 0, 100, 100}, {-4640, 800, 100, 100}},
        {"y far below stays below", {0, 4000, 100, 100}, {0, -2780, 100, 100}},
        {"y far above stays above", {0, -4000, 100, 100}, {0, 2780, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        center->setHighlightFrame_animate(c.topLeft, false);
        expectFrame(center->highlightWC->window()->frame(), c.expected);
    }
}

// ---- A Snap Area's shortcut -----------------------------------------------------------

TEST_F(DragPointCenterTest, ShortcutActionTable) {
    struct Case {
        const char* what;
        std::optional<std::string> custom2;
        // True where the window should go to the area's stored target, false where a window action
        // decides the frame instead.
        bool storedFrame;
    };
    // Only "0" runs an action in this table. An empty or missing value counts as no action and
    // does not stop the snap.
    const Case cases[] = {
        {"2001", "2001", true},     {"2001 with a name", "2001 Mail", true},
        {"empty", "", true},        {"missing", std::nullopt, true},
        {"no action", "-10", true}, {"action 0 (maximize)", "0", false},
    };
    // On the right display, while the area sits on the main one, so the resulting frame tells
    // which of the two ways was taken.
    const ns::Rect target{1600, 100, 800, 600};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto n = focusedWindow({200, 200, 300, 200});
        const auto a = area(mainDisplay, rightDisplay, target, c.custom2);
        center->snapWithDraggingArea(idOf(a));
        settle();
        if (c.storedFrame) {
            expectFrame(desk().window(n)->frame, target);
        } else {
            // Maximized on the display the area sits on, where the action ran.
            expectFrame(desk().window(n)->frame, {0, 25, 1440, 875});
        }
        // Each case gets a window of its own, and closing it keeps it from being around when the
        // next one is focused.
        desk().closeWindow(n);
    }
}

// The window action runs at a point 10 points inside the corner of the
// display the area sits on, here the right one: the window goes there.
TEST_F(DragPointCenterTest, ShortcutActionRunsOnTheDisplayTheAreaSitsOn) {
    const auto n = focusedWindow({200, 200, 300, 200});
    // The displays are swapped against the table above: the target lies on the main display, and
    // the window starts there too. Ending up on the right one can only come from where the area
    // sits.
    const auto a = area(rightDisplay, mainDisplay, {100, 100, 300, 300}, "0");
    center->snapWithDraggingArea(idOf(a));
    settle();
    // The whole right display below a strip of 25 points at the top: 1080 - 25 = 1055.
    expectFrame(desk().window(n)->frame, {1440, 25, 1920, 1055});
}

TEST_F(DragPointCenterTest, ShortcutDoesNothingWithoutATarget) {
    const ns::Rect start{200, 200, 300, 200};
    // One window serves all the cases, since none of them may move it.
    const auto n = focusedWindow(start);
    struct Case {
        const char* what;
        // A function and not a ready id, because some cases change the coordinator or the store,
        // and that must not happen before their turn.
        std::function<cd::ManagedObjectID()> make;
    };
    // The order matters: the third case removes the right display's controller for good, so a case
    // after it can use only displays that still have one. The last case stays on the main display.
    const Case cases[] = {
        {"a zero-width target",
         [&] {
             return idOf(area(mainDisplay, rightDisplay, {1600, 100, 0, 600}, "2001"));
         }},
        {"a zero-height target",
         [&] {
             return idOf(area(mainDisplay, rightDisplay, {1600, 100, 600, 0}, "-10"));
         }},
        {"a target display that is not connected",
         [&] {
             const auto a = area(mainDisplay, rightDisplay, {1600, 100, 600, 400}, "2001");
             const auto id = idOf(a);
             // Comes after the area is built and saved, as area() needs this controller to convert
             // the target.
             std::erase(center->dragPointWCs, controllerOf(rightDisplay));
             return id;
         }},
        {"an area that was deleted",
         [&] {
             const auto a = area(mainDisplay, mainDisplay, {0, 0, 600, 400}, "0");
             const auto id = idOf(a);
             context().deleteObject(a);
             // Saved again, so that the id names a record that is gone from the store and not just
             // marked for deletion.
             context().save(nullptr);
             return id;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto id = c.make();
        // Cleared after make() and right before the call, so that the trace holds only what the
        // shortcut itself does.
        desk().clearTrace();
        center->snapWithDraggingArea(id);
        settle();
        expectFrame(desk().window(n)->frame, start);
        // Stricter than the frame check: a window set to the frame it already had would pass that
        // one, but would leave an entry here.
        EXPECT_TRUE(desk().trace("AX set AX").empty());
    }
}

} // namespace
