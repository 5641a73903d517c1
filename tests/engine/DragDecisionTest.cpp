// The drag check, the preview it asks for and the drop, on one 1440 x 900
// display with a 25-point menu bar: the usable frame is 0 0 1440 875 in
// screen coordinates, 0 25 1440 875 in global ones.

#include "engine/DBOverlayWindowBkgrnd.h"
#include "engine/KDMacWinHandler.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/input/QLNApp.h"
#include "tests/engine/HandlerFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;
namespace hp = HighlightPosition;

namespace {

// Drives the handler through simulated drags and checks which preview it shows, when that preview
// closes and what frame the window has after the drop. A test usually calls grab(), then dragTo()
// for one or more pointer positions, then drop(); between these calls the handler carries the
// state in highlightWindow, highlightPosition and theMovingWindow. An observer of "MVLDragEnded"
// records what held at the moment the notice arrived. Pointer positions and window frames are
// global, with y growing downwards from the top of the first display, while preview frames are in
// screen coordinates, with y growing upwards from its bottom.
const Rect kLeftHalf{0, 0, 720, 875};          // screen coordinates
// The same rectangle after the flip of y: 900 - (0 + 875) = 25, so the height stays and only the
// origin changes.
const Rect kLeftHalfGlobal{0, 25, 720, 875};

class DragDecisionTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        // The main run loop outlives a single test, so work still queued from before is dropped
        // here, and again in TearDown(), lest it act on another test's desktop.
        ns::RunLoop::main().discardPendingWork();
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
        desk().activate(app);
        // Registered under this fixture as observer, which is the key TearDown() removes it by.
        // The block captures the fixture, so it must not stay registered once the fixture is gone.
        ns::NotificationCenter::defaultCenter().addObserver(this, "MVLDragEnded", nullptr,
                                                            [this](const ns::Notification&) {
                                                                ++dragEnded;
                                                                // Both values are taken inside the notice, because
                                                                // after the drop it is too late to tell whether the
                                                                // notice came before or after the close of the
                                                                // preview and the new frame.
                                                                previewAtDragEnd = handler().highlightWindow != nullptr;
                                                                frameAtDragEnd = frameOf(win);
                                                            });
    }
    void TearDown() override {
        ns::NotificationCenter::defaultCenter().removeObserver(this);
        ns::RunLoop::main().discardPendingWork();
        HandlerFixture::TearDown();
    }

    // A press on the title bar and a first step, then the grab as the
    // listener starts it.
    void grab(Point at = {400, 110}) {
        // The press has to land in a title bar. The default y of 110 is 10 points below the top of
        // the "Notes" window at 100; a test that grabs another window passes a point chosen the
        // same way.
        desk().moveMouse(at);
        desk().mouseDown();
        desk().moveMouse({at.x + 10, at.y + 5});
        ASSERT_TRUE(handler().fetchWindowUnderCursorStartedByDrag());
        handler().startRelativeWindowMoving();
    }
    // One dragged event: the pointer moves and the check runs; a preview it
    // asks for is built when the main queue is served.
    void dragTo(Point global) {
        // The check takes no position as an argument, so the pointer must be moved before it runs.
        // The zero wait then serves work that is already due without letting a delay timer run
        // out.
        desk().moveMouse(global);
        handler().checkMousePositionAndCreateHighlightWindowIfNecessary();
        ns::RunLoop::main().runFor(0);
    }
    // The listener drops 20 ms after the release, after what the grab
    // queued for 20 ms after itself.
    void drop() {
        ns::RunLoop::main().runFor(0.03);
        desk().mouseUp();
        handler().stopRelativeWindowMoving();
        // Serves only what is due at once. An action set for later, such as the frame of a
        // torn-off tab, is still outstanding when drop() returns.
        ns::RunLoop::main().runFor(0);
    }
    // A borrowed pointer, null when no preview is shown. Tests compare it with an earlier one to
    // tell a preview that was kept from one that was built anew.
    DBOverlayWindowBkgrnd* preview() { return handler().highlightWindow.get(); }
    // Counts the requests and not their effect: a second snap to the same frame would leave the
    // window looking unchanged, but it would raise this number.
    std::size_t sizeRequests() { return desk().trace("AX set AXSize").size(); }

    sim::Pid app = 0;
    sim::WindowNumber win = 0;
    int dragEnded = 0;
    bool previewAtDragEnd = false;
    Rect frameAtDragEnd;
};

