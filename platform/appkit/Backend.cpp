/*
 * Keeps one process-wide backend pointer, which installBackend() replaces and backend()
 * dereferences after checking it for null.
 */
#include "platform/appkit/Backend.h"

#include "platform/foundation/MissingBackend.h"

namespace ns {

namespace {
Backend* installed = nullptr;
} // namespace

Backend& backend() {
    if (!installed) ns::missingBackend("application framework");
    return *installed;
}

void installBackend(Backend* b) { installed = b; }

} // namespace ns
