#pragma once
// The one view of a drag preview window. What shows is its layer: the
// window sets the layer's background, border and corner radius; the view
// draws nothing of its own unless one of its two texts is set.

#include "platform/appkit/Color.h"
#include "platform/appkit/ImageView.h"
#include "platform/appkit/View.h"

#include <memory>
#include <optional>
#include <string>

class MVLOverlayView : public ns::View {
public:
    // initWithFrame: a layer-backed view with a clear background and an
    // image view of the same frame that follows its size.
    static std::shared_ptr<MVLOverlayView> initWithFrame(const ns::Rect& frame);
    explicit MVLOverlayView(const ns::Rect& frame);

    std::string className() const override { return "MVLOverlayView"; }
    std::string uiSummary() const override;
    void drawRect(const ns::Rect& dirtyRect, ns::GraphicsContext& context) override;

    std::optional<ns::Color> borderColor;
    std::optional<ns::Color> backgroundColor;
    double borderWidth = 0;
    double cornerRadius = 0;
    std::shared_ptr<ns::ImageView> imageView;
    std::optional<std::string> bigText;
    std::optional<std::string> littleText;
};
