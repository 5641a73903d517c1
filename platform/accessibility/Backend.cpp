/*
 * Holds the one backend pointer, without owning it; it must be installed before requests use it.
 */
#include "platform/accessibility/Backend.h"

#include "platform/foundation/MissingBackend.h"

namespace ax {

namespace {
Backend* installed = nullptr;
} // namespace

Backend& backend() {
    if (!installed) ns::missingBackend("Accessibility");
    return *installed;
}

void installBackend(Backend* b) { installed = b; }

} // namespace ax
