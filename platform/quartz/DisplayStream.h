#pragma once
// A stream of a display's frames. Creating one is what makes the system ask
// the user for the Screen Recording permission and list the program in the
// privacy settings; a stream that is never started delivers nothing.

#include "platform/foundation/Geometry.h"
#include "platform/quartz/DisplayServices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace cg {

// Pixel formats by their four-character codes.
inline constexpr std::uint32_t kPixelFormat420f = 0x34323066; // '420f'

class DisplayStream {
public:
    using FrameHandler = std::function<void()>;
    struct Properties {
        // The part of the display streamed, in its own pixels; none: all of it.
        std::optional<ns::Rect> sourceRect;
    };

    // None for a display that is not active.
    static std::shared_ptr<DisplayStream> create(DirectDisplayID display, std::size_t outputWidth,
                                                 std::size_t outputHeight, std::uint32_t pixelFormat,
                                                 Properties properties, FrameHandler handler);

    DirectDisplayID display() const { return display_; }
    bool isStarted() const { return started_; }

    DisplayStream(DirectDisplayID display, Properties properties, FrameHandler handler)
        : display_(display), properties_(properties), handler_(std::move(handler)) {}

private:
    DirectDisplayID display_;
    Properties properties_;
    FrameHandler handler_;
    bool started_ = false;
};

} // namespace cg