TEST_F(DragDecisionTest, AnEdgePreviewShowsTheFrameTheDropGives) {
    grab();
    // One point from the left edge, halfway up the screen, is clear of both corners, so the zone
    // is the left edge and the target half the width, 720, at the full usable height of 875.
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::LeftEdge);
    EXPECT_EQ(preview()->finalFrame, kLeftHalf);
    EXPECT_EQ(preview()->level(), 1500);
    EXPECT_TRUE(preview()->ignoresMouseEvents());
    EXPECT_TRUE(preview()->isVisible());
    // The preview window itself does not move or grow. It spans the whole display, menu bar
    // included, and the overlay view inside it travels to finalFrame.
    EXPECT_EQ(preview()->frame(), (Rect{0, 0, 1440, 900})) << "it covers the screen";
    ns::RunLoop::main().runFor(0.3);
    EXPECT_EQ(preview()->overlayView->frame(), kLeftHalf) << "animated from the pointer to the target";

    drop();
    // The drop leaves nothing of the drag behind: preview, position and moving window are all
    // reset, and the window has the previewed frame in global coordinates.
    EXPECT_EQ(frameOf(win), kLeftHalfGlobal);
    EXPECT_FALSE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::None);
    EXPECT_FALSE(handler().theMovingWindow);
    EXPECT_EQ(dragEnded, 1);
    EXPECT_TRUE(previewAtDragEnd) << "the notice comes first";
    EXPECT_NE(frameAtDragEnd, kLeftHalfGlobal) << "before the action";
}

// Both taps deliver each release: the drop asked twice acts once.
TEST_F(DragDecisionTest, TheSecondDeliveryOfTheReleaseDropsNothing) {
    grab();
    dragTo({1, 450});
    drop();
    // Taken after the first drop, so any later rise belongs to the second delivery. The half
    // second of waiting below gives a postponed action time to show up.
    const std::size_t sized = sizeRequests();
    handler().stopRelativeWindowMoving();
    ns::RunLoop::main().runFor(0.5);
    EXPECT_EQ(dragEnded, 1) << "no second notice";
    EXPECT_EQ(sizeRequests(), sized) << "no second action";
    EXPECT_EQ(frameOf(win), kLeftHalfGlobal);
}

TEST_F(DragDecisionTest, AChangeOfZoneTakesTwoChecks) {
    grab();
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    const auto* left = preview();
    // Still at most 2 points from the edge and at screen y 900 - 300 = 600, so the zone is
    // unchanged and the same window must be kept.
    dragTo({2, 300});
    EXPECT_EQ(preview(), left) << "a full-height, narrow preview stays within the left band";
    // Global y 5 is screen y 895, inside the top band, and x 1 is in its left corner. The wanted
    // zone is now the top left, which a full-height preview does not fit, so this check only
    // closes it.
    dragTo({1, 5});
    EXPECT_FALSE(preview()) << "the first check in the corner closes the left half";
    EXPECT_EQ(handler().highlightPosition, hp::None);
    dragTo({1, 5});
    ASSERT_TRUE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::TopLeft);
    // The upper half of the usable height: 875 / 2 = 437.5, starting at 437.5 above the bottom.
    // Flipped for the window this gives 900 - 875 = 25 as the top.
    EXPECT_EQ(preview()->finalFrame, (Rect{0, 437.5, 720, 437.5}));
    drop();
    EXPECT_EQ(frameOf(win), (Rect{0, 25, 720, 437.5}));
}

TEST_F(DragDecisionTest, LeavingTheBandClosesThePreviewAndTheTopShowsOnItsFirstCheck) {
    grab();
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    // Far enough from the edge to leave the left zone, so the preview is closed here. The next
    // check then finds none to replace, which is why the top needs one check and not two.
    dragTo({20, 450});
    EXPECT_FALSE(preview());
    dragTo({720, 0});
    ASSERT_TRUE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::TopEdge);
    EXPECT_EQ(preview()->finalFrame, (Rect{0, 0, 1440, 875}));
    // The bottom 10 points of a screen keep any preview.
    dragTo({700, 895});
    EXPECT_TRUE(preview());
    drop();
    EXPECT_EQ(frameOf(win), (Rect{0, 25, 1440, 875}));
}

