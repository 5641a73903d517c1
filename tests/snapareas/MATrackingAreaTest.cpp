/*
 * Checks MATrackingArea on a simulated desktop: a test places the pointer, polls, and reads the
 * events that a recording view has stored. Registered areas sit in a static registry looked up by
 * view, so the fixture empties it after each test. Entered and exited events come from a change
 * between what an area last noted and what a poll finds. The tests therefore set pointer, buttons
 * and key window first and poll afterwards, and they reset the inside mark when one area has to
 * enter again. The fixture also supplies a delegate with a dragPointWC, without which no area is
 * ever inside.
 */
#include "snapareas/MATrackingArea.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/RunLoop.h"
#include "shell/QuillaneAppDelegate.h"
#include "snapareas/QLNDragPointCenter.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Area = MATrackingArea;

// Serves as both the tracked view and the owner of its areas, so what an area sends can be counted
// and read straight from the view.
class RecordingView : public ns::View {
public:
    using ns::View::View;
    std::vector<ns::Event> entered, exited, moved;
    // Runs inside the poll that sent the event, which lets a test change the registry while that
    // poll is still under way.
    std::function<void()> onEntered;
    // Needed for makeFirstResponder(view.get()) in the activity test: a view that declines could
    // not reach the first responder state.
    bool acceptsFirstResponder() const override { return true; }
    void mouseEntered(const ns::Event& e) override {
        // Stored before the hook runs, so a hook that removes areas still finds the event that
        // called it.
        entered.push_back(e);
        if (onEntered) onEntered();
    }
    void mouseExited(const ns::Event& e) override { exited.push_back(e); }
    void mouseMoved(const ns::Event& e) override { moved.push_back(e); }
};

class MATrackingAreaTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // The display exists before the coordinator is made, so tests on this display can poll
        // straight away. Tests that add a second display later must first give the run loop a
        // turn.
        addDisplay({0, 0, 1000, 800}, true);
        delegate = std::make_unique<QuillaneAppDelegate>();
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        window = std::make_shared<ns::Window>(ns::Rect{100, 100, 400, 300}, ns::kWindowStyleMaskTitled);
        view = makeView(window, {50, 50, 100, 80});
    }
    void TearDown() override {
        // The registry is static and would carry its areas, and the polling they keep going, into
        // the next test. It is emptied first, while the window, the view and the coordinator that
        // a poll relies on still exist.
        Area::removeAllTrackingAreas();
        if (window) window->close();
        window.reset();
        view.reset();
        delegate.reset();
        SimDesktopFixture::TearDown();
    }

    static std::shared_ptr<RecordingView> makeView(const std::shared_ptr<ns::Window>& w, const ns::Rect& frame) {
        auto v = std::make_shared<RecordingView>(frame);
        w->contentView()->addSubview(v);
        return v;
    }
    // Tracks the bounds the view has now, with the view as owner. The registry keeps the area
    // alive, so a test may drop the returned pointer; others hold on to it to remove the area,
    // change its rectangle or read its state.
    std::shared_ptr<Area> registerArea(Area::Options options, const std::shared_ptr<RecordingView>& v,
                                       ns::Dictionary info = {}) {
        auto area = Area::initWithRect_options_owner_userInfo(v->bounds(), options, v, std::move(info));
        Area::addTrackingArea_toView(area, v);
        return area;
    }
    // Puts the pointer at a point of the view.
    void pointAt(const ns::View& v, ns::Point p) {
        // Converts from view to window to screen to global coordinates. For the fixture's view,
        // {10, 20} becomes {60, 70} in the window and {160, 170} on the screen; global y runs
        // downwards on the 800 point display, which gives {160, 630}. Moving the pointer sends no
        // tracking event by itself: a poll has to follow.
        desk().moveMouse(desk().globalFromScreen(v.window()->convertPointToScreen(v.convertPoint_toView(p, nullptr))));
    }
    // Polls at once instead of waiting for the timers. Those need a running run loop, so a test
    // that never runs it gets no polls from them.
    void poll() { Area::checkMouseLocation(); }

    std::unique_ptr<QuillaneAppDelegate> delegate;
    std::shared_ptr<ns::Window> window;
    std::shared_ptr<RecordingView> view;
};

