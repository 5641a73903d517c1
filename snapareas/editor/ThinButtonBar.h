#pragma once
// A bar of image buttons beside the rectangle being edited: settings,
// appearance, label and delete. A button lights up under the pointer and
// darkens while pressed; a release on the pressed button tells the Snap
// Area coordinator, which passes it to the display whose bar it is.

#include "platform/appkit/GraphicsContext.h"
#include "platform/appkit/View.h"
#include "snapareas/editor/ThinButton.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLNDragPointCenter;
namespace ns {
class TrackingArea;
}

class ThinButtonBar final : public ns::View {
public:
    explicit ThinButtonBar(const ns::Rect& frame = {});
    ~ThinButtonBar() override;

    std::string className() const override { return "ThinButtonBar"; }
    bool isFlipped() const override { return false; }

    // From macOS 13 the images are system symbols (multicolour, and
    // monochrome for the alternate), 30 points, regular weight, large scale.
    void addButtonWithSFSymbolNames_alterImageResource_tag_tooltip(const std::string& symbol,
                                                                   const std::string& alterSymbol, std::uint32_t tag,
                                                                   const std::string& tooltip);
    // Named images, each scaled to 40 points high.
    void addButtonWithImageResource_alterImageResource_tag_tooltip(const std::string& image,
                                                                   const std::string& alterImage, std::uint32_t tag,
                                                                   const std::string& tooltip);
    // Scaled to the requested height, keeping the aspect ratio (the width
    // asked for is not used); null, logged, for an invalid image.
    static std::shared_ptr<ns::Image> imageResize_newSize(const std::shared_ptr<ns::Image>& image, ns::Size size);

    // Every button the point (of the event, in the bar) is on takes the
    // state, every other the normal state; the last button hit, or null.
    std::shared_ptr<ThinButton> changeState_withEvent(std::uint32_t state, const ns::Event& event);

    void mouseEntered(const ns::Event& event) override;
    void mouseMoved(const ns::Event& event) override;
    void mouseExited(const ns::Event& event) override;
    void mouseDown(const ns::Event& event) override;
    void mouseUp(const ns::Event& event) override;
    bool acceptsFirstMouse(const ns::Event&) const override { return true; }

    // The tool tip of the first button at the point, else "non".
    std::string view_stringForToolTip_point_userData(const ns::View& view, std::int64_t tag, ns::Point point,
                                                     const void* userData) const;
    // The origin in whole points only (setFrameOrigin comes here too).
    void setFrame(const ns::Rect& frame) override;
    void setDelegate(std::weak_ptr<QLNDragPointCenter> delegate) { delegate_ = std::move(delegate); }
    const std::weak_ptr<QLNDragPointCenter>& delegate() const { return delegate_; }

    const std::vector<std::shared_ptr<ThinButton>>& buttons() const { return list_; }
    const std::shared_ptr<ThinButton>& pushedButton() const { return pushedButton_; }
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

    // The shadow every bar draws its images with, made by the first bar.
    static const std::optional<ns::Shadow>& sharedShadow();

private:
    void addButton(std::shared_ptr<ns::Image> image, std::shared_ptr<ns::Image> alterImage, std::uint32_t tag,
                   const std::string& tooltip);

    std::vector<std::shared_ptr<ThinButton>> list_;
    double offsetX_ = 0;
    std::shared_ptr<ns::TrackingArea> trackingArea_;
    std::weak_ptr<QLNDragPointCenter> delegate_;
    std::shared_ptr<ThinButton> pushedButton_;
};
