// The event listener over the desktop's input: its taps, the drag state
// machine that grabs and releases the dragged window, the title-bar button
// clicks, the modifier modes, the top-edge guard and the tap time-outs.

#include "engine/KDMacWinHandler.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/EventSource.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNEventListener.h"
#include "shell/input/QLNSwitchObserver.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <memory>

using cg::EventType;
using ns::Point;
using ns::Rect;

namespace {

// Runs one application with one window on a 1440 by 900 display and feeds it simulated input. The
// listener is created on the first call to listener(), so a test can set permissions, defaults or
// cursor beforehand and have them in force when the listener starts.
class EventListenerTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // The run loop, the handler and the defaults are shared by the whole process, so leftovers
        // of an earlier test are cleared before this desktop is built.
        ns::RunLoop::main().discardPendingWork();
        KDMacWinHandler::endSharedInstance();
        // Registered values are only fallbacks: a value a test sets wins, and removing it brings
        // the registered one back.
        defaults().registerDefaults(QLNRegisteredDefaults::dictionary());
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
        desk().activate(app);
    }
    void TearDown() override {
        // The listener goes first, while the handler and the desktop it works with still exist;
        // queued work is dropped before the base fixture is torn down.
        listener_.reset();
        KDMacWinHandler::endSharedInstance();
        ns::RunLoop::main().discardPendingWork();
        SimDesktopFixture::TearDown();
    }

    // Later calls return the same object, so a test that changes a default afterwards is
    // exercising a live listener.
    QLNEventListener& listener() {
        if (!listener_) listener_ = std::make_unique<QLNEventListener>();
        return *listener_;
    }
    KDMacWinHandler& handler() { return KDMacWinHandler::sharedInstance(); }
    ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

    // Presses on the title bar and drags `events` times to the right.
    void pressAndDrag(int events, Point from = {400, 110}) {
        desk().moveMouse(from);
        desk().mouseDown();
        // Each event moves 10 right and 5 down, so from (400, 110) the fourth lands on (440, 130).
        // The button stays down until release().
        for (int i = 1; i <= events; ++i) desk().moveMouse({from.x + 10.0 * i, from.y + 5.0 * i});
    }
    void release() {
        desk().mouseUp();
        // The short run lets work queued by the release finish before the test looks at the state.
        ns::RunLoop::main().runFor(0.05);
    }

    // As a member it exists before SetUp and lasts until after TearDown, so it covers every use of
    // the defaults in a test.
    test::TemporaryHome home;
    sim::Pid app = 0;
    sim::WindowNumber win = 0;

private:
    std::unique_ptr<QLNEventListener> listener_;
};

TEST_F(EventListenerTest, TheTapsWaitForTheAccessibilityPermission) {
    // Permission is refused before the listener exists, because creating it already tries to set
    // up the taps and logs the message.
    desk().setAccessibilityTrusted(false);
    QLNEventListener& l = listener();
    EXPECT_FALSE(l.dragTap);
    EXPECT_TRUE(ns::logContains(QLNEventListener::kAccessibilityMessage));
    // With the log emptied, finding the message again proves a second attempt and not the first
    // one.
    ns::clearLog();
    ns::RunLoop::main().runFor(1.6);
    EXPECT_TRUE(ns::logContains(QLNEventListener::kAccessibilityMessage)) << "tried again after 1.5 s";
    desk().setAccessibilityTrusted(true);
    // Nothing tells the listener about the new permission here; its next timed attempt, due within
    // these 1.6 s, creates the taps.
    ns::RunLoop::main().runFor(1.6);
    ASSERT_TRUE(l.dragTap && l.moveTap && l.activeClickTap && l.passiveClickTap);
    EXPECT_TRUE(cg::eventTapIsEnabled(l.dragTap));
    EXPECT_TRUE(cg::eventTapIsEnabled(l.passiveClickTap));
    // Without click blocking the passive tap hears the clicks, and the move tap stays off until a
    // modifier mode needs it.
    EXPECT_FALSE(cg::eventTapIsEnabled(l.activeClickTap));
    EXPECT_FALSE(cg::eventTapIsEnabled(l.moveTap));
}

