#include "platform/capture/Backend.h"

#include "platform/foundation/MissingBackend.h"

#include <atomic>

namespace sc {

namespace {
std::atomic<Backend*> installed{nullptr};
} // namespace

Backend& backend() {
    Backend* b = installed.load();
    if (!b) ns::missingBackend("ScreenCaptureKit");
    return *b;
}

void installBackend(Backend* b) { installed.store(b); }

} // namespace sc