TEST_F(MATrackingAreaTest, RegistersOnlyAreasThatReportSomethingAndAreActiveSomewhere) {
    struct Case {
        Area::Options options;
        bool registers;
    } cases[] = {
        {0x581, true}, {0x481, true}, {0x82, true}, {0x41, true}, {0x21, true}, {0x11, true},
        {0x80, false},  // reports nothing
        {0x1, false},   // active nowhere
        {0x703, false}, // assume inside, visible rect and drag are no activity
    };
    for (const auto& c : cases) {
        // Each case starts from an empty registry, since a single area left over would keep
        // polling on and hide a refused registration.
        Area::removeAllTrackingAreas();
        registerArea(c.options, view);
        // A view without areas gives no value at all, not an empty list.
        EXPECT_EQ(Area::trackingAreasForView(view).has_value(), c.registers) << std::hex << c.options;
        EXPECT_EQ(Area::isPolling(), c.registers) << std::hex << c.options;
    }
    // A null area is ignored. The last case was refused, so the view has no entry before this call
    // and must have none after it.
    Area::addTrackingArea_toView(nullptr, view);
    EXPECT_FALSE(Area::trackingAreasForView(view));
}

TEST_F(MATrackingAreaTest, AssumeInsideDecidesWhetherTheFirstPollReportsEntering) {
    // The pointer has to be in place before the area is registered: the inside mark is set at that
    // moment only if the pointer really is within the area.
    pointAt(*view, {10, 10});
    auto assumed = registerArea(0x581, view);
    EXPECT_TRUE(assumed->_inside());
    // The area already counts as inside, so this poll finds no change and stays silent. Leaving is
    // still reported afterwards.
    poll();
    EXPECT_TRUE(view->entered.empty());
    pointAt(*view, {-10, 10});
    poll();
    EXPECT_EQ(view->exited.size(), 1u);

    // The pointer is elsewhere at registration: the area starts outside, so
    // a pointer that reaches it before the first poll still enters it.
    auto other = makeView(window, {200, 50, 50, 50});
    auto late = registerArea(0x581, other);
    EXPECT_FALSE(late->_inside());
    pointAt(*other, {5, 5});
    poll();
    EXPECT_EQ(other->entered.size(), 1u);
    EXPECT_TRUE(other->exited.empty());

    auto third = makeView(window, {200, 150, 50, 50});
    registerArea(0x481, third);
    pointAt(*third, {5, 5});
    poll();
    EXPECT_EQ(third->entered.size(), 1u);
}

TEST_F(MATrackingAreaTest, EnteredAndExitedEventsCarryTheWindowPointAndUserInfo) {
    ns::Dictionary info{{"id", ns::Value("a1")}};
    registerArea(0x81, view, info);
    pointAt(*view, {10, 20});
    poll();
    ASSERT_EQ(view->entered.size(), 1u);
    // Refers into the vector, so it must not be used once another entered event may have been
    // added.
    const ns::Event& e = view->entered[0];
    EXPECT_EQ(e.type(), ns::EventType::MouseEntered);
    EXPECT_EQ(e.locationInWindow(), view->convertPoint_toView({10, 20}, nullptr));
    EXPECT_EQ(e.windowNumber(), window->windowNumber());
    EXPECT_EQ(e.eventModifierFlags(), 0u);
    ASSERT_TRUE(e.userData());
    EXPECT_EQ(*e.userData(), info);
    // The pointer has not moved, and an area already marked inside does not enter a second time.
    poll();
    EXPECT_EQ(view->entered.size(), 1u);
    pointAt(*view, {200, 20});
    poll();
    ASSERT_EQ(view->exited.size(), 1u);
    EXPECT_EQ(view->exited[0].type(), ns::EventType::MouseExited);
}

TEST_F(MATrackingAreaTest, AreaEdgesAreHalfOpen) {
    registerArea(0x81, view); // 100 x 80
    struct Case {
        ns::Point p;
        bool inside;
    } cases[] = {{{0, 0}, true}, {{99.5, 79.5}, true}, {{100, 40}, false}, {{50, 80}, false}, {{-0.5, 40}, false}};
    for (const auto& c : cases) {
        // Only a change from outside to inside is reported. Without this reset {99.5, 79.5} would
        // give no event, because {0, 0} has just left the area marked inside, and the case would
        // fail for the wrong reason.
        Area::trackingAreasForView(view)->front()->_setInside(false);
        view->entered.clear();
        pointAt(*view, c.p);
        poll();
        EXPECT_EQ(view->entered.size(), c.inside ? 1u : 0u) << c.p.x << "," << c.p.y;
    }
}

