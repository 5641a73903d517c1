/*
 * Holds the time in one process-wide atomic, which stands still until it is advanced or set.
 */
#include "platform/foundation/Clock.h"

#include <atomic>

namespace ns {

namespace {
std::atomic<double> gClock{kDefaultClockStart};
}

AbsoluteTime now() { return gClock.load(); }

void advanceClock(TimeInterval seconds) {
    if (seconds <= 0) return;
    double cur = gClock.load();
    // A failed exchange reloads cur, so advances made at once by several threads add up.
    while (!gClock.compare_exchange_weak(cur, cur + seconds)) {
    }
}

void setClock(AbsoluteTime t) { gClock.store(t); }

void resetClock(AbsoluteTime start) { gClock.store(start); }

} // namespace ns
