/*
 * Answers questions about the input state by asking the backend on each call, keeping nothing;
 * modifier flags lose the bits outside 16 to 31.
 */
#include "platform/appkit/Event.h"

#include "platform/appkit/Backend.h"

namespace ns {

Point Event::mouseLocation() { return backend().mouseLocation(); }
std::uint64_t Event::pressedMouseButtons() { return backend().pressedMouseButtons(); }
EventModifierFlags Event::modifierFlags() {
    return backend().modifierFlags() & kEventModifierFlagDeviceIndependentFlagsMask;
}
double Event::doubleClickInterval() { return backend().doubleClickInterval(); }

} // namespace ns
