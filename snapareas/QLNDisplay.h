#pragma once
// A connected display as seen now, rebuilt at every display recognition.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>

class QLNDisplay {
public:
    std::optional<std::uint32_t> displayID;
    std::int64_t vendorID = 0;
    std::int64_t modelNumber = 0;
    // Recorded, not used for matching.
    std::int64_t unitNumber = 0;
    ns::Size screenSize;  // millimetres
    ns::Size resolution;  // the screen frame's size, points
    ns::Rect screenFrame; // global, origin at the bottom left of the primary display
    bool isMain = false;
    bool isBuiltIn = false;
    // The unsigned 32-bit value the system gives.
    std::int64_t serialNumber = 0;
    // Nothing uses it.
    std::string importID;
    // None before macOS 10.15 or when no screen was found.
    std::optional<std::string> displayName;
    // None when no screen was found.
    std::optional<std::string> displayUUID;
};
