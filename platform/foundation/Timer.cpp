/*
 * Builds timers and fires them, leaving the schedule to the main run loop: adding, removing and
 * re-dating a timer all go through RunLoop::main(). The valid_ flag goes from true to false and
 * never back, after which fire() and setFireDate() do nothing.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/RunLoop.h"

#include <utility>

namespace ns {

namespace {
// As on the platform: a non-positive interval means a tenth of a millisecond,
// so a repeating timer can never pin the loop at one instant.
constexpr TimeInterval kShortestInterval = 0.0001;

TimeInterval sanitizedInterval(TimeInterval interval) {
    return interval > 0 ? interval : kShortestInterval;
}
} // namespace

Timer::Timer(Token, AbsoluteTime fireDate, TimeInterval interval, bool repeats, Block block)
    : fireDate_(fireDate), interval_(sanitizedInterval(interval)), repeats_(repeats),
      block_(std::move(block)) {
    // An empty std::function would throw when called, so fire() is given a block that does
    // nothing.
    if (!block_) block_ = [](Timer&) {};
}

std::shared_ptr<Timer> Timer::timer(TimeInterval interval, bool repeats, Block block) {
    // An interval of 0 becomes 0.0001 before it is added, so the first firing still lies after
    // now().
    const TimeInterval i = sanitizedInterval(interval);
    return std::make_shared<Timer>(Token{}, now() + i, i, repeats, std::move(block));
}

std::shared_ptr<Timer> Timer::timerWithFireDate(AbsoluteTime fireDate, TimeInterval interval,
                                                bool repeats, Block block) {
    return std::make_shared<Timer>(Token{}, fireDate, interval, repeats, std::move(block));
}

std::shared_ptr<Timer> Timer::scheduledTimer(TimeInterval interval, bool repeats, Block block) {
    auto t = timer(interval, repeats, std::move(block));
    RunLoop::main().addTimer(t, RunLoopMode::Default);
    return t;
}

void Timer::invalidate() {
    valid_ = false;
    RunLoop::main().removeTimer(*this);
}

bool Timer::isValid() const { return valid_; }

void Timer::fire() {
    if (!valid_) return;
    // The block may invalidate the timer and drop the last other reference; this one keeps the
    // object alive until fire() returns.
    auto keep = shared_from_this();
    block_(*this);
    if (!repeats_) invalidate();
}

AbsoluteTime Timer::fireDate() const { return fireDate_; }

void Timer::setFireDate(AbsoluteTime date) {
    if (!valid_) return;
    RunLoop::main().setTimerFireDate(*this, date);
}

} // namespace ns