TEST_F(EventListenerTest, ClickBlockingChoosesTheActiveClickTap) {
    QLNEventListener& l = listener();
    // The listener already exists, so the switch between the two click taps has to follow from the
    // changed default alone.
    defaults().setBool_forKey(true, "QLNBlockOtherClick");
    EXPECT_TRUE(cg::eventTapIsEnabled(l.activeClickTap));
    EXPECT_FALSE(cg::eventTapIsEnabled(l.passiveClickTap));
    // Both taps are put into the wrong state by hand, so that resetEventTaps() has something to
    // correct in each direction.
    cg::eventTapEnable(l.moveTap, true);
    cg::eventTapEnable(l.activeClickTap, false);
    l.resetEventTaps();
    EXPECT_TRUE(cg::eventTapIsEnabled(l.activeClickTap));
    EXPECT_FALSE(cg::eventTapIsEnabled(l.moveTap));
    EXPECT_TRUE(cg::eventTapIsEnabled(l.dragTap));
}

TEST_F(EventListenerTest, TheFourthDraggedEventGrabsAndTheReleaseEndsTheDrag) {
    QLNEventListener& l = listener();
    // Three events are one short of the grab: the press is recorded, but no attempt has been made.
    pressAndDrag(3);
    EXPECT_TRUE(l.leftButtonDown);
    EXPECT_FALSE(l.grabAttempted);
    // This is the fourth event, at the point pressAndDrag(4) would have reached.
    desk().moveMouse({440, 130});
    EXPECT_TRUE(l.windowGrabbed);
    EXPECT_TRUE(l.isStopDraggingActive());
    ASSERT_TRUE(handler().theMovingWindow);
    EXPECT_EQ(handler().movingWindowTitle, "Notes");
    EXPECT_TRUE(handler().relativeMovingActive);
    // The pointer has travelled 40 right and 20 down since the press, which takes the origin from
    // (100, 100) to (140, 120).
    EXPECT_EQ(desk().window(win)->frame.origin, (Point{140, 120})) << "the application moves its window";

    release();
    EXPECT_FALSE(l.leftButtonDown);
    EXPECT_FALSE(l.windowGrabbed);
    // The count must return to zero, or the next press would reach its fourth event too early.
    EXPECT_EQ(l.dragEventCount, 0);
    EXPECT_FALSE(handler().theMovingWindow);
    EXPECT_FALSE(handler().movingWindowTitle) << "the title of the dragged window goes with the drag";
    EXPECT_FALSE(handler().relativeMovingActive);
}

TEST_F(EventListenerTest, APressWithTheDontSnapSetHeldGrabsNothing) {
    defaults().setBool_forKey(true, "dontCmd");
    QLNEventListener& l = listener();
    desk().holdModifiers(sim::kFlagCommand);
    pressAndDrag(12);
    // The press itself is ignored, so even twelve events, well past the fourth, have no drag to
    // count towards.
    EXPECT_FALSE(l.leftButtonDown);
    EXPECT_FALSE(l.windowGrabbed);
    EXPECT_FALSE(handler().theMovingWindow);
    // Caps lock does not count, and another set is not the don't-snap set.
    release();
    desk().releaseModifiers(sim::kFlagCommand);
    desk().holdModifiers(sim::kFlagCommand | sim::kFlagCapsLock);
    pressAndDrag(5);
    EXPECT_FALSE(l.windowGrabbed);
    release();
    // With Shift down the held keys are no longer Command alone, so the exact match fails and the
    // drag grabs as usual.
    desk().holdModifiers(sim::kFlagShift);
    pressAndDrag(5);
    EXPECT_TRUE(l.windowGrabbed);
}

TEST_F(EventListenerTest, AFailedGrabIsTriedOnceMore) {
    QLNEventListener& l = listener();
    // A resize cursor at the time of the grab makes the attempt fail, since the drag is then taken
    // for a resize.
    desk().setCursor({"resize", {9, 9}, {20, 20}});
    pressAndDrag(4);
    EXPECT_TRUE(l.grabAttempted);
    EXPECT_FALSE(l.windowGrabbed);
    EXPECT_TRUE(handler().didFindResizeCursor);
    desk().setCursor({});
    // The retry runs on a timer, so it needs no further mouse event, only slightly more than 100
    // ms.
    ns::RunLoop::main().runFor(0.11);
    EXPECT_TRUE(l.windowGrabbed) << "the retry 100 ms later found the window";
    release();

    desk().setCursor({"resize", {9, 9}, {20, 20}});
    pressAndDrag(4);
    // The resize cursor is still showing when the retry runs, which uses up the second attempt;
    // the normal cursor set afterwards comes too late for this press.
    ns::RunLoop::main().runFor(0.11);
    desk().setCursor({});
    for (int i = 0; i < 10; ++i) desk().moveMouse({500.0 + i, 200});
    EXPECT_FALSE(l.windowGrabbed) << "two failures end the attempts for this press";
}

