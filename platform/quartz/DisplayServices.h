#pragma once
// Display services: the displays attached now, their hardware identity and
// bounds in global coordinates.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cg {

using DirectDisplayID = std::uint32_t;
inline constexpr DirectDisplayID kNullDirectDisplay = 0;

enum class Error : int {
    success = 0,
    failure = 1000,
    illegalArgument = 1001,
    invalidConnection = 1002,
    invalidContext = 1003,
    cannotComplete = 1004,
    notImplemented = 1006,
    rangeCheck = 1007,
    typeCheck = 1008,
    invalidOperation = 1010,
    noneAvailable = 1011,
};

struct DisplayList {
    Error error = Error::success;
    std::vector<DirectDisplayID> displays; // the main display first
};

// At most maxDisplays of them. The system may fail to answer.
DisplayList getActiveDisplayList(std::uint32_t maxDisplays);
DisplayList getOnlineDisplayList(std::uint32_t maxDisplays);

DirectDisplayID mainDisplayID(); // kNullDirectDisplay without displays
bool displayIsActive(DirectDisplayID display);
bool displayIsMain(DirectDisplayID display);
bool displayIsBuiltin(DirectDisplayID display);
std::uint32_t displayVendorNumber(DirectDisplayID display);
std::uint32_t displayModelNumber(DirectDisplayID display);
std::uint32_t displaySerialNumber(DirectDisplayID display);
std::uint32_t displayUnitNumber(DirectDisplayID display);
ns::Rect displayBounds(DirectDisplayID display); // global; zero for an unknown display
// In the display mode's units (points); 0 for an unknown display.
std::size_t displayPixelsHigh(DirectDisplayID display);
std::size_t displayPixelsWide(DirectDisplayID display);
ns::Size displayScreenSize(DirectDisplayID display); // millimetres
// The display's UUID text; none for an unknown display.
std::optional<std::string> displayCreateUUIDFromDisplayID(DirectDisplayID display);

} // namespace cg