TEST_F(MATrackingAreaTest, MovedEventsFollowThePointerInside) {
    registerArea(0x82, view);
    pointAt(*view, {10, 10});
    poll(); // the first poll inside only marks the area
    EXPECT_TRUE(view->moved.empty());
    poll(); // the last moved point starts as the zero point
    EXPECT_EQ(view->moved.size(), 1u);
    poll(); // the same point again
    EXPECT_EQ(view->moved.size(), 1u);
    pointAt(*view, {30, 10});
    poll();
    ASSERT_EQ(view->moved.size(), 2u);
    EXPECT_EQ(view->moved[1].type(), ns::EventType::MouseMoved);
    EXPECT_EQ(view->moved[1].locationInWindow(), view->convertPoint_toView({30, 10}, nullptr));
    // The last point is kept in view coordinates, while the event above carries the same spot in
    // window coordinates. As long as a poll finds the pointer at this point, no further moved
    // event is sent.
    EXPECT_EQ(Area::trackingAreasForView(view)->front()->_lastMovedPoint(), (ns::Point{30, 10}));
}

TEST_F(MATrackingAreaTest, ActivityOptionsFollowTheApplicationKeyWindowAndFirstResponder) {
    struct Case {
        Area::Options options;
        bool inactiveApp, keyNotFirstResponder, firstResponder;
    } cases[] = {
        {0x81, true, true, true},
        {0x41, false, true, true},
        {0x21, false, true, true},
        {0x11, false, false, true},
    };
    const sim::Pid other = addApp("Other");
    for (const auto& c : cases) {
        // Registers a new area for each state. It starts outside with the pointer over it, so one
        // poll gives an entered event exactly when the options count as active.
        auto check = [&](bool expected, const char* state) {
            Area::removeAllTrackingAreas();
            view->entered.clear();
            registerArea(c.options, view);
            pointAt(*view, {10, 10});
            poll();
            EXPECT_EQ(!view->entered.empty(), expected) << std::hex << c.options << " " << state;
        };
        // The states build on each other: another application in front, then this one in front
        // with a key window but no first responder, then the view as first responder as well.
        desk().activate(other);
        check(c.inactiveApp, "inactive");
        ns::Application::shared().activateIgnoringOtherApps(true);
        window->makeKeyAndOrderFront();
        // The case before left the view as first responder. Unless that is cleared, the 0x11 row
        // would count as active here, one state too early.
        window->makeFirstResponder(nullptr);
        check(c.keyNotFirstResponder, "key");
        window->makeFirstResponder(view.get());
        check(c.firstResponder, "first responder");
    }
}

TEST_F(MATrackingAreaTest, ButtonGating) {
    struct Case {
        Area::Options options;
        sim::MouseButton button;
        bool press;
        bool reports;
    } cases[] = {
        {0x81, sim::MouseButton::Left, false, true},
        {0x81, sim::MouseButton::Left, true, false},   // silent during a drag without 0x400
        {0x481, sim::MouseButton::Left, true, true},
        {0x481, sim::MouseButton::Right, true, true},  // the secondary button counts too
        {0x81, sim::MouseButton::Other, true, true},   // the third does not
        {0x881, sim::MouseButton::Left, false, false}, // needs a button down
        {0x881, sim::MouseButton::Left, true, false},  // ...and 0x400 to be heard with it
        {0xC81, sim::MouseButton::Left, true, true},
    };
    for (const auto& c : cases) {
        Area::removeAllTrackingAreas();
        view->entered.clear();
        registerArea(c.options, view);
        pointAt(*view, {10, 10});
        // The press comes after the pointer is in place and lasts through the poll, because the
        // poll looks at the buttons as they are at that moment.
        if (c.press) desk().mouseDown(c.button);
        poll();
        // Released before the next case, which may expect that no button is down.
        if (c.press) desk().mouseUp(c.button);
        EXPECT_EQ(!view->entered.empty(), c.reports) << std::hex << c.options << " button " << int(c.button);
    }
}

