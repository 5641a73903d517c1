/*
 * Shows one image in a view: imageRect works out the centred target from the bounds and the
 * scaling, and drawRect hands it to the image with the tint. Setters only mark the view for
 * redisplay, so geometry is computed afresh at each draw.
 */
#include "platform/appkit/ImageView.h"

#include "platform/appkit/ControlDrawing.h"

#include <algorithm>

namespace ns {

ImageView::ImageView(const Rect& frame) : View(frame) {}

std::shared_ptr<ImageView> ImageView::imageViewWithImage(std::shared_ptr<Image> image) {
    auto v = std::make_shared<ImageView>();
    if (image) v->setFrameSize(image->size());
    v->setImage(std::move(image));
    return v;
}

std::string ImageView::uiSummary() const {
    if (!image_) return "no image";
    return image_->name().empty() ? "image" : "image \"" + image_->name() + "\"";
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    image_ = std::move(image);
    setNeedsDisplay(true);
}

Rect ImageView::imageRect() const {
    const Rect b = bounds();
    if (!image_) return {};
    Size s = image_->size();
    if (s.width <= 0 || s.height <= 0) return {};
    switch (scaling_) {
    case ImageScaling::AxesIndependently: return b;
    case ImageScaling::None: break;
    // The 1.0 keeps small images from growing. A 200 by 100 image in a 100 by 100 view gets factor
    // 0.5 and is drawn 100 by 50.
    case ImageScaling::ProportionallyDown: {
        const double f = std::min({1.0, b.width() / s.width, b.height() / s.height});
        s = {s.width * f, s.height * f};
        break;
    }
    // Without that limit, a 10 by 10 image in a 100 by 50 view gets factor 5 and fills 50 by 50.
    case ImageScaling::ProportionallyUpOrDown: {
        const double f = std::min(b.width() / s.width, b.height() / s.height);
        s = {s.width * f, s.height * f};
        break;
    }
    }
    return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
}

void ImageView::drawRect(const Rect&, GraphicsContext& ctx) {
    if (!image_) return;
    const Color tint = tint_.value_or(controlcolors::kText);
    image_->drawInRect(ctx, imageRect(), isFlipped(), tint, enabled_ ? 1.0 : 0.5);
}

} // namespace ns
