/*
 * Each beep raises a process-wide atomic counter, then writes a log line; resetting zeroes it.
 */
#include "platform/appkit/Beep.h"

#include "platform/foundation/Log.h"

#include <atomic>

namespace ns {

namespace {
std::atomic<std::size_t> beeps{0};
}

void beep() {
    ++beeps;
    log("beep");
}

std::size_t beepCount() { return beeps; }

void resetBeepsForTesting() { beeps = 0; }

} // namespace ns
