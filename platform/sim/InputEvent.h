#pragma once
// Input as the window server hands it to event taps: mouse and keyboard
// events with the platform's type numbers and modifier-flag bits, located in
// global coordinates.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace sim {

// The platform's event type numbers; event masks are 1 << type.
enum class EventType : std::uint32_t {
    Null = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    TapDisabledByTimeout = 0xFFFFFFFE,
    TapDisabledByUserInput = 0xFFFFFFFF,
};

constexpr std::uint64_t eventMaskBit(EventType t) {
    return static_cast<std::uint32_t>(t) < 64 ? (std::uint64_t{1} << static_cast<std::uint32_t>(t)) : 0;
}

using EventFlags = std::uint64_t;

// Modifier-flag bits as events carry them.
inline constexpr EventFlags kFlagCapsLock = 0x10000;
inline constexpr EventFlags kFlagShift = 0x20000;
inline constexpr EventFlags kFlagControl = 0x40000;
inline constexpr EventFlags kFlagOption = 0x80000;
inline constexpr EventFlags kFlagCommand = 0x100000;
inline constexpr EventFlags kFlagNumericPad = 0x200000;
inline constexpr EventFlags kFlagHelp = 0x400000;
inline constexpr EventFlags kFlagFunction = 0x800000;
inline constexpr EventFlags kDeviceIndependentFlagsMask = 0xFFFF0000;

enum class MouseButton : int { Left = 0, Right = 1, Other = 2 };

// Key codes of the modifier keys, carried by their flags-changed events.
inline constexpr int kKeyCodeCommand = 55;
inline constexpr int kKeyCodeShift = 56;
inline constexpr int kKeyCodeOption = 58;
inline constexpr int kKeyCodeControl = 59;
inline constexpr int kKeyCodeFunction = 63;

struct InputEvent {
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
    ns::AbsoluteTime timestamp = 0; // virtual clock
};

const char* eventTypeName(EventType type);

} // namespace sim