TEST_F(MATrackingAreaTest, AreaStraddlingTwoDisplaysIsInsideOnlyOnTheDisplayHoldingMostOfIt) {
    addDisplay({1000, 0, 1000, 800});
    // The coordinator makes a controller for the new display after the event.
    ns::RunLoop::main().runFor(0);
    // 100 points on the first display, 300 on the second.
    auto wide = std::make_shared<ns::Window>(ns::Rect{900, 300, 400, 100}, ns::kWindowStyleMaskBorderless);
    auto v = makeView(wide, {0, 0, 400, 100});
    registerArea(0x81, v);
    // View x 50 is screen x 950: within the area, but on the first display, which holds only 100
    // of its 400 points. View x 150 is screen x 1050, on the display that holds the other 300, so
    // only there does the area count as entered.
    pointAt(*v, {50, 50});
    poll();
    EXPECT_TRUE(v->entered.empty());
    pointAt(*v, {150, 50});
    poll();
    EXPECT_EQ(v->entered.size(), 1u);
    pointAt(*v, {50, 50});
    poll();
    EXPECT_EQ(v->exited.size(), 1u);
    wide->close();
}

TEST_F(MATrackingAreaTest, DisplayTestLeavesTheBottomEdgeAndAreaTestTheTopEdge) {
    // Global y runs down from the top of the first display and screen y runs up from its bottom,
    // so global -300 to 0 is screen 800 to 1100.
    addDisplay({0, -300, 1000, 300}); // above the first display, touching it at screen y 800
    ns::RunLoop::main().runFor(0);
    // An area from screen y 760 to 860: most of it on the upper display.
    auto low = std::make_shared<ns::Window>(ns::Rect{100, 760, 200, 100}, ns::kWindowStyleMaskBorderless);
    auto v = makeView(low, {0, 0, 200, 100});
    registerArea(0x81, v);
    // At 800 the pointer is within the area but on the bottom edge of the upper display, which the
    // display test leaves out. At 860 the display test passes and the area's own top edge is left
    // out. 799.5 lies in the area too, yet on the lower display, which holds only 40 of its 100
    // points.
    struct Case {
        double screenY;
        bool inside;
    } cases[] = {{800, false}, {800.5, true}, {859.5, true}, {860, false}, {799.5, false}};
    for (const auto& c : cases) {
        Area::trackingAreasForView(v)->front()->_setInside(false);
        v->entered.clear();
        desk().moveMouse(desk().globalFromScreen(ns::Point{150, c.screenY}));
        // The cases lie half a point from an edge or right on it. Had the pointer been rounded or
        // held back on the way, the result would say nothing about that edge.
        ASSERT_EQ(ns::Event::mouseLocation().y, c.screenY);
        poll();
        EXPECT_EQ(!v->entered.empty(), c.inside) << c.screenY;
    }
    low->close();
}

TEST_F(MATrackingAreaTest, NoCoordinatorMeansNeverInside) {
    // Takes the coordinator away while the delegate stays. The pointer is over the view, so the
    // missing coordinator alone keeps the area outside.
    delegate->dragPointWC.reset();
    registerArea(0x81, view);
    pointAt(*view, {10, 10});
    poll();
    EXPECT_TRUE(view->entered.empty());
    EXPECT_FALSE(Area::trackingAreasForView(view)->front()->_inside());
}

TEST_F(MATrackingAreaTest, ViewWithoutWindowIsMarkedOutsideSilently) {
    auto loose = std::make_shared<RecordingView>(ns::Rect{0, 0, 50, 50});
    auto area = Area::initWithRect_options_owner_userInfo(loose->bounds(), 0x581, loose, {});
    Area::addTrackingArea_toView(area, loose);
    // The poll below proves something only if the area starts out marked inside.
    ASSERT_TRUE(area->_inside());
    poll();
    // With no window the pointer cannot be placed in the view. The mark is dropped, and the owner
    // gets no exited event for it.
    EXPECT_FALSE(area->_inside());
    EXPECT_TRUE(loose->exited.empty());
}

