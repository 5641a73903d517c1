/*
 * Reports the family on stderr, then aborts, so static destructors and atexit handlers do not run
 * and callers never resume.
 */
#include "platform/foundation/MissingBackend.h"

#include <cstdio>
#include <cstdlib>

namespace ns {

void missingBackend(const char* family) {
    std::fprintf(stderr,
                 "fatal: the %s interface was called, but no system backend is installed for it "
                 "(install one before the platform is used)\n",
                 family);
    std::abort();
}

} // namespace ns
