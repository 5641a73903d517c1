// The pointer on a copy hands the user back to the real window; leaving the
// copy shows it again and brings back the application active before.

#include "platform/accessibility/Accessibility.h"
#include "tests/floating/FloatingFixture.h"

namespace test {
namespace {

class HandBackTest : public FloatingFixture {
protected:
    // Notes is pinned, then the terminal comes forward over it.
    void SetUp() override {
        FloatingFixture::SetUp();
        copy = pin(notes);
        desk().focusWindow(bash);
        settle(0.1);
    }
    double alphaOf(sim::WindowNumber n) { return copyWindow(n)->alphaValue(); }
    std::optional<sim::Pid> frontmost() { return desk().frontmostPid(); }

    std::shared_ptr<MVLFloatOnTopWC> copy;
};

TEST_F(HandBackTest, EnteringTheCopyBringsTheRealWindowForwardAndHidesTheCopy) {
    moveTo({300, 300});
    EXPECT_EQ(alphaOf(notes), 0);
    EXPECT_FALSE(copy->recording);
    EXPECT_FALSE(copy->isCapturing());
    EXPECT_TRUE(manager().currentlyEnteredAny);
    EXPECT_EQ(frontmost(), editor);
    EXPECT_EQ(desk().windowsOf(editor).front(), notes);
    // What was active before is remembered.
    EXPECT_EQ(copy->previousPid, terminal);
    EXPECT_EQ(copy->lastActiveBundleIdentifier, std::optional<std::string>("com.example.Terminal"));
    // The hidden copy lets clicks through to the real window.
    EXPECT_EQ(desk().windowAt({300, 300}), notes);
}

TEST_F(HandBackTest, LeavingShowsTheCopyAtOnceRestartsItsCaptureAndRestoresTheApplicationLater) {
    moveTo({300, 300});
    moveTo({1400, 880});
    EXPECT_EQ(alphaOf(notes), 1);
    EXPECT_FALSE(manager().currentlyEnteredAny);
    EXPECT_EQ(frontmost(), editor);
    settle(0.05);
    EXPECT_TRUE(copy->recording);
    EXPECT_TRUE(copy->isCapturing());
    EXPECT_EQ(frontmost(), editor);
    settle(0.1);
    EXPECT_EQ(frontmost(), terminal);
    EXPECT_EQ(desk().windowOrder()[0], static_cast<sim::WindowNumber>(copyWindow(notes)->windowNumber()));
}

TEST_F(HandBackTest, MovingInsideAHiddenCopyDoesNothingMore) {
    moveTo({300, 300});
    desk().focusWindow(draft);
    settle();
    moveTo({320, 310});
    moveTo({340, 330});
    EXPECT_EQ(alphaOf(notes), 0);
    EXPECT_EQ(desk().windowsOf(editor).front(), draft);
}

TEST_F(HandBackTest, AClickOnAShownCopyHandsBackToo) {
    // The pointer reached the copy while another copy counted it as
    // entered: the enter did nothing, the click hands back.
    manager().currentlyEnteredAny = true;
    moveTo({300, 300});
    EXPECT_EQ(alphaOf(notes), 1);
    EXPECT_EQ(frontmost(), terminal);
    desk().mouseDown();
    settle();
    desk().mouseUp();
    settle();
    EXPECT_EQ(alphaOf(notes), 0);
    EXPECT_EQ(frontmost(), editor);
    EXPECT_FALSE(copy->recording);
}

TEST_F(HandBackTest, OverlappingCopiesEnteringTheSecondWhileTheFirstCountsDoesNothingForTheSecond) {
    // The terminal's copy (level 4) lies over the right part of Notes' copy.
    auto second = pin(bash);
    desk().focusWindow(draft);
    settle(0.1);
    moveTo({300, 300}); // into Notes' copy alone
    ASSERT_EQ(alphaOf(notes), 0);
    moveTo({800, 500}); // into the part the terminal's copy covers
    EXPECT_EQ(alphaOf(bash), 1);
    EXPECT_TRUE(second->recording);
    EXPECT_NE(desk().windowsOf(terminal).front(), 0u);
    EXPECT_EQ(frontmost(), editor);
    // A move inside it then hands back to the terminal.
    moveTo({810, 510});
    EXPECT_EQ(alphaOf(bash), 0);
    EXPECT_EQ(frontmost(), terminal);
}

TEST_F(HandBackTest, ACopyCrossedDuringAWindowResizeHidesWithoutRaisingItsWindow) {
    desk().setOSVersion("12.6"); // the resize cursor of 20 × 20 points
    const sim::WindowNumber big = addWindow(terminal, "Log", {1000, 80, 300, 200});
    desk().focusWindow(big);
    settle(0.1);
    // The left edge of "Log", dragged to the left across Notes' copy.
    moveTo({1000, 180});
    ASSERT_TRUE(MVLFloatOnTopContentView::isResizeCursor(desk().cursor().hotSpot, desk().cursor().imageSize));
    desk().mouseDown();
    settle();
    moveTo({950, 180});
    moveTo({850, 180});
    EXPECT_EQ(desk().resizedWindow(), big);
    EXPECT_EQ(alphaOf(notes), 0);
    EXPECT_FALSE(copy->recording);
    EXPECT_EQ(frontmost(), terminal);
    EXPECT_EQ(desk().windowsOf(terminal).front(), big);
    // Leaving during the resize keeps it hidden.
    moveTo({950, 180});
    desk().mouseUp();
    settle(0.2);
    EXPECT_EQ(alphaOf(notes), 0);
    EXPECT_FALSE(copy->recording);
}

TEST_F(HandBackTest, TheWindowRaisedOnRestoreIsTheOneFocusedAtTheLastEnter) {
    moveTo({300, 300});
    moveTo({1400, 880});
    settle(0.2);
    ASSERT_EQ(frontmost(), terminal);
    // The editor's other window comes forward; the copy is entered again.
    desk().focusWindow(draft);
    settle(0.1);
    moveTo({300, 300});
    EXPECT_EQ(copy->previousPid, editor);
    ASSERT_TRUE(copy->lastActiveWindow);
    EXPECT_EQ(copy->lastActiveWindow->ref().window, draft);
    moveTo({1400, 880});
    settle(0.2);
    EXPECT_EQ(frontmost(), editor);
    EXPECT_EQ(desk().windowsOf(editor).front(), draft);
}

TEST_F(HandBackTest, AWindowClosedWhileHandedBackClosesItsCopyOnLeaving) {
    moveTo({300, 300});
    desk().closeWindow(notes);
    moveTo({1400, 880});
    settle(0.2);
    EXPECT_TRUE(copy->isOverlayClosed());
    EXPECT_FALSE(copy->recording);
    EXPECT_EQ(manager().controllerForWindowNumber(notes), copy);
}

TEST(ResizeCursorTest, OnlyTheResizeCursorAtSingleOrDoubleSizeCounts) {
    struct Case {
        ns::Point hotSpot;
        ns::Size size;
        bool resize;
    } cases[] = {
        {{9, 9}, {20, 20}, true},     {{18, 18}, {40, 40}, true}, {{9, 9}, {40, 40}, true},
        {{4, 4}, {17, 23}, false},    {{12, 12}, {24, 24}, false}, {{12, 9}, {24, 18}, false},
        {{9, 9}, {24, 24}, false},    {{18, 18}, {36, 36}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MVLFloatOnTopContentView::isResizeCursor(c.hotSpot, c.size), c.resize)
            << ns::stringFromPoint(c.hotSpot) << " " << ns::stringFromSize(c.size);
}

using ResizeDragTest = FloatingFixture;

TEST_F(ResizeDragTest, TheDesktopsEdgeCursorWithTheButtonDownIsAResizeDrag) {
    desk().setOSVersion("12.6");
    struct Case {
        double cursorScale;
        bool buttonDown;
        bool resize;
    } cases[] = {{1, true, true}, {2, true, true}, {1, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        desk().setCursorScale(c.cursorScale);
        moveTo({1200, 800});
        moveTo({1329, 500}); // the terminal's right edge
        if (c.buttonDown) desk().mouseDown();
        settle();
        EXPECT_EQ(MVLFloatOnTopContentView::resizeDragInProgress(), c.resize) << c.cursorScale << " " << c.buttonDown;
        if (c.buttonDown) desk().mouseUp();
        settle();
    }
    // From version 13 the system's resize cursors are of another size.
    desk().setOSVersion("14.0");
    desk().setCursorScale(1);
    moveTo({1200, 800});
    moveTo({1329, 500});
    desk().mouseDown();
    settle();
    EXPECT_FALSE(MVLFloatOnTopContentView::resizeDragInProgress());
    desk().mouseUp();
}

} // namespace
} // namespace test
