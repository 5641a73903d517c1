#pragma once
// The platform's event type numbers, one set for the window server's taps
// and the application framework's events alike: a mask is 1 << type.

#include <cstdint>

namespace cg {

enum class EventType : std::uint32_t {
    Null = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    // Only the application framework's tracking areas deliver these.
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    // Only event taps see these, when the window server turns a tap off.
    TapDisabledByTimeout = 0xFFFFFFFE,
    TapDisabledByUserInput = 0xFFFFFFFF,
};

using EventMask = std::uint64_t;

// The type's bit; none for the types past the mask's width.
constexpr EventMask eventMaskBit(EventType t) {
    return static_cast<std::uint32_t>(t) < 64 ? (EventMask{1} << static_cast<std::uint32_t>(t)) : 0;
}

} // namespace cg