TEST_F(EventListenerTest, EachReleaseActsOnceThoughBothTapsDeliverIt) {
    defaults().setInteger_forKey(2, "QLNTitlebarDoubleclick"); // left half
    QLNEventListener& l = listener();
    desk().moveMouse({400, 110});
    desk().mouseDown();
    desk().mouseUp();
    desk().mouseDown();
    // The trace is emptied between the second press and its release, so the accessibility calls
    // counted next belong to that release alone.
    desk().clearTrace();
    desk().mouseUp();
    const std::size_t once = desk().trace("AX ").size();
    EXPECT_GT(once, 0u);
    EXPECT_EQ(desk().window(win)->frame, (Rect{0, 25, 720, 875}));

    // The same release handed over again does nothing more.
    cg::Event up;
    up.type = EventType::LeftMouseUp;
    up.location = {400, 110};
    up.clickCount = 2;
    // Both calls below pass this same event, number included. The first may still do work, so the
    // count is taken after it and the second must add nothing.
    up.eventNumber = 4242;
    l.processMouseEvent(up);
    const std::size_t afterFirst = desk().trace("AX ").size();
    l.processMouseEvent(up);
    EXPECT_EQ(desk().trace("AX ").size(), afterFirst);
}

TEST_F(EventListenerTest, ARightClickOnATitleBarButtonRunsItsAction) {
    // With the window at (100, 100) these points lie 54 and 14 points in from its left edge and 14
    // down from its top, so the frame must be put back before each click.
    const Point zoomButton{154, 114};
    const Point closeButton{114, 114};
    std::vector<EventType> reached;
    // Records the right-button events that get past the taps: a blocked click leaves none, a
    // passed one leaves both the press and the release.
    desk().addInputListener([&](const sim::InputEvent& e) {
        if (e.type == EventType::RightMouseDown || e.type == EventType::RightMouseUp) reached.push_back(e.type);
    });
    const struct {
        bool blocking;
        bool reachesTheApplication;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocking ? "active click tap" : "passive click tap");
        defaults().setInteger_forKey(0, "greenButton"); // maximize
        defaults().setBool_forKey(c.blocking, "QLNBlockRightClick");
        // Creates the listener in the first round and returns the same one in the second, where
        // the changed default has to move it to the passive tap.
        listener();
        desk().setWindowFrame(win, {100, 100, 600, 400});
        reached.clear();
        desk().moveMouse(zoomButton);
        desk().mouseDown(sim::MouseButton::Right);
        desk().mouseUp(sim::MouseButton::Right);
        EXPECT_EQ(desk().window(win)->frame, (Rect{0, 25, 1440, 875}));
        EXPECT_EQ(reached.size(), c.reachesTheApplication ? 2u : 0u);
    }

    defaults().setInteger_forKey(QLNEventListener::kHideAction, "redButton");
    desk().setWindowFrame(win, {100, 100, 600, 400});
    desk().moveMouse(closeButton);
    desk().mouseDown(sim::MouseButton::Right);
    desk().mouseUp(sim::MouseButton::Right);
    EXPECT_TRUE(desk().application(app)->hidden);
    // The window must be showing again for the next click to hit its button; the pointer has not
    // left that spot.
    desk().unhideApplication(app);
    defaults().setInteger_forKey(QLNEventListener::kTerminateAction, "redButton");
    desk().mouseDown(sim::MouseButton::Right);
    desk().mouseUp(sim::MouseButton::Right);
    // A terminated application is gone from the desktop, so the lookup gives null.
    EXPECT_EQ(desk().application(app), nullptr);
}

