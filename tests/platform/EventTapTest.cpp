// Event taps over the desktop's input chain: creation and trust, placement,
// masks, listen-only and active taps, enabling, run-loop modes, the system's
// time-outs and the fields events carry.

#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/HotKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/quartz/EventSource.h"
#include "platform/quartz/EventTap.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using cg::Event;
using cg::EventTapOptions;
using cg::EventTapPlacement;
using cg::EventType;
using cg::MachPortRef;
using ns::Point;
using ns::Rect;

namespace {

// Sends simulated mouse and key input past event taps and checks which taps see it, in what order,
// and whether a click still reaches an application. A test sets up Recorders and gives them to
// tap(), which creates a tap with record as its callback and normally adds its source to the main
// run loop. The Recorder then tells record whether to pass, stamp, swallow or delay the event.
// Input reaches the taps while it is being sent, but the notice that a tap was disabled waits for
// the run loop.
constexpr cg::EventMask kMouseButtons = cg::eventMaskBit(EventType::LeftMouseDown) |
                                        cg::eventMaskBit(EventType::LeftMouseUp);
// The default mask of tap(). It takes in mouse moves, which the test of disabled taps uses as
// single events to count.
constexpr cg::EventMask kEverything = ~cg::EventMask{0};

// What one tap saw, and how it answers.
struct Recorder {
    explicit Recorder(std::string n = {}) : name(std::move(n)) {}
    std::string name;
    // Set by tap() to the fixture's shared list, where the order of calls across several taps can
    // be read.
    std::vector<std::string>* log = nullptr;
    // Holds disable notices as well as input, so counts in the tests include both.
    std::vector<Event> seen;
    // Has an effect only for an active tap that answers in time.
    bool swallow = false;
    double takes = 0;              // virtual seconds the callback spends
    // Zero leaves the field as it came.
    std::int64_t stampUserData = 0; // written into the events it passes on
};

// The event is stored before the delay and the swallowing, so seen also holds events that were
// answered too late or went no further.
std::optional<Event> record(cg::EventTapProxy, EventType type, const Event& event, void* userInfo) {
    auto* r = static_cast<Recorder*>(userInfo);
    r->seen.push_back(event);
    if (r->log) r->log->push_back(r->name + " " + cg::eventTypeName(type));
    // Moves the desktop's virtual clock, so a slow callback can be tested without real waiting.
    if (r->takes > 0) sim::Desktop::current().clock().advance(r->takes);
    // An empty result asks for the event to be dropped.
    if (r->swallow) return std::nullopt;
    Event out = event;
    if (r->stampUserData) cg::eventSetIntegerValueField(out, cg::EventField::EventSourceUserData, r->stampUserData);
    return out;
}

class EventTapTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // Keeps notices and blocks left by an earlier test from running in this one.
        ns::RunLoop::main().discardPendingWork();
        addDisplay({0, 0, 1440, 900});
        app = addApp("Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
        other = addApp("Terminal");
        // The other application goes in front last; otherwise the window's application could
        // already be there and a click would prove nothing.
        desk().activate(other);
    }
    void TearDown() override {
        ns::RunLoop::main().discardPendingWork();
        SimDesktopFixture::TearDown();
    }

    // The tap keeps the Recorder's address as user data, so the Recorder must stay alive and in
    // place while the tap can still call back. The result is null when creation is refused.
    MachPortRef tap(Recorder& r, EventTapPlacement placement, EventTapOptions options = EventTapOptions::Default,
                    cg::EventMask mask = kEverything, bool schedule = true) {
        r.log = &log;
        MachPortRef t = cg::eventTapCreate(cg::EventTapLocation::SessionEventTap, placement, options, mask, record, &r);
        // The common modes include the nested menu-tracking loop, so a tap scheduled here answers
        // there as well. With schedule false the tap has no source in any loop until the test adds
        // one.
        if (t && schedule)
            ns::RunLoop::main().addSource(cg::machPortCreateRunLoopSource(t, 0), ns::RunLoopMode::Common);
        return t;
    }

    // A click in the window's content area: the window's application comes
    // to the front exactly when the click reaches it.
    void clickContent() {
        // The window covers x 100 to 700 and y 100 to 500, so the point lies inside it. The move
        // is an event too, and a tap with the full mask sees three events per call.
        desk().moveMouse({300, 300});
        desk().mouseDown();
        desk().mouseUp();
    }
    // Once true it stays true, as nothing here brings the other application back. A test that
    // expects a swallowed click has to check that before it lets one through.
    bool clickReachedTheApplication() const { return desk().frontmostPid() == app; }
    sim::Desktop& desk() const { return sim::Desktop::current(); }

    std::vector<std::string> log;
    sim::Pid app = 0, other = 0;
    sim::WindowNumber win = 0;
};

