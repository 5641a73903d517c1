#include "platform/appkit/Beep.h"

#include "platform/foundation/ProcessState.h"

#include "platform/foundation/Log.h"

#include <atomic>

namespace ns {

namespace {

struct Beeps {
    std::atomic<std::size_t> count{0};
};

std::atomic<std::size_t>& beeps() { return processState("AppKit").piece<Beeps>().count; }

} // namespace

void beep() {
    ++beeps();
    log("beep");
}

std::size_t beepCount() { return beeps(); }

void resetBeepsForTesting() { beeps() = 0; }

} // namespace ns
