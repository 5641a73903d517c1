/*
 * Forwards every call to the shared backend and keeps no state here. The event-source state
 * argument is ignored, so asking for the private, session or HID state leads to the same backend
 * call.
 */
#include "platform/quartz/EventSource.h"

#include "platform/quartz/Backend.h"
#include "platform/quartz/Cursor.h"
#include "platform/quartz/ScreenCapture.h"

namespace cg {

EventFlags eventSourceFlagsState(EventSourceStateID) { return backend().flagsState(); }

bool eventSourceButtonState(EventSourceStateID, MouseButton button) { return backend().buttonDown(button); }

double eventSourceSecondsSinceLastEventType(EventSourceStateID) { return backend().secondsSinceLastInput(); }

ns::Point eventLocation() { return backend().pointer(); }

Error warpMouseCursorPosition(ns::Point global) {
    backend().warpPointer(global);
    return Error::success;
}

void postEvent(const Event& event) { backend().postEvent(event); }

SystemCursor currentSystemCursor() { return backend().cursor(); }

bool preflightScreenCaptureAccess() { return backend().screenCaptureGranted(); }

bool requestScreenCaptureAccess() {
    // The request is noted before the grant is read, so a refused request is recorded too.
    backend().noteScreenCaptureRequest();
    return backend().screenCaptureGranted();
}

} // namespace cg
