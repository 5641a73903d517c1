#pragma once
// Image views: one image, scaled into the view as the scaling asks and
// centred. A template image is drawn in the content tint colour.

#include "platform/appkit/Color.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/View.h"

#include <memory>
#include <optional>

namespace ns {

enum class ImageScaling { ProportionallyDown = 0, AxesIndependently = 1, None = 2, ProportionallyUpOrDown = 3 };

class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = {});
    static std::shared_ptr<ImageView> imageViewWithImage(std::shared_ptr<Image> image);

    std::string className() const override { return "NSImageView"; }
    std::string uiSummary() const override;

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    ImageScaling imageScaling() const { return scaling_; }
    void setImageScaling(ImageScaling scaling) { scaling_ = scaling; setNeedsDisplay(true); }
    // The colour a template image takes; none: the label colour.
    const std::optional<Color>& contentTintColor() const { return tint_; }
    void setContentTintColor(std::optional<Color> tint) { tint_ = tint; setNeedsDisplay(true); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; setNeedsDisplay(true); }

    // Where the image is drawn, in bounds coordinates.
    Rect imageRect() const;

    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

private:
    std::shared_ptr<Image> image_;
    ImageScaling scaling_ = ImageScaling::ProportionallyDown;
    std::optional<Color> tint_;
    bool enabled_ = true;
};

} // namespace ns
