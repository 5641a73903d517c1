/*
 * Holds the network backend that connections load through, as a bare pointer whose installer keeps
 * ownership and keeps it alive.
 */
#include "platform/foundation/URLLoadingBackend.h"

#include "platform/foundation/MissingBackend.h"

namespace ns {

namespace {
URLLoadingBackend* installed = nullptr;
} // namespace

URLLoadingBackend& urlLoadingBackend() {
    if (!installed) ns::missingBackend("Foundation URL loading");
    return *installed;
}

void installURLLoadingBackend(URLLoadingBackend* b) { installed = b; }

} // namespace ns
