/*
 * Holds one process-wide, non-owning pointer to the backend; whoever installs it must keep it
 * alive.
 */
#include "platform/quartz/Backend.h"

#include "platform/foundation/MissingBackend.h"

namespace cg {

namespace {
Backend* installed = nullptr;
} // namespace

Backend& backend() {
    if (!installed) ns::missingBackend("Quartz");
    return *installed;
}

void installBackend(Backend* b) { installed = b; }

} // namespace cg
