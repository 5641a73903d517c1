#pragma once
// What the run loop needs from the system behind it: the time, and a way to
// wait for it. A real system's dispatcher reads the system clock and sleeps;
// a virtual one jumps to the time it is asked to wait for.

#include "platform/foundation/Clock.h"

namespace ns {

class EventDispatcher {
public:
    virtual ~EventDispatcher() = default;

    virtual AbsoluteTime now() const = 0;
    // Returns once `deadline` has come; at once when it has passed.
    virtual void waitUntil(AbsoluteTime deadline) = 0;
};

// The installed dispatcher; stops the process with a message when there is
// none.
EventDispatcher& eventDispatcher();
// Null uninstalls.
void installEventDispatcher(EventDispatcher* dispatcher);

} // namespace ns
