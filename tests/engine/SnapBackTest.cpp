// Snap back: a snapped window gets its old size again when it is dragged
// away, and its old frame when restored (window action 10).

#include "tests/engine/ActionFixture.h"
#include "tests/support/FrameExpectations.h"

#include "engine/QLNWindowActionID.h"

#include <gtest/gtest.h>

#include <string>

namespace wa = WindowAction;

namespace {

using test::expectFrame;

// The tests share one screen whose usable area, as the expected frames show, is 1440 x 875 points
// from y 25 down, so a left half is 720 x 875. Each snap leaves a record in the handler's
// windowList, and the tests check both the frame and whether that record survives.
class SnapBackTest : public test::ActionFixture {
protected:
    void SetUp() override {
        ActionFixture::SetUp();
        addLaptop();
    }

    // The start frame becomes the old frame in the record, so it is what a later restore has to
    // give back. Settling before returning lets the snap finish, so that a test's own requests and
    // frames are not mixed with it.
    sim::WindowNumber snapped(QLNWindowActionID action, const ns::Rect& start = {100, 100, 600, 400},
                              const std::string& bundleId = "com.example.editor") {
        const auto n = addFocusedWindow("Notes", start, bundleId);
        handler().moveWindow(action);
        settle();
        return n;
    }

    // What the grab leaves behind when the user takes the window by its
    // title bar; then the window follows the pointer.
    void grabAndDrag(sim::WindowNumber n, ns::Point pointer) {
        auto& h = handler();
        h.theMovingWindow = elementOf(n);
        h.movingWindowTitle = desk().window(n)->title;
        h.grabStartWindowNumber = static_cast<std::int32_t>(n);
        // Taken before the window is shifted below: a move is noticed by the frame differing from
        // this one. With windowDidMove cleared, the handler has to find that out for itself.
        h.grabStartFrame = frameOf(n);
        h.windowDidMove = false;
        const ns::Rect f = frameOf(n);
        // Only the origin changes. The size must stay the snapped one, because a window whose size
        // no longer matches its record is not restored.
        desk().setWindowFrame(n, {f.minX() + 40, f.minY() + 60, f.width(), f.height()});
        desk().moveMouse(pointer);
    }
};

// ---- Restore (action 10) -----------------------------------------------------

TEST_F(SnapBackTest, RestoreGivesBackTheFrameFromBeforeTheFirstSnap) {
    const auto n = snapped(wa::LeftHalf);
    // The second snap must not replace the old frame in the record: the restore goes back to 600 x
    // 400 and not to the left half.
    handler().moveWindow(wa::Maximize);
    settle();
    expectFrame(frameOf(n), {0, 25, 1440, 875});
    handler().moveWindow(wa::RestoreOldSize);
    settle();
    expectFrame(frameOf(n), {100, 100, 600, 400});
    EXPECT_TRUE(handler().windowList.empty());

    // Nothing left to restore.
    desk().clearTrace();
    handler().moveWindow(wa::RestoreOldSize);
    EXPECT_TRUE(setRequests().empty());
}

TEST_F(SnapBackTest, RestoreSendsOneSizeAndNeverAKick) {
    sim::WindowSpec spec;
    spec.title = "Notes";
    spec.frame = {100, 100, 610, 430}; // off the window's grid of 50-point cells
    spec.sizeStep = ns::Size{50, 50};
    spec.sizeBase = ns::Size{0, 0};
    const auto n = addFocusedWindow(spec);
    handler().moveWindow(wa::LeftHalf);
    settle();
    // Drops the requests of the snap itself, so that the two counted below, position first and
    // then size, belong to the restore alone.
    desk().clearTrace();
    EXPECT_TRUE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(elementOf(n), true));
    const auto sets = setRequests();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_NE(sets[0].find("AXPosition"), std::string::npos);
    EXPECT_NE(sets[0].find("{100, 100}"), std::string::npos);
    EXPECT_NE(sets[1].find("AXSize"), std::string::npos);
    EXPECT_NE(sets[1].find("{610, 430}"), std::string::npos);
    // It lands 10 x 30 points off, which a snap would kick.
    EXPECT_EQ(frameOf(n).size, (ns::Size{600, 400}));
}

// With one menu bar for all displays the old frame is sent twice, in case
// the first request reached a window still on its way to another display.
TEST_F(SnapBackTest, OneMenuBarForAllDisplaysSendsTheOldFrameTwice) {
    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "a menu bar on each display" : "one menu bar");
        desk().setSeparateSpaces(separate);
        const auto n = snapped(wa::LeftHalf);
        desk().clearTrace();
        EXPECT_TRUE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(elementOf(n), true));
        const auto sets = setRequests();
        ASSERT_EQ(sets.size(), separate ? 2u : 4u);
        // Even entries are positions and odd ones sizes, so four requests mean the whole pair is
        // repeated in order, not each half doubled.
        for (std::size_t i = 0; i < sets.size(); ++i) {
            EXPECT_NE(sets[i].find(i % 2 == 0 ? "AXPosition" : "AXSize"), std::string::npos) << sets[i];
            EXPECT_NE(sets[i].find(i % 2 == 0 ? "{100, 100}" : "{600, 400}"), std::string::npos) << sets[i];
        }
        expectFrame(frameOf(n), {100, 100, 600, 400});
        desk().closeWindow(n);
    }
}