TEST_F(EventTapTest, CreationIsRefusedWhileNotTrustedForAccessibility) {
    Recorder r;
    desk().setAccessibilityTrusted(false);
    // Trust is looked at when the tap is created: the same call succeeds once it is granted.
    EXPECT_EQ(tap(r, EventTapPlacement::TailAppendEventTap), nullptr);
    desk().setAccessibilityTrusted(true);
    const MachPortRef t = tap(r, EventTapPlacement::TailAppendEventTap);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(cg::eventTapIsEnabled(t)) << "a tap starts enabled";
    // Trust is granted by now, so it is the null callback that gets this one refused.
    EXPECT_EQ(cg::eventTapCreate(cg::EventTapLocation::SessionEventTap, EventTapPlacement::TailAppendEventTap,
                                 EventTapOptions::Default, kEverything, nullptr, nullptr),
              nullptr);
}

TEST_F(EventTapTest, HeadInsertedTapsGoFirstLatestFirstAndTailAppendedOnesInOrder) {
    Recorder tail1{"tail1"}, tail2{"tail2"}, head1{"head1"}, head2{"head2"};
    // Head and tail taps are created in turn, so creation order alone cannot explain the result.
    // The list grows as tail1; head1, tail1; head1, tail1, tail2; head2, head1, tail1, tail2.
    const auto a = tap(tail1, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    const auto b = tap(head1, EventTapPlacement::HeadInsertEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    const auto c = tap(tail2, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    const auto d = tap(head2, EventTapPlacement::HeadInsertEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    // The button mask keeps this move out of the log.
    desk().moveMouse({300, 300});
    desk().mouseDown();
    EXPECT_EQ(log, (std::vector<std::string>{"head2 leftMouseDown", "head1 leftMouseDown", "tail1 leftMouseDown",
                                             "tail2 leftMouseDown"}));
}

TEST_F(EventTapTest, AHotKeyIsTakenBeforeEveryTap) {
    carbon::EventHotKeyRef ref = nullptr;
    ASSERT_EQ(carbon::registerEventHotKey(*sim::keyCodeForName("left"), carbon::controlKey, {1, 1},
                                          carbon::getEventDispatcherTarget(), 0, &ref),
              carbon::noErr);
    Recorder head{"head"};
    // The head is the earliest place a tap can have, and even there the hot key's press is
    // missing.
    const auto t = tap(head, EventTapPlacement::HeadInsertEventTap, EventTapOptions::ListenOnly,
                       cg::eventMaskBit(EventType::KeyDown));
    desk().holdModifiers(sim::kFlagControl);
    desk().keyDown(*sim::keyCodeForName("left"));
    // Control is still held, but no hot key is registered for this key, so the tap sees it.
    desk().keyDown(*sim::keyCodeForName("a"));
    ASSERT_EQ(head.seen.size(), 1u);
    EXPECT_EQ(head.seen[0].keyCode, *sim::keyCodeForName("a"));
}

TEST_F(EventTapTest, ATapSeesOnlyTheTypesOfItsMask) {
    Recorder r;
    const auto t = tap(r, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly,
                       cg::eventMaskBit(EventType::LeftMouseUp));
    clickContent();
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].type, EventType::LeftMouseUp);
}

TEST_F(EventTapTest, AListenOnlyTapCannotSwallowAnEvent) {
    Recorder listener{"listener"}, later{"later"};
    // The callback will return an empty result, which a listen-only tap has no power to enforce.
    listener.swallow = true;
    const auto t1 = tap(listener, EventTapPlacement::HeadInsertEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    const auto t2 = tap(later, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    clickContent();
    EXPECT_EQ(later.seen.size(), 2u);
    EXPECT_TRUE(clickReachedTheApplication());
}

TEST_F(EventTapTest, AnActiveTapSwallowsAnEventOrChangesWhatLaterTapsSee) {
    Recorder active{"active"}, later{"later"};
    active.swallow = true;
    const auto t1 = tap(active, EventTapPlacement::HeadInsertEventTap, EventTapOptions::Default, kMouseButtons);
    const auto t2 = tap(later, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    clickContent();
    // The swallowing tap gets both the down and the up, while the tap behind it and the
    // application get neither.
    EXPECT_EQ(active.seen.size(), 2u);
    EXPECT_TRUE(later.seen.empty());
    EXPECT_FALSE(clickReachedTheApplication());

    active.swallow = false;
    // The stamped copy replaces the event for those further on: the later tap reads 77 where it
    // would have read 0.
    active.stampUserData = 77;
    clickContent();
    ASSERT_EQ(later.seen.size(), 2u);
    EXPECT_EQ(cg::eventGetIntegerValueField(later.seen[0], cg::EventField::EventSourceUserData), 77);
    EXPECT_TRUE(clickReachedTheApplication());
}

TEST_F(EventTapTest, ADisabledOrInvalidatedTapSeesNothing) {
    Recorder r;
    r.swallow = true;
    const auto t = tap(r, EventTapPlacement::HeadInsertEventTap);
    cg::eventTapEnable(t, false);
    EXPECT_FALSE(cg::eventTapIsEnabled(t));
    clickContent();
    EXPECT_TRUE(r.seen.empty());
    EXPECT_TRUE(clickReachedTheApplication());

    cg::eventTapEnable(t, true);
    EXPECT_TRUE(cg::eventTapIsEnabled(t));
    // A single move gives exactly one event, so the count shows the tap is served again.
    desk().moveMouse({310, 310});
    EXPECT_EQ(r.seen.size(), 1u);

    cg::machPortInvalidate(t);
    EXPECT_FALSE(cg::machPortIsValid(t));
    EXPECT_FALSE(cg::eventTapIsEnabled(t));
    // Invalidation is final: enabling the tap afterwards does nothing, and the next move goes
    // unseen.
    cg::eventTapEnable(t, true);
    desk().moveMouse({320, 320});
    EXPECT_EQ(r.seen.size(), 1u);
}

TEST_F(EventTapTest, OnlyASourceInTheRunningModeServesTheTap) {
    Recorder common{"common"}, defaultOnly{"default"};
    const auto c = tap(common, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    const auto d = tap(defaultOnly, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons,
                       /*schedule=*/false);
    // This tap is left out of the common modes on purpose, so a nested loop of another mode cannot
    // serve it.
    ns::RunLoop::main().addSource(cg::machPortCreateRunLoopSource(d, 0), ns::RunLoopMode::Default);
    // Asking again yields the same source, so a later call can still schedule what already waits
    // in it.
    EXPECT_EQ(cg::machPortCreateRunLoopSource(d, 0), cg::machPortCreateRunLoopSource(d, 0));

    // A menu tracks the mouse in a nested loop of its own mode.
    ns::RunLoop::main().performInModes([this] { clickContent(); }, {ns::RunLoopMode::EventTracking});
    // The click is sent from inside the tracking loop. The first tap answers there; the second
    // cannot, and is off from the button-down on.
    ns::RunLoop::main().runMode(ns::RunLoopMode::EventTracking, {}, 0);
    EXPECT_EQ(common.seen.size(), 2u);
    EXPECT_TRUE(defaultOnly.seen.empty());
    EXPECT_FALSE(cg::eventTapIsEnabled(d)) << "an event the tap could not answer times it out";
    EXPECT_TRUE(cg::eventTapIsEnabled(c));

    ns::RunLoop::main().runFor(0);
    // Only the notice comes once the default mode runs; the missed button events are not delivered
    // late.
    ASSERT_EQ(defaultOnly.seen.size(), 1u);
    EXPECT_EQ(defaultOnly.seen[0].type, EventType::TapDisabledByTimeout);
}

TEST_F(EventTapTest, ATapNeverAddedToARunLoopTimesOutAtItsFirstEvent) {
    Recorder r;
    const auto t = tap(r, EventTapPlacement::HeadInsertEventTap, EventTapOptions::Default, kMouseButtons,
                       /*schedule=*/false);
    r.swallow = true;
    clickContent();
    // The callback was not called, so its wish to swallow counted for nothing and the click went
    // through.
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(cg::eventTapIsEnabled(t));
    EXPECT_TRUE(clickReachedTheApplication());
    // The notice waits in the source until a loop serves it.
    ns::RunLoop::main().addSource(cg::machPortCreateRunLoopSource(t, 0), ns::RunLoopMode::Common);
    ns::RunLoop::main().runFor(0);
    // One notice for a click of two events: the button-down disabled the tap, and the button-up
    // found it already off.
    ASSERT_EQ(r.seen.size(), 1u);
    EXPECT_EQ(r.seen[0].type, EventType::TapDisabledByTimeout);
}

TEST_F(EventTapTest, ACallbackSlowerThanTheTimeOutDisablesItsTapAndTheEventGoesOn) {
    Recorder slow{"slow"}, later{"later"};
    slow.swallow = true;
    // Nine tenths of the limit is still in time, so the swallowing holds and the later tap sees
    // nothing.
    slow.takes = cg::kEventTapTimeout * 0.9;
    const auto t = tap(slow, EventTapPlacement::HeadInsertEventTap, EventTapOptions::Default, kMouseButtons);
    const auto l = tap(later, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    desk().moveMouse({300, 300});
    desk().mouseDown();
    EXPECT_TRUE(cg::eventTapIsEnabled(t)) << "within the time-out";
    EXPECT_TRUE(later.seen.empty());

    // Past the limit by a tenth of a virtual second: the callback still runs and asks to swallow,
    // but its answer comes too late to count.
    slow.takes = cg::kEventTapTimeout + 0.1;
    desk().mouseUp();
    EXPECT_FALSE(cg::eventTapIsEnabled(t));
    ASSERT_EQ(later.seen.size(), 1u) << "the system stopped waiting and passed the event on";
    EXPECT_EQ(later.seen[0].type, EventType::LeftMouseUp);

    // The notice runs through the same callback, so the delay is cleared before the loop delivers
    // it.
    slow.takes = 0;
    ns::RunLoop::main().runFor(0);
    // The down, the late up and the notice.
    ASSERT_EQ(slow.seen.size(), 3u);
    EXPECT_EQ(slow.seen[2].type, EventType::TapDisabledByTimeout);

    // The tap does not come back by itself; its owner has to enable it after the notice.
    cg::eventTapEnable(t, true);
    desk().mouseDown();
    EXPECT_EQ(slow.seen.size(), 4u);
    EXPECT_EQ(later.seen.size(), 1u) << "enabled again, it swallows again";
}

TEST_F(EventTapTest, SecureInputDisablesEveryEnabledTapWithItsOwnNotice) {
    Recorder on{"on"}, off{"off"};
    const auto a = tap(on, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    const auto b = tap(off, EventTapPlacement::HeadInsertEventTap, EventTapOptions::Default, kMouseButtons);
    // Switched off before the system steps in, to show that only taps that were on are notified.
    cg::eventTapEnable(b, false);
    std::vector<EventType> application;
    // Shows that the notice is meant for the tap alone and does not pass through the application's
    // input.
    desk().addInputListener([&](const sim::InputEvent& e) { application.push_back(e.type); });
    desk().disableEventTapsByUserInput();
    EXPECT_FALSE(cg::eventTapIsEnabled(a));
    EXPECT_TRUE(application.empty());
    ns::RunLoop::main().runFor(0);
    ASSERT_EQ(on.seen.size(), 1u);
    EXPECT_EQ(on.seen[0].type, EventType::TapDisabledByUserInput);
    EXPECT_TRUE(off.seen.empty()) << "a tap that was off is told nothing";
}

TEST_F(EventTapTest, EventsCarryClickStateFlagsAndTheSourceUserData) {
    Recorder r;
    const auto t = tap(r, EventTapPlacement::TailAppendEventTap, EventTapOptions::ListenOnly, kMouseButtons);
    desk().holdModifiers(sim::kFlagOption);
    clickContent();
    // A second click at the same spot with no virtual time in between, so it counts as a double
    // click. The four events are down and up with state 1, then down and up with state 2.
    desk().mouseDown();
    desk().mouseUp();
    ASSERT_EQ(r.seen.size(), 4u);
    EXPECT_EQ(cg::eventGetIntegerValueField(r.seen[0], cg::EventField::MouseEventClickState), 1);
    EXPECT_EQ(cg::eventGetIntegerValueField(r.seen[3], cg::EventField::MouseEventClickState), 2);
    // Masked first, so other flag bits in the event cannot upset the comparison.
    EXPECT_EQ(cg::eventGetFlags(r.seen[3]) & cg::kEventFlagMaskAlternate, cg::kEventFlagMaskAlternate);
    EXPECT_EQ(cg::eventGetLocation(r.seen[3]), (Point{300, 300}));
    EXPECT_EQ(cg::eventGetIntegerValueField(r.seen[3], cg::EventField::EventSourceUserData), 0);

    // A program's own event: the taps see it with its marker, and the
    // pointer goes with it.
    Event posted = cg::eventCreateMouseEvent(EventType::LeftMouseDown, {500, 450}, cg::MouseButton::Left);
    cg::eventSetIntegerValueField(posted, cg::EventField::EventSourceUserData, 1234569);
    // Posted at the HID location, ahead of the session tap, which therefore sees it. Its place is
    // away from the earlier clicks, and its click state is 1 again.
    cg::eventPost(cg::EventTapLocation::HIDEventTap, posted);
    ASSERT_EQ(r.seen.size(), 5u);
    EXPECT_TRUE(r.seen[4].postedByProgram);
    EXPECT_EQ(cg::eventGetIntegerValueField(r.seen[4], cg::EventField::EventSourceUserData), 1234569);
    EXPECT_EQ(cg::eventGetIntegerValueField(r.seen[4], cg::EventField::MouseEventClickState), 1);
    EXPECT_EQ(cg::eventLocation(), (Point{500, 450}));

    // A warp moves the pointer without an event.
    EXPECT_EQ(cg::warpMouseCursorPosition({700, 200}), cg::Error::success);
    EXPECT_EQ(cg::eventLocation(), (Point{700, 200}));
    EXPECT_EQ(r.seen.size(), 5u);
}

} // namespace
