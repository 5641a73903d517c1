#pragma once
// The preview of a Snap Area: a plain layer-backed copy of the area's look
// that grows from the area to its target rectangle while the pointer is
// inside. Only its layer draws; its frame is taken as given.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/View.h"

#include <cstdint>
#include <optional>
#include <string>

class QLNDragPointViewDouble : public ns::View {
public:
    explicit QLNDragPointViewDouble(const ns::Rect& frame);

    std::string className() const override { return "QLNDragPointViewDouble"; }

    // A preview's border is always solid: the value is ignored.
    bool dashedBorder() const { return dashedBorder_; }
    void setDashedBorder(bool dashed);

    // The colours reach the layer only when they change; width and radius
    // always.
    const std::optional<ns::ColorObject>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<ns::ColorObject>& color);
    const std::optional<ns::ColorObject>& borderColor() const { return borderColor_; }
    void setBorderColor(const std::optional<ns::ColorObject>& color);
    std::int64_t borderWidth() const { return borderWidth_; }
    void setBorderWidth(std::int64_t width);
    std::int64_t cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(std::int64_t radius);

private:
    bool dashedBorder_ = false;
    std::optional<ns::ColorObject> backgroundColor_;
    std::optional<ns::ColorObject> borderColor_;
    std::int64_t borderWidth_ = 0;
    std::int64_t cornerRadius_ = 0;
};
