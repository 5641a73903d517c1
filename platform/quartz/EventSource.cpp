#include "platform/quartz/EventSource.h"

#include "platform/quartz/Cursor.h"
#include "platform/quartz/ScreenCapture.h"
#include "platform/sim/Desktop.h"

namespace cg {

namespace {
sim::Desktop& desk() { return sim::Desktop::current(); }
} // namespace

EventFlags eventSourceFlagsState(EventSourceStateID) { return desk().modifierFlags(); }

bool eventSourceButtonState(EventSourceStateID, MouseButton button) { return desk().isButtonDown(button); }

double eventSourceSecondsSinceLastEventType(EventSourceStateID) { return desk().secondsSinceLastInput(); }

ns::Point eventLocation() { return desk().pointer(); }

Error warpMouseCursorPosition(ns::Point global) {
    desk().warpPointer(global);
    return Error::success;
}

void postEvent(const Event& event) { desk().postEvent(event); }

SystemCursor currentSystemCursor() {
    const sim::CursorSpec& c = desk().cursor();
    return {c.name, c.hotSpot, c.imageSize};
}

bool preflightScreenCaptureAccess() { return desk().screenRecordingGranted(); }

bool requestScreenCaptureAccess() {
    desk().noteScreenRecordingRequest();
    return desk().screenRecordingGranted();
}

} // namespace cg
