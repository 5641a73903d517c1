#pragma once
// Input as the window server hands it to event taps: mouse and keyboard
// events with the platform's type numbers and modifier-flag bits, located in
// global coordinates (origin at the top-left of the primary display, y
// downwards).

#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"
#include "platform/quartz/EventType.h"

#include <cstdint>

namespace cg {

using EventFlags = std::uint64_t;

// Modifier-flag bits as events carry them.
inline constexpr EventFlags kEventFlagMaskAlphaShift = 0x10000;
inline constexpr EventFlags kEventFlagMaskShift = 0x20000;
inline constexpr EventFlags kEventFlagMaskControl = 0x40000;
inline constexpr EventFlags kEventFlagMaskAlternate = 0x80000;
inline constexpr EventFlags kEventFlagMaskCommand = 0x100000;
inline constexpr EventFlags kEventFlagMaskNumericPad = 0x200000;
inline constexpr EventFlags kEventFlagMaskHelp = 0x400000;
inline constexpr EventFlags kEventFlagMaskSecondaryFn = 0x800000;
inline constexpr EventFlags kEventFlagMaskDeviceIndependent = 0xFFFF0000;

enum class MouseButton : int { Left = 0, Right = 1, Other = 2 };

struct Event {
    EventType type = EventType::Null;
    ns::Point location;          // global
    EventFlags flags = 0;
    std::int64_t clickCount = 0; // mouse down/up: 1 single, 2 double, ...
    int buttonNumber = 0;        // 0 left, 1 right, 2 and up other buttons
    int keyCode = -1;            // key events and modifier flags changes
    double scrollDeltaX = 0;     // scroll wheel, in lines
    double scrollDeltaY = 0;
    // The field that a posting program fills in to recognise its own events
    // (the event-source user data); 0 for events of the user.
    std::int64_t sourceUserData = 0;
    bool postedByProgram = false;
    // The window server's number of the event: every tap that sees one
    // event sees the same number, and no two events share one.
    std::int64_t eventNumber = 0;
    ns::AbsoluteTime timestamp = 0; // virtual clock
};

// "leftMouseDown", "keyUp", "tapDisabledByTimeout", ...
const char* eventTypeName(EventType type);

} // namespace cg