TEST_F(MATrackingAreaTest, TimersStopWithTheLastAreaAndStartAgain) {
    auto area = registerArea(0x81, view);
    EXPECT_TRUE(Area::isPolling());
    pointAt(*view, {10, 10});
    // No poll() here: the timers have to find the pointer by themselves.
    ns::RunLoop::main().runFor(0.1);
    EXPECT_EQ(view->entered.size(), 1u);
    // Polls go on while a menu or modal session runs its own loop.
    pointAt(*view, {-10, 10});
    // Ends as soon as the exited event arrives, or after 0.3 seconds if it does not. It passes
    // only if the timers also fire in this mode.
    ns::RunLoop::main().runMode(ns::RunLoopMode::EventTracking, [&] { return !view->exited.empty(); }, 0.3);
    EXPECT_EQ(view->exited.size(), 1u);

    // Stopping by hand leaves the area registered, so polling can be started again without adding
    // it anew.
    Area::stopPolling();
    EXPECT_FALSE(Area::isPolling());
    Area::startPolling();
    EXPECT_TRUE(Area::isPolling());

    auto floating = Area::initWithRect_options_owner_userInfo(view->bounds(), 0x81, view, {});
    // Floating areas have a polling state of their own but share the view's list with the others,
    // hence the size of 2.
    Area::addTrackingArea_toView_floating(floating, view, true);
    EXPECT_TRUE(Area::isPollingFloating());
    EXPECT_EQ(Area::trackingAreasForView(view)->size(), 2u);
    Area::addTrackingArea_toView(area, view); // already held
    EXPECT_EQ(Area::trackingAreasForView(view)->size(), 2u);

    // The floating area that is left is enough to keep isPolling() true. Once it goes too, the
    // view loses its entry and both kinds of polling stop.
    Area::removeTrackingArea_fromView(area, view);
    EXPECT_TRUE(Area::isPolling());
    Area::removeTrackingArea_fromView(floating, view);
    EXPECT_FALSE(Area::isPolling());
    EXPECT_FALSE(Area::isPollingFloating());
    EXPECT_FALSE(Area::trackingAreasForView(view));
    view->entered.clear();
    ns::RunLoop::main().runFor(0.5);
    EXPECT_TRUE(view->entered.empty());

    registerArea(0x81, view);
    EXPECT_TRUE(Area::isPolling());
}

TEST_F(MATrackingAreaTest, CallbackMayRemoveItsOwnAreaAndOthersDuringAPoll) {
    auto second = makeView(window, {50, 50, 100, 80}); // the same place
    auto own = registerArea(0x81, view);
    auto secondArea = registerArea(0x81, second);
    auto later = Area::initWithRect_options_owner_userInfo(view->bounds(), 0x81, view, {});
    Area::addTrackingArea_toView(later, view);
    // Runs in the middle of the poll, just after own has entered. It removes the area being
    // handled and one of another view, then clears itself so that the event from later is only
    // recorded. The poll must skip what has gone and still reach later.
    view->onEntered = [&] {
        Area::removeTrackingArea_fromView(own, view);
        Area::removeAllTrackingAreasForView(second);
        view->onEntered = nullptr;
    };
    pointAt(*view, {10, 10});
    poll();
    EXPECT_EQ(view->entered.size(), 2u); // its own area, then the one left in place
    EXPECT_TRUE(second->entered.empty());
    EXPECT_EQ(Area::trackingAreasForView(view)->size(), 1u);
    EXPECT_FALSE(Area::trackingAreasForView(second));
}

