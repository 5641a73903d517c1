/*
 * Drives the main run loop on the simulated desktop's virtual clock and checks what runs, in which
 * order and at which virtual time. The tests queue blocks, timers, sources and worker jobs, then
 * call runFor, runMode or runUntil, and nothing queued runs before such a call. Blocks made by
 * mark append a name and time to a shared trace, which is compared as strings with entries built
 * by at. Times count from t0, so a test that resets the clock has to read t0 again.
 */
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace ns;

namespace {

class RunLoopTest : public test::SimDesktopFixture {
protected:
    // The base set-up comes first, so that t0 is read from the clock the test will really run on.
    void SetUp() override {
        SimDesktopFixture::SetUp();
        t0 = now();
    }

    // Seconds since the test began; the values used are exact in binary.
    double elapsed() const { return now() - t0; }
    // Records a name with the time it ran at.
    std::function<void()> mark(std::string name) {
        // The time is read when the block runs, not when mark is called. The name is captured by
        // value because the argument is gone by then.
        return [this, name] { trace.push_back(name + "@" + std::to_string(elapsed())); };
    }

    // Start of the test on the virtual clock. Tests that reset the clock assign it again, or
    // elapsed() would count from the old start.
    AbsoluteTime t0 = 0;
    std::vector<std::string> trace;
};

std::string at(const std::string& name, double t) { return name + "@" + std::to_string(t); }

TEST_F(RunLoopTest, RunsEarliestFirstAndFifoAmongEqualDueTimes) {
    // Queued in the order c, a, b with due times 2, 1, 1, so only sorting by due time and then by
    // queueing order gives a, b, c.
    dispatchAfter(2, mark("c"));
    dispatchAfter(1, mark("a"));
    dispatchAfter(1, mark("b"));
    dispatchMain(mark("now1"));
    dispatchAfter(-5, mark("now2")); // a negative delay is no delay
    dispatchMain(mark("now3"));

    RunLoop::main().runFor(3);

    EXPECT_EQ(trace, (std::vector<std::string>{at("now1", 0), at("now2", 0), at("now3", 0),
                                               at("a", 1), at("b", 1), at("c", 2)}));
    // The last item ran at 2, yet the clock goes on to the limit of the run.
    EXPECT_DOUBLE_EQ(elapsed(), 3);
}

TEST_F(RunLoopTest, ItemsQueuedFromInsideItemsTakeTheirPlaceInOrder) {
    dispatchAfter(1, [this] {
        // This block runs at 1, so its followers are due at 1, 1 + 0.5 = 1.5 and 1 + 1 = 2.
        // Sibling and b were queued before the run started and win the ties at 1 and 2.
        trace.push_back(at("outer", elapsed()));
        dispatchMain(mark("inner-now"));          // after what is already due at 1
        dispatchAfter(0.5, mark("inner-later"));  // from 1, not from the start
        dispatchAfter(1, mark("inner-at-2"));     // after "b", queued earlier for 2
    });
    dispatchAfter(1, mark("sibling"));
    dispatchAfter(2, mark("b"));

    RunLoop::main().runFor(5);

    EXPECT_EQ(trace, (std::vector<std::string>{at("outer", 1), at("sibling", 1), at("inner-now", 1),
                                               at("inner-later", 1.5), at("b", 2),
                                               at("inner-at-2", 2)}));
}

TEST_F(RunLoopTest, ClockStandsAtTheLimitAndNeverRunsBackwards) {
    RunLoop::main().runFor(0.25);
    EXPECT_DOUBLE_EQ(elapsed(), 0.25);

    // Something due later than the limit waits for the next run.
    dispatchAfter(2, mark("late"));
    // The item was queued at 0.25 and is due at 2.25, while this run ends at 0.25 + 1 = 1.25.
    RunLoop::main().runFor(1);
    EXPECT_TRUE(trace.empty());
    EXPECT_DOUBLE_EQ(elapsed(), 1.25);

    // A blocking call inside an item spends time; what fell due meanwhile
    // runs at the time reached, not at its due time.
    dispatchMain([] { sim::Desktop::current().clock().advance(3); });
    // This run would end at 1.25 + 0.5 = 1.75, but the block moves the clock to 4.25. The late
    // item, due at 2.25, still runs in the same run, and the clock is not set back to 1.75.
    RunLoop::main().runFor(0.5);
    EXPECT_EQ(trace, (std::vector<std::string>{at("late", 4.25)}));
    EXPECT_DOUBLE_EQ(elapsed(), 4.25);

    // A limit of zero serves what is due now and leaves the clock.
    dispatchMain(mark("zero"));
    RunLoop::main().runFor(0);
    EXPECT_EQ(trace.back(), at("zero", 4.25));
    EXPECT_DOUBLE_EQ(elapsed(), 4.25);
}

TEST_F(RunLoopTest, RunUntilStopsWhereThePredicateBecomesTrue) {
    // One row per way for runUntil to end. On success the clock stays at the item that made the
    // predicate true, and on failure it stands at the limit.
    struct Case {
        const char* name;
        double trueAfter; // the predicate holds once an item at this time ran; <0 never
        double limit;
        bool expected;
        // Seconds since the case began. With trueAfter 2 and limit 10 it is 2, with trueAfter -1
        // it is 10.
        double clockAfter;
        std::size_t itemsRun;
    };
    const Case cases[] = {
        {"true before anything runs", 0, 10, true, 0, 0},
        {"true after the item at 2", 2, 10, true, 2, 2},
        {"never true", -1, 10, false, 10, 3},
        {"true too late for the limit", 3, 2.5, false, 2.5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case can end with items still queued, and their blocks refer to locals of that round.
        // They have to go before the loop runs again, or they would also spoil the count of the
        // next case.
        RunLoop::main().discardPendingWork();
        sim::Desktop::current().clock().reset();
        // Read after the reset, otherwise elapsed() would be measured against the time before it.
        t0 = now();
        // Zero stands for a predicate that holds from the start. runUntil then returns true with
        // no item run, though three are queued.
        bool done = c.trueAfter == 0;
        std::size_t ran = 0;
        for (double t : {1.0, 2.0, 3.0}) {
            // t is captured by value because the loop variable is gone when the block runs, while
            // ran and done have to be shared with the checks below.
            dispatchAfter(t, [&, t] {
                ++ran;
                // Exact comparison works here because both sides come from the same literals, with
                // no arithmetic between.
                if (t == c.trueAfter) done = true;
            });
        }
        EXPECT_EQ(RunLoop::main().runUntil([&] { return done; }, c.limit), c.expected);
        EXPECT_DOUBLE_EQ(elapsed(), c.clockAfter);
        EXPECT_EQ(ran, c.itemsRun);
    }
}

TEST_F(RunLoopTest, ModalSessionServesCommonModesOnlyAndDefaultWorkWaitsForIt) {
    auto& loop = RunLoop::main();
    // A scheduled timer is on the loop at once, in the default mode, so it has to sit out the
    // modal session although it is due at 1.
    auto defaultTimer = Timer::scheduledTimer(1, false, [this](Timer&) {
        trace.push_back(at("default-timer", elapsed()));
    });
    // This factory does not put the timer on the loop. Without the addTimer call below it would
    // not fire.
    auto commonTimer = Timer::timer(1, false, [this](Timer&) {
        trace.push_back(at("common-timer", elapsed()));
    });
    loop.addTimer(commonTimer, RunLoopMode::Common);

    std::vector<RunLoopMode> modesSeen;
    std::vector<int> depthsSeen;
    dispatchMain([&] {
        // The session opens before anything else can run and lasts 3 s.
        trace.push_back(at("session-begins", elapsed()));
        // Delayed main-queue work is served in the modal session too. It records the mode and
        // depth from inside, because both are back to their resting values once the runs have
        // returned.
        dispatchAfter(2, [&] {
            modesSeen.push_back(loop.currentMode());
            depthsSeen.push_back(loop.nestingDepth());
            trace.push_back(at("main-queue", elapsed()));
        });
        // A nested run inside an item of the outer run. It returns at 3, and until then the rest
        // of this block and the default-mode work wait.
        loop.runMode(RunLoopMode::ModalPanel, {}, 3);
        trace.push_back(at("session-ends", elapsed()));
    });
    // Ready at 0 but bound to the default mode, so it runs only after the session, at 3. It comes
    // before the default timer, which fell due at 1.
    loop.performInModes(mark("default-block"), {RunLoopMode::Default});

    loop.runFor(5);

    EXPECT_EQ(trace, (std::vector<std::string>{
                         at("session-begins", 0), at("common-timer", 1), at("main-queue", 2),
                         at("session-ends", 3), at("default-block", 3), at("default-timer", 3)}));
    EXPECT_EQ(modesSeen, std::vector<RunLoopMode>{RunLoopMode::ModalPanel});
    // The outer runFor counts as one level and the modal run inside it as the second.
    EXPECT_EQ(depthsSeen, std::vector<int>{2});
    EXPECT_EQ(loop.currentMode(), RunLoopMode::Default);
    EXPECT_EQ(loop.nestingDepth(), 0);
    EXPECT_FALSE(defaultTimer->isValid()); // a one-shot timer is done once it fired
}

TEST_F(RunLoopTest, EachModeServesOnlyItemsAddedForIt) {
    auto& loop = RunLoop::main();
    loop.performInModes(mark("tracking-only"), {RunLoopMode::EventTracking});
    loop.performInModes(mark("modal-only"), modeMask(RunLoopMode::ModalPanel));
    // An item added for two modes still runs once, in whichever of them is served first. Here that
    // is event tracking, so the default run below finds nothing to do.
    loop.performInModes(mark("tracking-or-default"), {RunLoopMode::EventTracking, RunLoopMode::Default});

    // A zero limit serves what is ready in this mode at 0. The modal-only item stays queued.
    loop.runMode(RunLoopMode::EventTracking, {}, 0);
    EXPECT_EQ(trace, (std::vector<std::string>{at("tracking-only", 0), at("tracking-or-default", 0)}));
    loop.runFor(1);
    EXPECT_EQ(trace.size(), 2u);
    loop.runMode(RunLoopMode::ModalPanel, {}, 0);
    // The default run in between moved the clock to 1, hence the time in this entry.
    EXPECT_EQ(trace.back(), at("modal-only", 1));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsBeatAndSkipsMissedOnes) {
    std::vector<double> fired;
    auto t = Timer::scheduledTimer(1, true, [&](Timer&) { fired.push_back(elapsed()); });
    t->setTolerance(0.1); // accepted, changes nothing
    RunLoop::main().runFor(3.5);
    EXPECT_EQ(fired, (std::vector<double>{1, 2, 3}));
    // The next beat is already set after the firing at 3, half a second before the clock reaches
    // 3.5.
    EXPECT_DOUBLE_EQ(t->fireDate() - t0, 4);

    // Held up for 2.75 s by a modal session at 3.5: the beats at 4, 5 and 6
    // are missed; it fires once, late, then on its old beat again.
    dispatchMain([] { RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 2.75); });
    // The session lasts from 3.5 to 3.5 + 2.75 = 6.25 and this run ends at 7.5. The timer fires
    // once at 6.25 for the three missed beats and then at 7. Counting a new interval from the late
    // firing would give 7.25 instead.
    RunLoop::main().runFor(4);
    EXPECT_EQ(fired, (std::vector<double>{1, 2, 3, 6.25, 7}));
    EXPECT_TRUE(t->isValid());
}

TEST_F(RunLoopTest, LoopKeepsTimersAliveUntilInvalidated) {
    int ticks = 0;
    // The test keeps just a weak pointer, so the timer lives on through the loop's own reference.
    std::weak_ptr<Timer> weak = Timer::scheduledTimer(0.5, true, [&](Timer& self) {
        // The block reaches the timer through its argument and needs no owning pointer to it,
        // which would keep the timer alive from within its own block. The third tick comes at 1.5.
        if (++ticks == 3) self.invalidate(); // from inside its own block
    });
    RunLoop::main().runFor(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(weak.expired()); // the loop let go once it was invalidated

    int oneShot = 0;
    std::weak_ptr<Timer> weakOneShot = Timer::scheduledTimer(1, false, [&](Timer&) { ++oneShot; });
    EXPECT_FALSE(weakOneShot.expired());
    RunLoop::main().runFor(5);
    EXPECT_EQ(oneShot, 1);
    EXPECT_TRUE(weakOneShot.expired());

    int outside = 0;
    auto held = Timer::scheduledTimer(1, true, [&](Timer&) { ++outside; });
    // Items due exactly at the limit still run, so the beats at 1 and 2 seconds from here both
    // count.
    RunLoop::main().runFor(2);
    held->invalidate();
    RunLoop::main().runFor(5);
    EXPECT_EQ(outside, 2);
    EXPECT_FALSE(held->isValid());
    RunLoop::main().addTimer(held, RunLoopMode::Default); // an invalid timer stays off the loop
    EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
}

TEST_F(RunLoopTest, FireByHandAndMovingTheFireDate) {
    std::vector<double> fired;
    auto repeating = Timer::scheduledTimer(1, true, [&](Timer&) { fired.push_back(elapsed()); });
    RunLoop::main().runFor(0.5);
    // Firing by hand at 0.5 records 0.5 at once and leaves the next beat at 1. The run below ends
    // at 1.5, before the beat at 2.
    repeating->fire(); // out of turn, the beat stays
    RunLoop::main().runFor(1);
    EXPECT_EQ(fired, (std::vector<double>{0.5, 1}));
    // Moving the fire date moves the whole beat: 1.75 first, then 1.75 + 1 = 2.75, both before
    // this run ends at 3.
    repeating->setFireDate(t0 + 1.75);
    RunLoop::main().runFor(1.5);
    EXPECT_EQ(fired, (std::vector<double>{0.5, 1, 1.75, 2.75}));
    repeating->invalidate();

    int once = 0;
    auto oneShot = Timer::scheduledTimer(1, false, [&](Timer&) { ++once; });
    // Firing a one-shot timer by hand uses it up, so the count stays at 1 when its due time
    // passes.
    oneShot->fire();
    EXPECT_FALSE(oneShot->isValid());
    RunLoop::main().runFor(2);
    EXPECT_EQ(once, 1);
}

TEST_F(RunLoopTest, GlobalWorkHandsBackDeterministically) {
    // The first job finishes last in real time; what the jobs hand back still
    // comes in the order they were dispatched, after what was already due, and
    // at the virtual time the loop stood at.
    for (int round = 0; round < 20; ++round) {
        // Repeated because real thread timing differs from round to round, and the trace has to
        // come out the same each time.
        SCOPED_TRACE(round);
        RunLoop::main().discardPendingWork();
        sim::Desktop::current().clock().reset();
        t0 = now();
        trace.clear();
        // Atomic because a worker thread writes it and the main thread reads it.
        std::atomic<bool> offMain{true};
        dispatchGlobal([&] {
            // Real time, not virtual: the sleep lets the second job overtake this one on its own
            // thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            offMain = offMain && !isMainThread();
            dispatchMain(mark("slow-result"));
            dispatchAfter(0.5, mark("slow-followup"));
        });
        // The higher priority does not change the order of the results either: fast-result still
        // follows slow-result.
        dispatchGlobal([&] { dispatchMain(mark("fast-result")); }, QueuePriority::High);
        dispatchMain(mark("main"));
        dispatchAfter(0.25, mark("main-later"));

        // The jobs refer to locals of this round, so both have to be finished before the round
        // ends. The run waits for them, and their results appear in the trace at 0.
        RunLoop::main().runFor(1);

        EXPECT_TRUE(offMain);
        EXPECT_EQ(trace, (std::vector<std::string>{at("main", 0), at("slow-result", 0),
                                                   at("fast-result", 0), at("main-later", 0.25),
                                                   at("slow-followup", 0.5)}));
    }
}

TEST_F(RunLoopTest, RunUntilWaitsForGlobalWorkBeforeMovingTheClock) {
    std::atomic<int> result{0};
    dispatchGlobal([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        int value = 6 * 7; // computed off the main thread, handed over by copy
        dispatchMain([&result, value] { result = value; });
    });
    // At first nothing is due and the predicate is false. If the loop moved on without waiting for
    // the job, the clock would leave 0 and could reach the limit of 30.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return result == 42; }, 30));
    EXPECT_DOUBLE_EQ(elapsed(), 0);
}

TEST_F(RunLoopTest, SerialQueueRunsOneAtATimeInOrderOffTheMainThread) {
    SerialQueue queue("frame-handling");
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> wrongThread{false};
    // Needs no lock as long as blocks do not overlap, and the main thread reads it after the run
    // below has waited for the queue.
    std::vector<int> order; // written by one block at a time only
    for (int i = 0; i < 8; ++i) {
        queue.async([&, i] {
            // The counter is raised on entry and lowered on exit, so a value above 1 means that
            // two blocks were inside at the same time.
            if (++running > 1) overlapped = true;
            if (isMainThread() || SerialQueue::currentLabel() != "frame-handling") wrongThread = true;
            order.push_back(i);
            // Only the last block reports back, which gives a single trace entry after all eight
            // have been added.
            if (i == 7) dispatchMain(mark("done"));
            --running;
        });
    }
    // The limit is zero in virtual time, yet the call waits for the blocks on the queue's thread
    // and then runs what the last one handed back.
    RunLoop::main().runFor(0);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(wrongThread);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(trace, std::vector<std::string>{at("done", 0)});
    EXPECT_TRUE(isMainThread());
    EXPECT_EQ(SerialQueue::currentLabel(), "");
}

TEST_F(RunLoopTest, SourcesPerformOncePerBurstOfSignalsInTheirModes) {
    int performed = 0;
    auto source = RunLoopSource::create([&] { ++performed; });
    source->signal(); // before it is on the loop: remembered
    RunLoop::main().addSource(source, RunLoopMode::Common);
    source->signal();
    // The signals before and after adding the source collapse into one call. Common covers the
    // modal mode, so the source is served here.
    RunLoop::main().runMode(RunLoopMode::ModalPanel, {}, 0);
    EXPECT_EQ(performed, 1);

    // Signalled from a worker thread. The block holds its own shared pointer, and the zero-limit
    // run below waits for the job and then performs the source.
    dispatchGlobal([source] { source->signal(); });
    RunLoop::main().runFor(0);
    EXPECT_EQ(performed, 2);

    RunLoop::main().removeSource(source, RunLoopMode::Common);
    // Off the loop the signal leads to no call, however long the loop runs.
    source->signal();
    RunLoop::main().runFor(1);
    EXPECT_EQ(performed, 2);

    RunLoop::main().addSource(source, RunLoopMode::EventTracking);
    // Invalidating takes effect although the source was signalled while off the loop and has just
    // been added again. Neither that signal nor the next one is performed.
    source->invalidate();
    source->signal();
    RunLoop::main().runMode(RunLoopMode::EventTracking, {}, 0);
    EXPECT_EQ(performed, 2);
    EXPECT_FALSE(source->isValid());
}

TEST_F(RunLoopTest, ResetDropsEverythingQueued) {
    int ran = 0;
    auto timer = Timer::scheduledTimer(1, true, [&](Timer&) { ++ran; });
    // Held by the loop alone, so its expiry after the discard shows that the loop has let go of
    // it.
    std::weak_ptr<Timer> unheld = Timer::scheduledTimer(1, false, [&](Timer&) { ++ran; });
    auto source = RunLoopSource::create([&] { ++ran; });
    RunLoop::main().addSource(source, RunLoopMode::Default);
    source->signal();
    dispatchAfter(1, [&] { ++ran; });
    // When the discard comes, this job may be waiting, running or done. In each case the block it
    // hands back must not run.
    dispatchGlobal([&] { dispatchMain([&] { ++ran; }); });

    RunLoop::main().discardPendingWork();
    EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(unheld.expired());
    // Runs well past the due times at 1, so anything the discard had left behind would show up in
    // ran.
    RunLoop::main().runFor(5);
    // The test still holds the source, but the discard took it off the loop, so signalling it has
    // no effect.
    source->signal();
    RunLoop::main().runFor(1);
    EXPECT_EQ(ran, 0);
}

TEST_F(RunLoopTest, ZeroIntervalRepeatingTimerStillMovesTheClock) {
    int ticks = 0;
    auto t = Timer::scheduledTimer(0, true, [&](Timer& self) {
        // Ends the timer after ten ticks, so that the run can finish even though the interval is
        // zero. The clock then stands at the limit of 1 as usual.
        if (++ticks == 10) self.invalidate();
    });
    RunLoop::main().runFor(1);
    EXPECT_EQ(ticks, 10);
    EXPECT_DOUBLE_EQ(elapsed(), 1);
}

} // namespace
