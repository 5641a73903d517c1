/*
 * Ends the run at a broken property, with its place and message on stderr.
 */
#include "fuzz/FuzzCheck.h"

#include "platform/foundation/Log.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char* file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
    std::abort();
}

void beginInput() { ns::clearLog(); }

} // namespace fuzz