TEST_F(SnapBackTest, RestoreOfADroppedWindowPutsItUnderThePointer) {
    const auto n = addFocusedWindow("Notes", {100, 100, 600, 400});
    // Passing a pointer position makes this a drop, which marks the record as dragSnapped. That
    // mark is why the restore below goes by the pointer and not by the old origin of {100, 100}.
    handler().changeWindowSize_forWindow_isSmooth_mousePosition(wa::LeftHalf, elementOf(n), true, {300, 600});
    ASSERT_TRUE(handler().windowList.front()->dragSnapped);
    desk().moveMouse({700, 300});
    handler().moveWindow(wa::RestoreOldSize);
    settle();
    // Two thirds of the old width left of the pointer, 8 points above it.
    expectFrame(frameOf(n), {700 - 400, 292, 600, 400});
}

TEST_F(SnapBackTest, MaximizedOldSizeIsNotRestoredAndForgotten) {
    // The old frame covers the whole screen, so it counts as maximized. With the setting on, the
    // call answers false and drops the record, and the window stays in the left half.
    const auto n = snapped(wa::LeftHalf, {0, 0, 1440, 900});
    handler().settings.maximizedDontRestore = true;
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(elementOf(n), true));
    EXPECT_TRUE(handler().windowList.empty());
    expectFrame(frameOf(n), {0, 25, 720, 875});
}

TEST_F(SnapBackTest, NoRecordNoRestore) {
    const auto n = addFocusedWindow("Notes", {100, 100, 600, 400});
    desk().clearTrace();
    // A window that was never snapped has no entry in windowList, so the call answers false
    // without sending anything.
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(elementOf(n), true));
    EXPECT_TRUE(setRequests().empty());
}

// ---- Snap back on a drag -----------------------------------------------------

TEST_F(SnapBackTest, DraggedAwayTheWindowGetsItsOldSizeAtThePointer) {
    const auto n = snapped(wa::LeftHalf);
    handler().moveWindow(wa::Maximize);
    settle();
    // The old width of 600 puts 400 points left of the pointer, so x is 700 - 400 = 300 and y is
    // 300 - 8 = 292. The old origin plays no part in a drag, and the record is used up by it.
    grabAndDrag(n, {700, 300});
    handler().resizeWindowToOldSizeIfNecessary();
    settle();
    expectFrame(frameOf(n), {300, 292, 600, 400});
    EXPECT_TRUE(handler().windowDidMove);
    EXPECT_TRUE(handler().windowList.empty());
}

TEST_F(SnapBackTest, OldFrameIsKeptOnTheScreenUnderThePointer) {
    // 100 points from the right edge the old width would stick out.
    auto n = snapped(wa::LeftHalf, {100, 100, 900, 400});
    // Two thirds of 900 is 600, so x would be 1340 - 600 = 740 and the right edge 1640. It is
    // moved left to 540, where the window ends at 1440.
    grabAndDrag(n, {1340, 300});
    handler().resizeWindowToOldSizeIfNecessary();
    expectFrame(frameOf(n), {1440 - 900, 292, 900, 400});

    // Near the bottom it is lifted so that it ends 8 points above it.
    desk().closeWindow(n);
    n = snapped(wa::LeftHalf);
    // From y 792 the window would reach 1192, below the screen's 900. At 492 it ends at 892.
    grabAndDrag(n, {700, 800});
    handler().resizeWindowToOldSizeIfNecessary();
    expectFrame(frameOf(n), {300, 492, 600, 400});
}

