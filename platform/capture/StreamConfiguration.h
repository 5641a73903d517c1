#pragma once
// How a stream captures: the output's pixel size, how often and how many
// frames may be held at once.

#include "platform/appkit/Color.h"
#include "platform/foundation/Clock.h"

#include <cstdint>

namespace sc {

// Four-character pixel format codes.
inline constexpr std::uint32_t kPixelFormat32BGRA = 0x42475241; // 'BGRA'

struct StreamConfiguration {
    int width = 1920;               // pixels
    int height = 1080;
    ns::TimeInterval minimumFrameInterval = 0; // 0: as fast as the display refreshes (1/60 s)
    int queueDepth = 3;             // frames the client may hold at once
    std::uint32_t pixelFormat = kPixelFormat32BGRA;
    bool showsCursor = true;
    ns::Color backgroundColor = ns::Color::rgb(0, 0, 0);
};

} // namespace sc
