#pragma once
// A timer on the main run loop. Scheduling hands it to the loop, which keeps
// it alive until it is invalidated; a caller that keeps no reference of its
// own can still invalidate it from inside its block.

#include "platform/foundation/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ns {

class RunLoop;
namespace detail {
struct RunLoopAccess;
}

class Timer : public std::enable_shared_from_this<Timer> {
    struct Token {};

public:
    using Block = std::function<void(Timer&)>;

    // Created and added to the main loop in the default mode.
    static std::shared_ptr<Timer> scheduledTimer(TimeInterval interval, bool repeats, Block block);
    // Created only; first due `interval` from now. Add it with RunLoop::addTimer.
    static std::shared_ptr<Timer> timer(TimeInterval interval, bool repeats, Block block);
    static std::shared_ptr<Timer> timerWithFireDate(AbsoluteTime fireDate, TimeInterval interval,
                                                    bool repeats, Block block);

    Timer(Token, AbsoluteTime fireDate, TimeInterval interval, bool repeats, Block block);

    // Takes the timer off the loop for good. Safe from inside its own block.
    void invalidate();
    bool isValid() const;
    // Runs the block now without disturbing a repeating schedule; a one-shot
    // timer is invalidated afterwards, as if it had fired on its own.
    void fire();

    AbsoluteTime fireDate() const;
    // Moves the next firing; the loop re-queues it.
    void setFireDate(AbsoluteTime date);
    TimeInterval timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }

    // Accepted and kept, never applied: the virtual clock has no power to save.
    void setTolerance(double tolerance) { tolerance_ = tolerance; }
    double tolerance() const { return tolerance_; }

private:
    friend class RunLoop;
    friend struct detail::RunLoopAccess;

    AbsoluteTime fireDate_;
    TimeInterval interval_;
    bool repeats_;
    Block block_;
    double tolerance_ = 0;
    std::atomic<bool> valid_{true};
    // Loop bookkeeping, guarded by the loop's lock. The fire date belongs to
    // the main thread, like the timer itself.
    unsigned modes_ = 0;
    bool queued_ = false;
    std::uint64_t queuedSeq_ = 0;
};

} // namespace ns
