/*
 * Reads the time through one process-wide dispatcher pointer, which is only borrowed: whoever
 * installs a dispatcher must keep it alive until another, or null, has replaced it.
 */
#include "platform/foundation/Clock.h"

#include "platform/foundation/EventDispatcher.h"
#include "platform/foundation/MissingBackend.h"

#include <atomic>

namespace ns {

namespace {
// Workers read the time too.
std::atomic<EventDispatcher*> gDispatcher{nullptr};
} // namespace

EventDispatcher& eventDispatcher() {
    EventDispatcher* d = gDispatcher.load();
    if (!d) missingBackend("Foundation time");
    return *d;
}

void installEventDispatcher(EventDispatcher* dispatcher) { gDispatcher.store(dispatcher); }

AbsoluteTime now() { return eventDispatcher().now(); }

} // namespace ns