TEST_F(DragDecisionTest, AnEdgeSwitchedOffGetsNoPreviewAndTheDropSnapsNothing) {
    defaults().setBool_forKey(false, "snapLeft");
    grab();
    dragTo({1, 450});
    EXPECT_FALSE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::None);
    EXPECT_FALSE(handler().previewRequested);
    // Read after the drag and just before the release, so the comparison measures the drop alone,
    // whatever the drag did to the frame. The end of the drag is still announced although nothing
    // snaps.
    const Rect before = frameOf(win);
    drop();
    EXPECT_EQ(frameOf(win), before);
    EXPECT_EQ(dragEnded, 1);
}

TEST_F(DragDecisionTest, AWindowWhoseSizeCannotBeSetGetsNoPreview) {
    sim::WindowSpec spec;
    spec.title = "Fixed";
    spec.frame = {100, 500, 400, 300};
    spec.resizable = false;
    addWindow(app, spec);
    // This point is 10 points below the top of the "Fixed" window and outside "Notes", which ends
    // at y 500, so the grab can only find the window that is not resizable.
    grab({300, 510});
    dragTo({1, 450});
    EXPECT_FALSE(preview());
}

TEST_F(DragDecisionTest, TheDelayHoldsBackOnlyTheFirstPreviewOfAnApproach) {
    defaults().setBool_forKey(true, "QLNDelayEnabled");
    defaults().setFloat_forKey(0.5f, "QLNDelay");
    grab();
    dragTo({1, 450});
    EXPECT_FALSE(preview());
    ASSERT_TRUE(handler().delayTimer);
    dragTo({1, 440});
    // 0.45 s is short of the 0.5 s delay; the further 0.1 s makes 0.55 s and passes it. The timer
    // is gone once it has produced the preview.
    ns::RunLoop::main().runFor(0.45);
    EXPECT_FALSE(preview()) << "a pending timer is not started again";
    ns::RunLoop::main().runFor(0.1);
    ASSERT_TRUE(preview());
    EXPECT_FALSE(handler().delayTimer);
    // With a preview shown the check runs at once.
    dragTo({1, 5});
    EXPECT_FALSE(preview());
}

TEST_F(DragDecisionTest, AnAnimationShorterThan50msPlacesThePreviewAtOnce) {
    defaults().setFloat_forKey(0.04f, "previewAnimationDuration");
    grab();
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    EXPECT_EQ(preview()->overlayView->frame(), kLeftHalf);

    defaults().setFloat_forKey(0.26f, "previewAnimationDuration");
    // The shown preview has to be closed first, since a kept one would not start again. The new
    // duration of 0.26 s then applies to the next preview, within the same drag, and the wait of
    // 0.3 s outlasts it.
    dragTo({20, 450});
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    EXPECT_NE(preview()->overlayView->frame(), kLeftHalf) << "it starts at the pointer";
    ns::RunLoop::main().runFor(0.3);
    EXPECT_EQ(preview()->overlayView->frame(), kLeftHalf);
}

// The right band's test compares a corner preview, always half the usable
// height, with the right-half fraction; a preview that would come back
// unchanged is kept rather than closed on every check.
TEST_F(DragDecisionTest, ABottomRightPreviewStaysForASmallRightFraction) {
    handler().currentApp()->rightSnapSize = 0.4;
    handler().currentApp()->specificSnapsUsed = true;
    grab();
    // Screen y is 900 - 880 = 20, above the bottom row but within the corner part of the right
    // band. The three checks that follow go down to y 18 and stay there.
    dragTo({1439, 880});
    ASSERT_TRUE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::BottomRight);
    const auto* shown = preview();
    for (int i = 0; i < 3; ++i) {
        dragTo({1439, 880.0 + i});
        EXPECT_EQ(preview(), shown);
    }
    drop();
    // A corner ignores the 0.4: the width is 1440 / 2 = 720 and the height 875 / 2 = 437.5, with
    // the top at 25 + 437.5 = 462.5.
    EXPECT_EQ(frameOf(win), (Rect{720, 462.5, 720, 437.5}));
}

