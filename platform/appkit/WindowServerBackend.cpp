/*
 * Keeps the backend pointer, its installation count and the client pointer in function-local
 * statics, handed out by reference so that the setters assign through the call. Neither pointer is
 * owned here.
 */
#include "platform/appkit/WindowServerBackend.h"

#include "platform/foundation/MissingBackend.h"

namespace ns {

namespace {

WindowServerBackend*& installed() {
    static WindowServerBackend* backend = nullptr;
    return backend;
}

std::uint64_t& generation() {
    static std::uint64_t g = 0;
    return g;
}

WindowServerClient*& client() {
    static WindowServerClient* c = nullptr;
    return c;
}

} // namespace

WindowServerBackend& windowServerBackend() {
    if (!installed()) missingBackend("window server");
    return *installed();
}

void installWindowServerBackend(WindowServerBackend* backend) {
    installed() = backend;
    // Installing null counts too, so numbers from the earlier backend already read as stale.
    ++generation();
}

std::uint64_t windowServerGeneration() { return generation(); }

WindowServerClient* windowServerClient() { return client(); }
void setWindowServerClient(WindowServerClient* c) { client() = c; }

} // namespace ns