TEST_F(EventListenerTest, ATappedTimeOutIsMendedWhateverTheFrontmostApplication) {
    QLNEventListener& l = listener();
    // The grab asks a slow application: the callback takes longer than the
    // system waits, and the drag tap is switched off.
    desk().application(app)->answerDelay = 0.8;
    // The fourth event triggers the grab, and with it the questions that the application takes 0.8
    // s to answer.
    pressAndDrag(4);
    EXPECT_FALSE(cg::eventTapIsEnabled(l.dragTap));
    // The delay is lifted before the notice is served, so that mending the tap is not itself held
    // up.
    desk().application(app)->answerDelay = 0;
    ns::RunLoop::main().runFor(0);
    EXPECT_TRUE(cg::eventTapIsEnabled(l.dragTap)) << "the notice switched it on again";
    release();

    // Snapping switched off for the frontmost application changes nothing.
    QLNSwitchObserver observer;
    // Snapping is turned off for the very application that is frontmost, which would otherwise
    // make the callback pass events by.
    observer.currentQLNApplication = std::make_shared<QLNApp>(std::string("com.example.Editor"));
    observer.currentQLNApplication->windowSnappingDisabled = true;
    cg::eventTapEnable(l.dragTap, false);
    cg::eventTapEnable(l.passiveClickTap, false);
    cg::Event notice;
    notice.type = EventType::TapDisabledByTimeout;
    // The notice goes straight to the callback; false means it is not swallowed, and the taps are
    // mended all the same.
    EXPECT_FALSE(QLNEventListener::mouseEventTapCallback(nullptr, notice.type, notice, nullptr));
    EXPECT_TRUE(cg::eventTapIsEnabled(l.dragTap));
    EXPECT_TRUE(cg::eventTapIsEnabled(l.passiveClickTap));
    // Mending restores the chosen set of taps and does not simply switch on all of them: no
    // blocking is set, so the active click tap stays off.
    EXPECT_FALSE(cg::eventTapIsEnabled(l.activeClickTap));
    // Everything else passes untouched while snapping is off.
    pressAndDrag(6);
    EXPECT_FALSE(l.leftButtonDown);
    EXPECT_FALSE(l.windowGrabbed);
}

TEST_F(EventListenerTest, ModifierSetsMatchExactlyTheFiveKeys) {
    // The two true entries stand for Command and Option. A match needs exactly these, so a missing
    // key fails as surely as an extra Shift or Function, while caps lock and the numeric pad flag
    // are ignored.
    const QLNEventListener::ModifierSet cmdOpt{false, false, true, true, false};
    const struct {
        std::uint64_t flags;
        bool matches;
    } cases[] = {
        {sim::kFlagCommand | sim::kFlagOption, true},
        {sim::kFlagCommand | sim::kFlagOption | sim::kFlagCapsLock | sim::kFlagNumericPad, true},
        {sim::kFlagCommand, false},
        {sim::kFlagCommand | sim::kFlagOption | sim::kFlagShift, false},
        {sim::kFlagCommand | sim::kFlagOption | sim::kFlagFunction, false},
    };
    for (const auto& c : cases) EXPECT_EQ(cmdOpt.matches(c.flags), c.matches) << std::hex << c.flags;
    // An empty set matches when none of the five keys is down, even with caps lock on.
    EXPECT_TRUE(QLNEventListener::ModifierSet{}.matches(sim::kFlagCapsLock));
}

TEST_F(EventListenerTest, TheTopEdgeGuardLimitIsReadAsAWholeNumber) {
    const struct {
        std::optional<double> value;
        std::int64_t limit;
    } cases[] = {{std::nullopt, 3}, {0.0, 3}, {-2.0, 3}, {2.9, 2}, {5.0, 5}};
    QLNEventListener& l = listener();
    for (const auto& c : cases) {
        // Fractions are cut off, so 2.9 gives 2, while 0 and -2 are no usable limits and give 3.
        if (c.value) defaults().setFloat_forKey(static_cast<float>(*c.value), "QLNTopMissionControlTreshold");
        else defaults().removeObjectForKey("QLNTopMissionControlTreshold");
        l.userDefaultsChanged();
        EXPECT_EQ(l.topMissionControlThreshold, c.value ? c.limit : 2) << "registered 2 when absent";
    }
}

