/*
 * Holds the one installed backend as a bare pointer that is never deleted here, so its installer
 * keeps it alive.
 */
#include "platform/foundation/SystemBackend.h"

#include "platform/foundation/MissingBackend.h"

namespace ns {

namespace {
SystemBackend* installed = nullptr;
} // namespace

SystemBackend& systemBackend() {
    if (!installed) ns::missingBackend("Foundation system");
    return *installed;
}

void installSystemBackend(SystemBackend* b) { installed = b; }

} // namespace ns
