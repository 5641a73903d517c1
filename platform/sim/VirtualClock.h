#pragma once
#include "SimulatorOnly.h"
// The desktop's time. It moves only when the run loop waits for a due time
// or a blocking request (a slow application) spends time, so a run gives
// the same result however fast the machine is.

#include "platform/foundation/EventDispatcher.h"

#include <atomic>

namespace sim {

// 18 December 2026, 09:00 UTC: far from zero, so code that compares stamps
// at single precision meets the same rounding it meets on a real system.
inline constexpr ns::AbsoluteTime kDefaultClockStart = 819277200.0;

class VirtualClock final : public ns::EventDispatcher {
public:
    explicit VirtualClock(ns::AbsoluteTime start = kDefaultClockStart) : t_(start) {}

    ns::AbsoluteTime now() const override { return t_.load(); }
    void waitUntil(ns::AbsoluteTime deadline) override;

    void set(ns::AbsoluteTime t) { t_.store(t); }
    // Moves time forward without running anything; negative spans are ignored.
    void advance(ns::TimeInterval seconds);
    void reset(ns::AbsoluteTime start = kDefaultClockStart) { t_.store(start); }

private:
    std::atomic<double> t_;
};

} // namespace sim