TEST_F(EventListenerTest, AModifierMoveMovesTheWindowUnderThePointer) {
    defaults().setBool_forKey(true, "cmdMove");
    QLNEventListener& l = listener();
    desk().moveMouse({400, 300});
    desk().holdModifiers(sim::kFlagCommand);
    // The mode starts with the key press alone, before the pointer moves; the window is picked by
    // the first move after it.
    EXPECT_TRUE(l.modifierMoving);
    EXPECT_TRUE(cg::eventTapIsEnabled(l.moveTap));
    desk().moveMouse({410, 305}); // grabs
    desk().moveMouse({440, 325});
    // Travel counts from the grab at (410, 305), not from where the key went down: 30 right and 20
    // down take the origin to (130, 120).
    EXPECT_EQ(desk().window(win)->frame.origin, (Point{130, 120}));
    desk().releaseModifiers(sim::kFlagCommand);
    EXPECT_FALSE(l.modifierMoving);
    EXPECT_FALSE(cg::eventTapIsEnabled(l.moveTap));
    desk().moveMouse({500, 400});
    // Once the key is up the window stays where it was left, although the pointer moves on.
    EXPECT_EQ(desk().window(win)->frame.origin, (Point{130, 120}));

    // The same keys for both sets: the resize mode wins.
    defaults().setBool_forKey(true, "cmdResize");
    desk().holdModifiers(sim::kFlagCommand);
    EXPECT_TRUE(l.modifierResizing);
    EXPECT_FALSE(l.modifierMoving);
}

// A modifier resize takes whole points of the pointer's travel, each
// truncated toward zero: 2.7 across and 0.4 up give 2 and 0.
TEST_F(EventListenerTest, ModifierResizeDeltasAreTruncatedTowardZero) {
    defaults().setBool_forKey(true, "cmdResize");
    QLNEventListener& l = listener();
    desk().moveMouse({400, 300});
    desk().holdModifiers(sim::kFlagCommand);
    ASSERT_TRUE(l.modifierResizing);
    desk().moveMouse({405, 305}); // grabs
    // The size is taken after the grabbing move, so only the three moves below count towards the
    // difference.
    const ns::Size before = desk().window(win)->frame.size;
    Point p{405, 305};
    for (int i = 0; i < 3; ++i) {
        p = {p.x + 2.7, p.y - 0.4};
        desk().moveMouse(p);
    }
    // Each move is cut separately, 2 + 2 + 2 = 6; cutting the total of 8.1 once would give 8. The
    // 0.4 steps upward each become 0, so the height stays.
    EXPECT_EQ(desk().window(win)->frame.size, (ns::Size{before.width + 6, before.height}));
    desk().releaseModifiers(sim::kFlagCommand);
}

TEST_F(EventListenerTest, TheTopEdgeGuardHoldsTheDraggedPointerBelowTheEdge) {
    QLNEventListener& l = listener();
    pressAndDrag(4);
    ASSERT_TRUE(l.windowGrabbed);
    // Starts well below the edge, so that the next event is a vertical jump of 60 points.
    desk().moveMouse({400, 60});
    desk().moveMouse({400, 0});
    EXPECT_EQ(cg::eventLocation(), (Point{400, 1})) << "warped one point below the edge";
    desk().moveMouse({400, 0.5});
    EXPECT_EQ(cg::eventLocation(), (Point{400, 0.5})) << "no warp without a vertical move of more than 1";
    // The second event counts as a step although the pointer was not warped, so two events at the
    // edge use up the registered limit of 2.
    EXPECT_EQ(l.topWarpCount, 2);
    desk().moveMouse({420, 0});
    EXPECT_EQ(cg::eventLocation(), (Point{420, 0})) << "the limit of 2 steps is reached";
    desk().moveMouse({420, 20});
    EXPECT_EQ(l.topWarpCount, 0) << "more than 8 points below the edge starts the count again";
    desk().moveMouse({420, 0});
    // With the count back at zero the guard holds the pointer again, one point below the edge.
    EXPECT_EQ(cg::eventLocation(), (Point{420, 1}));
    // Within 2 % of the screen's side the pointer is never held.
    desk().moveMouse({20, 0});
    // 2 % of 1440 is 28.8, so x = 20 falls inside the free strip at the left side.
    EXPECT_EQ(cg::eventLocation(), (Point{20, 0}));
}

} // namespace
