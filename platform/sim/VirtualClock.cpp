#include "platform/sim/VirtualClock.h"

namespace sim {

void VirtualClock::waitUntil(ns::AbsoluteTime deadline) {
    // Waiting never turns time back: a deadline already passed returns at once.
    double cur = t_.load();
    while (cur < deadline && !t_.compare_exchange_weak(cur, deadline)) {
    }
}

void VirtualClock::advance(ns::TimeInterval seconds) {
    if (seconds <= 0) return;
    double cur = t_.load();
    while (!t_.compare_exchange_weak(cur, cur + seconds)) {
    }
}

} // namespace sim
