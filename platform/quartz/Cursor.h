#pragma once
// The cursor the system shows now, as the system cursor reports it.

#include "platform/foundation/Geometry.h"

#include <string>

namespace cg {

struct SystemCursor {
    std::string name;
    ns::Point hotSpot;
    ns::Size imageSize;
};

SystemCursor currentSystemCursor();

} // namespace cg
