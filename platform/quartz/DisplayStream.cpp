#include "platform/quartz/DisplayStream.h"

#include "platform/quartz/ScreenCapture.h"

namespace cg {

std::shared_ptr<DisplayStream> DisplayStream::create(DirectDisplayID display, std::size_t, std::size_t, std::uint32_t,
                                                     Properties properties, FrameHandler handler) {
    if (!displayIsActive(display)) return nullptr;
    // The system asks for the permission as the stream is made, whether or
    // not it is ever started.
    requestScreenCaptureAccess();
    return std::make_shared<DisplayStream>(display, properties, std::move(handler));
}

} // namespace cg
