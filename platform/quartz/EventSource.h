#pragma once
// Event-source state (buttons, modifier flags, idle time), the pointer in
// global coordinates, cursor warps and posted events.

#include "platform/foundation/Geometry.h"
#include "platform/quartz/DisplayServices.h"
#include "platform/quartz/Event.h"

namespace cg {

enum class EventSourceStateID : int { Private = -1, CombinedSessionState = 0, HIDSystemState = 1 };

EventFlags eventSourceFlagsState(EventSourceStateID state);
bool eventSourceButtonState(EventSourceStateID state, MouseButton button);
// Seconds since the last input event (of any type).
double eventSourceSecondsSinceLastEventType(EventSourceStateID state);

// The location of a freshly created event: the pointer, global.
ns::Point eventLocation();
// Moves the pointer without an event.
Error warpMouseCursorPosition(ns::Point global);
// Posts an event into the session: event taps see it, then the desktop.
void postEvent(const Event& event);

} // namespace cg
