#include "platform/appkit/Event.h"

#include "platform/sim/Desktop.h"

namespace ns {

Point Event::mouseLocation() { return sim::Desktop::current().pointerInScreenCoordinates(); }
std::uint64_t Event::pressedMouseButtons() { return sim::Desktop::current().pressedMouseButtons(); }
EventModifierFlags Event::modifierFlags() {
    return sim::Desktop::current().modifierFlags() & kEventModifierFlagDeviceIndependentFlagsMask;
}
double Event::doubleClickInterval() { return sim::Desktop::current().doubleClickInterval(); }

} // namespace ns