TEST_F(DragDecisionTest, APreviewColourThatDoesNotDecodeFallsBackToTheDefault) {
    defaults().setObject_forKey(ns::Value(ns::Data{'<', 'p', 'l'}), "previewWindowBackgroundColor");
    defaults().setObject_forKey(ns::Value(ns::Data{'<', 'p', 'l'}), "previewWindowBorderColor");
    // Makes sure that the handler holds no background colour, so the layer colours below can only
    // come from the fallback.
    ASSERT_FALSE(handler().backgroundColorP);
    grab();
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    const ns::Layer& layer = *preview()->overlayView->layer();
    EXPECT_EQ(layer.backgroundColor(), ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38).rgba());
    EXPECT_EQ(layer.borderColor(), ns::ColorObject::whiteColor().rgba());
}

TEST_F(DragDecisionTest, TheHighPerformanceModeReusesOneWindowPerScreen) {
    defaults().setBool_forKey(true, "MVLWindowSnappingHighPerformanceMode");
    grab();
    dragTo({1, 450});
    ASSERT_TRUE(preview());
    // This pointer can still be used after the preview closes, because the handler keeps the
    // window in previousHighlightWindows while the mode is on.
    const auto* first = preview();
    dragTo({20, 450});
    EXPECT_FALSE(preview());
    EXPECT_EQ(handler().previousHighlightWindows.size(), 1u) << "kept after the close";
    // Twenty rounds of showing and closing, with y from 100 to 480, which stays clear of the
    // corners. Each must bring back the same window, so the list does not grow beyond one entry
    // for the one display.
    for (int i = 0; i < 20; ++i) {
        dragTo({1, 100.0 + 20 * i});
        ASSERT_TRUE(preview());
        EXPECT_EQ(preview(), first);
        dragTo({20, 450});
    }
    EXPECT_EQ(handler().previousHighlightWindows.size(), 1u);
    EXPECT_LE(first->previousOverlayViews.size(), DBOverlayWindowBkgrnd::kMaxOverlayViews)
        << "a new start at the pointer each time, yet the views kept are bounded";

    // With the mode switched off in mid-drag, the next close must also let go of the window kept
    // so far.
    defaults().setBool_forKey(false, "MVLWindowSnappingHighPerformanceMode");
    dragTo({1, 450});
    dragTo({20, 450});
    EXPECT_TRUE(handler().previousHighlightWindows.empty());
}

TEST_F(DragDecisionTest, ADragStartedInTheStripKeepsThatSideOffUntilThePointerLeavesIt) {
    grab();
    // Set by hand to put the drag in the state under test. At x 5 the flag holds, at x 100 it is
    // cleared, and only then does the left edge give a preview again.
    handler().stripStartSuppressedLeft = true;
    dragTo({5, 450});
    EXPECT_FALSE(preview());
    EXPECT_TRUE(handler().stripStartSuppressedLeft);
    dragTo({100, 450});
    EXPECT_FALSE(handler().stripStartSuppressedLeft);
    dragTo({1, 450});
    EXPECT_TRUE(preview());
}

