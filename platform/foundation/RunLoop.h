#pragma once
// The main run loop, on the time of the system's event dispatcher
// (EventDispatcher.h).
//
// Queued blocks, timers and signalled sources are items with a due time and
// a set of modes. Running takes the earliest due item that may run in the
// current mode (FIFO among equal due times), waits on the dispatcher until
// its due time (never backwards: a late item runs at the current time) and
// runs it. Items may queue more items or nest a loop in another mode: a
// modal session runs ModalPanel, menu tracking EventTracking, and either
// serves only items whose modes include its own. Common stands for all three modes.
//
// Work on the global and serial queues runs on real threads but takes no
// virtual time: before the loop moves the clock on, or when nothing else is
// due now, it waits for that work to finish and then queues what it handed
// back, in the order the work was dispatched. Workers must therefore never
// wait for the main thread.

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoopSource.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/foundation/Timer.h"

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace ns {

enum class RunLoopMode { Default, EventTracking, ModalPanel, Common };

using RunLoopModeMask = unsigned;
inline constexpr RunLoopModeMask modeMask(RunLoopMode mode) {
    switch (mode) {
    case RunLoopMode::Default: return 1u;
    case RunLoopMode::EventTracking: return 2u;
    case RunLoopMode::ModalPanel: return 4u;
    case RunLoopMode::Common: return 7u;
    }
    return 0u;
}
RunLoopModeMask modeMask(std::initializer_list<RunLoopMode> modes);

class RunLoop {
public:
    static RunLoop& main();

    // Runs until `seconds` of virtual time have passed; the clock then stands
    // at the limit. Runs in the mode of the innermost loop running now (the
    // default mode when none runs), so that time passing inside a menu's
    // tracking or a modal session serves only what that mode serves.
    void runFor(TimeInterval seconds);
    // Runs, in the mode runFor uses, until the predicate holds (checked
    // before the first item and after each) or `limit` has passed. The clock
    // stands where the predicate became true, or at the limit. Answers the
    // predicate.
    bool runUntil(std::function<bool()> predicate, TimeInterval limit);
    // A nested (or outermost) loop in `mode`, ended by `until` (may be empty)
    // or the limit. A limit of 0 serves what is due now and leaves the clock.
    // An infinite limit runs until nothing is left and leaves the clock at the
    // last item. Running "Common" runs the default mode.
    void runMode(RunLoopMode mode, std::function<bool()> until, TimeInterval limit);

    // The mode of the innermost running loop; Default when none runs.
    RunLoopMode currentMode() const;
    int nestingDepth() const;

    // Queues a block at the current time in the given modes. Thread-safe.
    void performInModes(std::function<void()> block, std::initializer_list<RunLoopMode> modes);
    void performInModes(std::function<void()> block, RunLoopModeMask modes);
    // Queues a block on the main queue (all common modes) after a delay.
    // Thread-safe; dispatchMain and dispatchAfter come here.
    void performAfter(TimeInterval delay, RunLoopModeMask modes, std::function<void()> block);

    // The loop retains the timer until it is invalidated. Adding it in a
    // further mode widens the modes it fires in.
    void addTimer(std::shared_ptr<Timer> timer, RunLoopMode mode);
    void addSource(std::shared_ptr<RunLoopSource> source, RunLoopMode mode);
    // Without any mode left the loop lets go of the source.
    void removeSource(const std::shared_ptr<RunLoopSource>& source, RunLoopMode mode);
    // Whether the loop would serve the source now: it is added in the mode of
    // the innermost running loop (Default when none runs). Main thread.
    bool servesSourceNow(const std::shared_ptr<RunLoopSource>& source) const;

    // Items queued (blocks, timers, signalled sources), for tests and tools.
    std::size_t pendingCount() const;
    // Due time of the earliest item that may run in the mode.
    std::optional<AbsoluteTime> nextDueDate(RunLoopMode mode) const;

    // Waits for work in flight on other threads, then drops every queued
    // block, timer (invalidated) and source: what a program that ends
    // leaves undone. The clock is left alone.
    void discardPendingWork();

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

private:
    friend class Timer;
    friend class RunLoopSource;

    friend class ProcessState;
    RunLoop() = default;
    ~RunLoop() = default;
    bool run(RunLoopMode mode, const std::function<bool()>& until, TimeInterval limit);
    void fireTimer(const std::shared_ptr<Timer>& timer);
    void removeTimer(Timer& timer);
    void setTimerFireDate(Timer& timer, AbsoluteTime date);
    void signalSource(std::shared_ptr<RunLoopSource> source);
    void invalidateSource(RunLoopSource& source);
};

// The main queue, served in the common modes as on the platform, so blocks
// also run inside modal sessions and menu tracking. Thread-safe.
void dispatchMain(std::function<void()> block);
void dispatchAfter(TimeInterval delay, std::function<void()> block);

bool isMainThread();

} // namespace ns
