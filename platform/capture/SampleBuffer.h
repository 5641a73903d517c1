#pragma once
// One captured frame: a sample buffer holding an image buffer backed by a
// surface of the configured pixel size. The stream counts a frame as held
// until the last reference to its surface goes.

#include "platform/appkit/CairoContext.h"
#include "platform/foundation/Clock.h"

#include <functional>
#include <memory>

namespace sc {

class Surface {
public:
    Surface(std::unique_ptr<ns::CairoContext> image, std::function<void()> onRelease)
        : image_(std::move(image)), onRelease_(std::move(onRelease)) {}
    ~Surface() {
        if (onRelease_) onRelease_();
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return image_ ? image_->pixelWidth() : 0; }
    int height() const { return image_ ? image_->pixelHeight() : 0; }
    // 0xAARRGGBB, premultiplied.
    unsigned pixel(int x, int y) const { return image_ ? image_->pixel(x, y) : 0; }
    ns::CairoContext* image() const { return image_.get(); }

private:
    std::unique_ptr<ns::CairoContext> image_;
    std::function<void()> onRelease_;
};

class ImageBuffer {
public:
    explicit ImageBuffer(std::shared_ptr<Surface> surface) : surface_(std::move(surface)) {}
    // Null for a buffer not backed by a surface.
    const std::shared_ptr<Surface>& ioSurface() const { return surface_; }

private:
    std::shared_ptr<Surface> surface_;
};

class SampleBuffer {
public:
    SampleBuffer(std::shared_ptr<ImageBuffer> imageBuffer, ns::AbsoluteTime presentationTime, bool valid = true)
        : imageBuffer_(std::move(imageBuffer)), presentationTime_(presentationTime), valid_(valid) {}

    bool isValid() const { return valid_; }
    // Null for a buffer that carries no image.
    const std::shared_ptr<ImageBuffer>& imageBuffer() const { return imageBuffer_; }
    ns::AbsoluteTime presentationTimeStamp() const { return presentationTime_; }

private:
    std::shared_ptr<ImageBuffer> imageBuffer_;
    ns::AbsoluteTime presentationTime_;
    bool valid_;
};

} // namespace sc