TEST_F(SnapBackTest, NothingHappensUntilTheWindowHasMoved) {
    const auto n = snapped(wa::LeftHalf);
    auto& h = handler();
    h.theMovingWindow = elementOf(n);
    h.movingWindowTitle = "Notes";
    h.grabStartWindowNumber = static_cast<std::int32_t>(n);
    h.grabStartFrame = frameOf(n);
    // Without an element the call works on theMovingWindow. Its frame still equals grabStartFrame,
    // so nothing is sized and the record stays for a later, real drag.
    EXPECT_FALSE(h.resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    expectFrame(frameOf(n), {0, 25, 720, 875});
    EXPECT_EQ(h.windowList.size(), 1u);

    // A deferred grab counts as moved at once.
    h.grabDeferred = true;
    h.checkIfMoved();
    EXPECT_TRUE(h.windowDidMove);
}

TEST_F(SnapBackTest, AnotherTitleMeansAnotherWindowWasGrabbed) {
    const auto n = snapped(wa::LeftHalf);
    grabAndDrag(n, {700, 300});
    // The title noted at the grab is compared with the window's present one. On a mismatch the old
    // size is not applied, even though the window number and the frames fit.
    handler().movingWindowTitle = "Something else";
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    EXPECT_EQ(frameOf(n).size, (ns::Size{720, 875}));
}

TEST_F(SnapBackTest, WindowResizedByHandIsNotRestored) {
    const auto n = snapped(wa::LeftHalf);
    // The record belongs to a snapped size of 720 x 875, which 700 x 800 no longer matches.
    desk().setWindowFrame(n, {0, 25, 700, 800});
    grabAndDrag(n, {700, 300});
    desk().clearTrace();
    // True does not mean that a size was sent: here the call answers true, sends nothing and keeps
    // the record.
    EXPECT_TRUE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    EXPECT_TRUE(setRequests().empty());
    EXPECT_EQ(frameOf(n).size, (ns::Size{700, 800}));
    EXPECT_EQ(handler().windowList.size(), 1u);
}

TEST_F(SnapBackTest, OptionAtTheDragForgetsTheRecord) {
    const auto n = snapped(wa::LeftHalf);
    handler().settings.altDontRestore = true;
    grabAndDrag(n, {700, 300});
    desk().holdModifiers(sim::kFlagOption);
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    EXPECT_TRUE(handler().windowList.empty());
    // The second call runs with the key up, so its false comes from the missing record and not
    // from Option. The window therefore keeps its snapped size for good.
    desk().releaseModifiers(sim::kFlagOption);
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    EXPECT_EQ(frameOf(n).size, (ns::Size{720, 875}));
}

TEST_F(SnapBackTest, SomeApplicationsAreLeftAlone) {
    // The bundle identifier is what sets this apart from an ordinary drag that would be restored:
    // the application is exempt, and the size stays at 720 x 875.
    const auto n = snapped(wa::LeftHalf, {100, 100, 600, 400}, "com.barebones.edit");
    grabAndDrag(n, {700, 300});
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    EXPECT_EQ(frameOf(n).size, (ns::Size{720, 875}));
}

TEST_F(SnapBackTest, WindowOfFixedSizeIsNotSnappedBack) {
    sim::WindowSpec spec;
    spec.title = "Fixed";
    spec.frame = {100, 100, 600, 400};
    const auto n = addFocusedWindow(spec);
    handler().moveWindow(wa::LeftHalf);
    settle();
    // Made fixed only after the snap, which has to resize the window to leave a record. The
    // refused snap back keeps that record.
    desk().window(n)->resizable = false;
    grabAndDrag(n, {700, 300});
    EXPECT_FALSE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(std::nullopt, false));
    EXPECT_EQ(handler().windowList.size(), 1u);
}

TEST_F(SnapBackTest, WindowUnderTheCursor) {
    const auto n = snapped(wa::LeftHalf);
    auto& h = handler();
    h.movingWindowTitle = std::nullopt; // nothing grabbed: no title to compare
    h.grabDeferred = true;
    // The point lies inside the left half, so the window is found by the pointer alone. Its x
    // would be 300 - 400 = -100 and is held at 0, while y is 400 - 8 = 392.
    desk().moveMouse({300, 400});
    h.resizeWindowUnderCursorToOldSizeIfNecessary();
    // Two thirds of the width left of the pointer would cross the left edge.
    expectFrame(frameOf(n), {0, 392, 600, 400});
}

TEST_F(SnapBackTest, DelayedSizeForAWindowThatHasNotLanded) {
    sim::WindowSpec spec;
    spec.title = "Slow";
    spec.frame = {100, 100, 600, 400};
    const auto n = addFocusedWindow(spec);
    handler().moveWindow(wa::LeftHalf);
    settle();
    // The latency is set on the window after the snap, not in the spec, so only the restore is
    // slow. At 0.3 s it is shorter than the 0.5 s check delay, so the window has landed by the
    // time the size is sent.
    desk().window(n)->latency = 0.3;
    handler().settings.QLNBrokenAPICheckEnabled = true;
    handler().settings.QLNBrokenAPICheckDelay = 0.5;
    desk().clearTrace();
    EXPECT_TRUE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(elementOf(n), true));
    EXPECT_EQ(setRequests().size(), 1u); // the position only
    settle();
    expectFrame(frameOf(n), {100, 100, 600, 400});

    // The same with the window closed before the retry: nothing is sent.
    const auto m = addFocusedWindow(spec);
    // Switched off for the snap and on again afterwards, so that this window gets its record under
    // the same conditions as the first one.
    handler().settings.QLNBrokenAPICheckEnabled = false;
    handler().moveWindow(wa::LeftHalf);
    settle();
    handler().settings.QLNBrokenAPICheckEnabled = true;
    desk().window(m)->latency = 0.3;
    EXPECT_TRUE(handler().resizeWindowToOldSizeIfNecessary_restoreOldPosition(elementOf(m), true));
    desk().closeWindow(m);
    // Cleared after the close, so the position already sent does not count; only a size sent by
    // the delayed step could still show up here.
    desk().clearTrace();
    settle();
    EXPECT_TRUE(setRequests().empty());
}

} // namespace
