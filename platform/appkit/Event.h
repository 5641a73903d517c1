#pragma once
// The application framework's view of input state: the pointer in screen
// coordinates, the pressed mouse buttons and the modifier flags.

#include "platform/foundation/Geometry.h"

#include <cstdint>

namespace ns {

using EventModifierFlags = std::uint64_t;
inline constexpr EventModifierFlags kEventModifierFlagCapsLock = 1 << 16;
inline constexpr EventModifierFlags kEventModifierFlagShift = 1 << 17;
inline constexpr EventModifierFlags kEventModifierFlagControl = 1 << 18;
inline constexpr EventModifierFlags kEventModifierFlagOption = 1 << 19;
inline constexpr EventModifierFlags kEventModifierFlagCommand = 1 << 20;
inline constexpr EventModifierFlags kEventModifierFlagNumericPad = 1 << 21;
inline constexpr EventModifierFlags kEventModifierFlagHelp = 1 << 22;
inline constexpr EventModifierFlags kEventModifierFlagFunction = 1 << 23;
inline constexpr EventModifierFlags kEventModifierFlagDeviceIndependentFlagsMask = 0xFFFF0000ull;

class Event {
public:
    // Screen coordinates (y upwards from the bottom of the first screen).
    static Point mouseLocation();
    // Bit n set while button n is down (bit 0 left, 1 right, 2 other).
    static std::uint64_t pressedMouseButtons();
    static EventModifierFlags modifierFlags();
    static double doubleClickInterval();
};

} // namespace ns