// Views leave the registry in any order (a window closing removes its views
// one by one): the views left are still found and polled in the order they
// were registered, and one registered again comes last.
TEST_F(MATrackingAreaTest, RemovingViewsKeepsTheOthersAndTheirOrder) {
    std::vector<std::shared_ptr<RecordingView>> views;
    std::vector<int> order;
    for (int i = 0; i < 6; ++i) {
        views.push_back(makeView(window, {50, 50, 100, 80})); // all in the same place
        // Each hook notes the number of its view, so order shows the sequence in which one poll
        // went through the views.
        views.back()->onEntered = [&order, i] { order.push_back(i); };
        registerArea(0x81, views.back());
    }
    for (const int i : {0, 2, 3}) Area::removeAllTrackingAreasForView(views[static_cast<size_t>(i)]);
    // Taking away a view's only area drops the view as well, just as removing all its areas does.
    Area::removeTrackingArea_fromView(Area::trackingAreasForView(views[4])->front(), views[4]);
    registerArea(0x81, views[0]);
    for (const int i : {2, 3, 4}) EXPECT_FALSE(Area::trackingAreasForView(views[static_cast<size_t>(i)])) << i;
    for (const int i : {0, 1, 5}) EXPECT_EQ(Area::trackingAreasForView(views[static_cast<size_t>(i)])->size(), 1u) << i;

    // The fixture's own view has no area in this test. It only lends its place, which all six
    // views share.
    pointAt(*view, {10, 10});
    poll();
    // Views 0, 2, 3 and 4 were dropped, which left 1 and 5; view 0 then came back behind them.
    EXPECT_EQ(order, (std::vector<int>{1, 5, 0}));

    for (const int i : {5, 1, 0}) Area::removeAllTrackingAreasForView(views[static_cast<size_t>(i)]);
    EXPECT_FALSE(Area::isPolling());
    order.clear();
    pointAt(*view, {-10, 10});
    pointAt(*view, {10, 10});
    poll();
    EXPECT_TRUE(order.empty());
}

TEST_F(MATrackingAreaTest, SetRectPollsAtOnce) {
    auto area = registerArea(0x81, view);
    pointAt(*view, {10, 10});
    // {50, 50, 20, 20} does not hold the pointer at {10, 10}, but {0, 0, 20, 20} does. The entered
    // event comes from setRect() itself, with no poll() in between.
    area->setRect({50, 50, 20, 20});
    EXPECT_TRUE(view->entered.empty());
    area->setRect({0, 0, 20, 20});
    EXPECT_EQ(view->entered.size(), 1u);
}

// Loading a window sets every area's rectangle: each must poll itself only,
// or a window of N areas would poll N areas N times.
TEST_F(MATrackingAreaTest, SetRectPollsOnlyItsOwnArea) {
    auto other = makeView(window, {200, 50, 100, 80});
    auto mine = registerArea(0x81, view);
    auto theirs = registerArea(0x81, other);
    pointAt(*other, {10, 10});
    // The pointer is over the other view, so a setRect() that polled every area would give that
    // view its event here, before poll() is called.
    mine->setRect({0, 0, 20, 20});
    EXPECT_TRUE(other->entered.empty());
    EXPECT_TRUE(view->entered.empty());
    poll();
    EXPECT_EQ(other->entered.size(), 1u);

    // Removed from its view, an area has nothing to poll against.
    Area::removeTrackingArea_fromView(theirs, other);
    pointAt(*view, {10, 10});
    // The pointer is over view now. If this call polled anything besides its own area, mine would
    // enter and the next check would fail.
    theirs->setRect(view->bounds());
    EXPECT_TRUE(view->entered.empty());
    mine->setRect(view->bounds());
    EXPECT_EQ(view->entered.size(), 1u);
}

TEST_F(MATrackingAreaTest, CopiesAndArchivesKeepRectOptionsAndUserInfo) {
    ns::Dictionary info{{"n", ns::Value(3)}};
    auto area = Area::initWithRect_options_owner_userInfo({1.5, 2, 30, 40}, 0x581, view, info);
    // Set by hand so that the check on the copy can tell a fresh state from one taken over.
    area->_setInside(true);
    auto copy = area->copyWithZone();
    EXPECT_EQ(copy->rect(), area->rect());
    EXPECT_EQ(copy->options(), 0x581);
    EXPECT_EQ(copy->owner(), area->owner());
    EXPECT_EQ(copy->userInfo(), info);
    EXPECT_FALSE(copy->_inside());

    Area::registerForCoding();
    const ns::Data data = ns::KeyedArchiver::archivedDataWithRootObject(*area);
    auto decoded = ns::KeyedUnarchiver::unarchivedObjectOfClass<Area>(Area::kClassName, data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rect(), area->rect());
    EXPECT_EQ(decoded->options(), 0x581);
    EXPECT_EQ(decoded->userInfo(), info);
    // The owner does not travel in the archive, so an area read back has none.
    EXPECT_FALSE(decoded->owner());
}

} // namespace
