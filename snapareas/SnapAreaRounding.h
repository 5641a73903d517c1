#pragma once
// Snap Area views keep their frames on whole points, so that an area, its
// preview and what is stored of it line up with the pixels of the display
// window. Halves go away from zero: 10.5 becomes 11, -0.5 becomes -1.

#include "platform/foundation/Geometry.h"

#include <cmath>

namespace snaparea {

inline double roundedComponent(double value) { return std::round(value); }

inline ns::Rect roundedFrame(const ns::Rect& frame) {
    return {roundedComponent(frame.origin.x), roundedComponent(frame.origin.y), roundedComponent(frame.size.width),
            roundedComponent(frame.size.height)};
}

} // namespace snaparea
