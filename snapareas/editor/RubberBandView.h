#pragma once
// The rectangle editor over a display's Snap Areas: the rectangle being
// drawn or edited, with the look it shows it in.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Geometry.h"

#include <optional>

class RubberBandView : public ns::View {
public:
    using ns::View::View;

    std::string className() const override { return "RubberBandView"; }

    const std::optional<ns::ColorObject>& fillColor() const { return fillColor_; }
    void setFillColor(std::optional<ns::ColorObject> color) { fillColor_ = std::move(color); }
    const std::optional<ns::ColorObject>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ns::ColorObject> color) { borderColor_ = std::move(color); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }

    // The rectangle being edited, in the editor's coordinates; zero when none.
    const ns::Rect& getRubberRect() const { return rubberRect_; }

private:
    std::optional<ns::ColorObject> fillColor_;
    std::optional<ns::ColorObject> borderColor_;
    double borderWidth_ = 0;
    double cornerRadius_ = 0;
    ns::Rect rubberRect_;
};
