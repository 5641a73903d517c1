// The grab of the window a drag or a modifier move is to move: refusals by
// cursor and window, the deferred tab tear-off, the window-list fallback and
// the stale snap-back record.

#include "engine/APIWindow.h"
#include "engine/MVLStageManagerUtility.h"
#include "platform/sim/SystemDefaults.h"
#include "tests/engine/HandlerFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;

namespace {

// Sets the scene the grab tests start from: Editor is active with one window, Notes, at 100,100
// and 600 by 400, and the pointer rests at 400,110, ten points below its top edge. A plain drag
// grab succeeds from here, so a refusal in a test comes from what that test changed.
class GrabTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
        desk().activate(app);
        desk().moveMouse({400, 110});
    }
    bool grabByDrag() { return handler().fetchWindowUnderCursorStartedByDrag(); }

    sim::Pid app = 0;
    sim::WindowNumber win = 0;
};

TEST_F(GrabTest, AResizeCursorRefusesTheGrab) {
    // Each row gives a system version, a cursor and the expected refusal. The mixed row takes its
    // first pair from the resize@2x row and its second from the resize row and is still refused,
    // so the pairs need not belong together. The resizeDiagonal cursor passes on 12.6 and is
    // refused on 13.0, so the version counts too.
    const struct {
        const char* os;
        sim::CursorSpec cursor;
        bool refused;
    } cases[] = {
        {"14.0", {"arrow", {4, 4}, {17, 23}}, false},
        {"14.0", {"resize", {9, 9}, {20, 20}}, true},
        {"14.0", {"resize@2x", {18, 18}, {40, 40}}, true},
        {"14.0", {"mixed", {18, 18}, {20, 20}}, true},
        {"12.6", {"resizeDiagonal", {12, 12}, {24, 24}}, false},
        {"13.0", {"resizeDiagonal", {12, 12}, {24, 24}}, true},
        {"14.0", {"resizeUpDown", {9, 12}, {18, 24}}, true},
        {"14.0", {"resizeLeftRight", {24, 18}, {48, 36}}, true},
        {"14.0", {"almost", {12, 9}, {24, 24}}, false},
    };
    // One handler serves all rows, so didFindResizeCursor has to be set afresh by each grab: the
    // fourth row leaves it true and the fifth, on 12.6, expects false.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + c.cursor.name);
        desk().setOSVersion(c.os);
        desk().setCursor(c.cursor);
        EXPECT_EQ(grabByDrag(), !c.refused);
        EXPECT_EQ(handler().didFindResizeCursor, c.refused);
    }
}

TEST_F(GrabTest, ADragGrabsTheWindowUnderThePointerAndRecordsItsStart) {
    ASSERT_TRUE(grabByDrag());
    ASSERT_TRUE(handler().theMovingWindow);
    EXPECT_EQ(handler().getWindowNumberForAXUIElementRef(handler().theMovingWindow), static_cast<std::int64_t>(win));
    EXPECT_EQ(handler().movingWindowTitle, "Notes");
    EXPECT_EQ(handler().grabStartWindowNumber, static_cast<std::int32_t>(win));
    EXPECT_EQ(handler().grabStartFrame, (Rect{100, 100, 600, 400}));
    EXPECT_FALSE(handler().windowDidMove);
    // The move alone does not set windowDidMove. The handler looks at the window again from the
    // run loop, so the loop has to run past the 20 ms delay; 30 ms leaves a margin.
    desk().setWindowFrame(win, {150, 120, 600, 400});
    ns::RunLoop::main().runFor(0.03);
    EXPECT_TRUE(handler().windowDidMove) << "20 ms later the moved test ran";
}

// The element under the pointer belongs to another application than the
// focused one (a window that has not come forward yet): a title-bar drag
// takes the focused window, which the system brings along with the press.
TEST_F(GrabTest, AForeignElementUnderThePointerFallsBackToTheFocusedWindow) {
    const auto other = addApp("Viewer", "com.example.Viewer");
    const auto behind = addWindow(other, "Photo", {900, 500, 400, 300});
    desk().activate(app);
    // This point is inside Photo, which starts at 900,500, and outside Notes, which ends at
    // 700,500. Getting Notes therefore proves that the focused window was taken.
    desk().moveMouse({1000, 510});
    ASSERT_TRUE(grabByDrag());
    EXPECT_EQ(handler().theMovingWindow, elementOf(win));
    EXPECT_NE(handler().theMovingWindow, elementOf(behind));
}

