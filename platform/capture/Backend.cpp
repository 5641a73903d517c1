/*
 * Holds the capture backend in an atomic pointer it does not own; after installing null, backend()
 * throws and hasBackend() is false.
 */
#include "platform/capture/Backend.h"

#include <atomic>
#include <stdexcept>

namespace sc {

namespace {
std::atomic<Backend*> installed{nullptr};
} // namespace

Backend& backend() {
    Backend* b = installed.load();
    if (!b) throw std::logic_error("no capture backend installed");
    return *b;
}

void installBackend(Backend* b) { installed.store(b); }

bool hasBackend() { return installed.load() != nullptr; }

} // namespace sc
