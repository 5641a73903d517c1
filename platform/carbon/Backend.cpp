/*
 * Keeps one process-wide backend pointer, which is borrowed: whoever installs a backend keeps it
 * alive until replacing or uninstalling it.
 */
#include "platform/carbon/Backend.h"

#include "platform/foundation/MissingBackend.h"

namespace carbon {

namespace {
Backend* installed = nullptr;
} // namespace

Backend& backend() {
    if (!installed) ns::missingBackend("Carbon");
    return *installed;
}

void installBackend(Backend* b) { installed = b; }

} // namespace carbon