// A deferred drag from the strip that brings no other window out ends as
// any drop does: indicator closed, moving state cleared, no action.
TEST_F(DragDecisionTest, ADeferredDropWithNoWindowFromTheStripEndsTheDrag) {
    KDMacWinHandler& h = handler();
    h.relativeMovingActive = true;
    h.grabDeferred = true;
    h.tabTearOff = false;
    // The focused window is noted as the one from before the drag and stays focused, so the drop
    // finds no other window to act on.
    h.theStageFocusedWindow = h.getCurrentlyFocusedWindow();
    h.theMovingWindow = h.systemWide;
    h.stageManagerIndicatorWindow = DBOverlayWindowBkgrnd::
        initWithFillColor_strokeColor_rect_borderWidth_blurBackground_roundCorners_finalFrame_screenFrame(
            ns::ColorObject::clearColor(), ns::ColorObject::whiteColor(), {0, 0, 80, 875}, 1, false, false,
            {0, 0, 80, 875}, {0, 0, 1440, 900});
    // A second owner keeps the indicator alive after the handler drops its own pointer, so its
    // visibility can still be asked.
    const auto indicator = h.stageManagerIndicatorWindow;
    indicator->orderFront();
    const std::size_t sized = sizeRequests();

    h.stopRelativeWindowMoving();
    // Longer than the half second after which a torn-off tab is placed, so an action wrongly
    // queued here would be seen in the count of size requests.
    ns::RunLoop::main().runFor(1);
    EXPECT_FALSE(indicator->isVisible());
    EXPECT_FALSE(h.stageManagerIndicatorWindow);
    EXPECT_FALSE(h.relativeMovingActive);
    EXPECT_FALSE(h.theMovingWindow);
    EXPECT_FALSE(h.grabDeferred);
    EXPECT_EQ(sizeRequests(), sized);
    EXPECT_EQ(dragEnded, 1);
}

// A tab torn off its window: the window that moves is the one focused at
// the drop, and it takes the preview's frame half a second later.
TEST_F(DragDecisionTest, ATornOffTabTakesThePreviewsFrameHalfASecondLater) {
    sim::WindowSpec spec;
    spec.title = "Tabs";
    spec.frame = {800, 100, 500, 400};
    // The tab's frame is relative to its window: 800 + 100 = 900 to 1020 across and 100 + 28 = 128
    // to 156 down. The press at 950, 135 falls on it, which makes the grab a deferred one.
    spec.children.push_back({"AXRadioButton", "AXTabButton", "Tab 1", {100, 28, 120, 28}});
    const auto tabs = addWindow(app, spec);
    desk().focusWindow(tabs);
    desk().moveMouse({950, 135});
    desk().mouseDown();
    ASSERT_TRUE(handler().fetchWindowUnderCursorStartedByDrag());
    ASSERT_TRUE(handler().grabDeferred);
    handler().startRelativeWindowMoving();
    dragTo({1, 450});
    ASSERT_TRUE(preview());

    // The new window must exist and have the focus before the release, because the drop looks up
    // the focused window. The one that was pressed keeps its frame.
    const auto torn = addWindow(app, "Tab 1", {300, 300, 500, 400});
    desk().focusWindow(torn);
    drop();
    EXPECT_NE(frameOf(torn), kLeftHalfGlobal);
    ns::RunLoop::main().runFor(0.6);
    EXPECT_EQ(frameOf(torn), kLeftHalfGlobal);
    EXPECT_EQ(frameOf(tabs), (Rect{800, 100, 500, 400}));
    EXPECT_EQ(dragEnded, 1) << "one drag, one notice";
}

// Two screens widen the edge bands to 10 points; the bottom corner of the
// second screen shows the lower quarter below its upper half.
TEST_F(DragDecisionTest, TheBottomCornerOfASecondScreen) {
    // In screen coordinates this display starts at y 900 - 1080 = -180, since its top is level
    // with the first one's and it is taller.
    addDisplay({1440, 0, 1920, 1080});
    grab();
    dragTo({1450, 700});
    ASSERT_TRUE(preview()) << "10 points from the edge is still the left band";
    EXPECT_EQ(handler().highlightPosition, hp::LeftEdge);
    dragTo({1470, 700});
    EXPECT_FALSE(preview());
    dragTo({1445, 1075});
    dragTo({1445, 1075});
    ASSERT_TRUE(preview());
    EXPECT_EQ(handler().highlightPosition, hp::BottomLeft);
    // The usable height is 1080 - 25 = 1055, half of it 527.5, and the width 1920 / 2 = 960. For
    // the window the top becomes 900 - (-180 + 527.5) = 552.5.
    EXPECT_EQ(preview()->finalFrame, (Rect{1440, -180, 960, 527.5}));
    EXPECT_EQ(preview()->frame(), (Rect{1440, -180, 1920, 1080}));
    drop();
    EXPECT_EQ(frameOf(win), (Rect{1440, 552.5, 960, 527.5}));
}

} // namespace