TEST_F(GrabTest, ATabTallerThan25PointsDefersTheGrab) {
    const struct {
        double height;
        bool deferred;
    } cases[] = {{28, true}, {24, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        sim::WindowSpec spec;
        spec.title = "Tabs";
        spec.frame = {800, 100, 500, 400};
        // The tab's frame is relative to its window: 800 + 100 gives x from 900 to 1020, and 100 +
        // 28 gives y from 128 to 156, or to 152 for the lower tab. The pointer at 950,135 is on
        // the tab in both rows.
        spec.children.push_back({"AXRadioButton", "AXTabButton", "Tab 1", {100, 28, 120, c.height}});
        const auto tabs = addWindow(app, spec);
        desk().focusWindow(tabs);
        desk().moveMouse({950, 135});
        // The first row leaves this flag true. Clearing it makes the value checked below the
        // result of this row's grab.
        handler().tabTearOff = false;
        ASSERT_TRUE(grabByDrag());
        EXPECT_EQ(handler().grabDeferred, c.deferred);
        EXPECT_EQ(handler().tabTearOff, c.deferred);
        // While the grab is deferred the system-wide element stands in for the window, so code
        // that sees theMovingWindow set must not assume it is a window.
        if (c.deferred) EXPECT_EQ(handler().theMovingWindow, handler().systemWide);
        else EXPECT_EQ(handler().movingWindowTitle, "Tabs");
        desk().closeWindow(tabs);
    }
}

TEST_F(GrabTest, TheWindowListFallbackTakesOnlyLargeNormalWindows) {
    // The lower bound is inclusive: 200 by 200 is used, while a height of 199 or a width of 150 is
    // not. Size does not help a window on another layer, as the 800 by 600 entry on layer 3 shows.
    const struct {
        Rect bounds;
        int layer;
        bool used;
    } cases[] = {
        {{0, 0, 150, 400}, 0, false},
        {{0, 0, 400, 199}, 0, false},
        {{0, 0, 200, 200}, 0, true},
        {{0, 0, 800, 600}, 3, false},
    };
    for (const auto& c : cases) {
        cg::WindowInfo entry;
        entry.bounds = c.bounds;
        entry.layer = c.layer;
        EXPECT_EQ(KDMacWinHandler::shouldUseWindow(entry), c.used) << ns::stringFromRect(c.bounds);
    }
    EXPECT_FALSE(KDMacWinHandler::shouldUseWindow(std::nullopt));
    EXPECT_EQ(KDMacWinHandler::windowInfoUnderCursor()->number, win);
    EXPECT_EQ(KDMacWinHandler::appUnderMousePointer()->processIdentifier(), app);
}

TEST_F(GrabTest, AModifierMoveRefusesAFullScreenWindow) {
    desk().setFullScreen(win, true);
    desk().moveMouse({400, 300});
    EXPECT_FALSE(handler().fetchWindowUnderCursorNOTStartedByDrag());
    EXPECT_FALSE(handler().theMovingWindow);
    // This check comes last because a successful grab fills theMovingWindow, which must still be
    // empty above. The pointer has not moved, so only the way the grab was started differs.
    EXPECT_TRUE(grabByDrag()) << "a title-bar drag may still take it";
}

TEST_F(GrabTest, TheScreenshotSelectorIsNeverGrabbed) {
    desk().setWindowTitle(win, "MVL Screenshot Area Selector");
    EXPECT_FALSE(grabByDrag());
    EXPECT_FALSE(handler().theMovingWindow);
    EXPECT_FALSE(handler().movingWindowTitle);
}

TEST_F(GrabTest, ASnappedWindowResizedByHandLosesItsRecordAtTheNextGrab) {
    // The record says the window was snapped from 300 by 200 to 600 by 400, its present size. The
    // first grab finds the sizes equal and keeps the record; after the resize 640 differs from
    // 600, and the next grab drops it.
    handler().addWindowToList(APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(
        win, {300, 200}, {600, 400}, {10, 10}));
    ASSERT_TRUE(grabByDrag());
    EXPECT_TRUE(handler().getExistingApiWindowWithID(win)) << "its size is the snapped one";
    handler().stopRelativeWindowMoving();
    desk().setWindowFrame(win, {100, 100, 640, 400});
    ASSERT_TRUE(grabByDrag());
    EXPECT_FALSE(handler().getExistingApiWindowWithID(win));
}

TEST_F(GrabTest, TheFocusedWindowRectOfAProcess) {
    EXPECT_EQ(handler().getWindowRectForCurrentlyFocusedWindowWithProcessID(app), (Rect{100, 100, 600, 400}));
    EXPECT_EQ(handler().getWindowRectForCurrentlyFocusedWindow(), (Rect{100, 100, 600, 400}));
    const auto empty = addApp("Empty");
    // A process without a window yields the zero rectangle, so callers have to tell that apart
    // from a real frame.
    EXPECT_EQ(handler().getWindowRectForCurrentlyFocusedWindowWithProcessID(empty), Rect{});
    EXPECT_EQ(handler().getWindowRectForHoveredWindow(), (Rect{100, 100, 600, 400}));
}

} // namespace

namespace {

TEST_F(GrabTest, ADragFromAStageManagerThumbnailIsDeferred) {
    sim::writeStageManagerDefaults(true, false);
    // The Stage Manager answers are kept once read, so they are dropped after the defaults are
    // written and before the handler reads its settings again.
    MVLStageManagerUtility::forgetAnswers();
    handler().userDefaultsChanged();
    const auto stage = addApp("Stage");
    addWindow(stage, "Thumbnail", {10, 300, 200, 150});
    // Wide begins at the left screen edge, so it lies under the strip. At 50,600 the pointer is on
    // it and below the thumbnail, which ends at y 450.
    const auto wide = addWindow(app, "Wide", {0, 500, 900, 350});
    desk().activate(app);
    const double gap = handler().stageManagerLeftGapForScreen(handler().screenWithMouseCursor());
    ASSERT_GT(gap, 60) << "the strip is wider than the points pressed below";

    desk().moveMouse({50, 350}); // on the thumbnail, in the strip
    ASSERT_TRUE(grabByDrag());
    EXPECT_TRUE(handler().grabDeferred);
    EXPECT_TRUE(handler().stripStartSuppressedLeft);
    // The deferred grab holds this process's own application element as a placeholder, not the
    // system-wide one used for a tab.
    EXPECT_EQ(handler().theMovingWindow,
              ax::application(ns::RunningApplication::currentApplication().processIdentifier()));
    handler().stopRelativeWindowMoving();

    desk().moveMouse({50, 600}); // in the strip, no thumbnail under it
    ASSERT_TRUE(grabByDrag());
    EXPECT_FALSE(handler().grabDeferred);
    EXPECT_FALSE(handler().stripStartSuppressedLeft);
    EXPECT_EQ(handler().getWindowNumberForAXUIElementRef(handler().theMovingWindow), static_cast<std::int64_t>(wide));
}

} // namespace
