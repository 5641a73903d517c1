#pragma once
// One button of a button bar: two images (normal and alternate), its place
// in the bar, a tag and a tool tip. The bar draws and tracks its buttons
// itself; a button is never a subview of its own.

#include "platform/appkit/Image.h"
#include "platform/appkit/View.h"

#include <cstdint>
#include <memory>
#include <string>

class ThinButton final : public ns::View {
public:
    enum State : std::uint32_t { Normal = 0, Hovered = 1, Pressed = 2 };

    ThinButton(std::shared_ptr<ns::Image> image, std::shared_ptr<ns::Image> alterImage, const ns::Rect& frame,
               std::uint32_t tag, std::string tooltip);

    std::string className() const override { return "ThinButton"; }

    const std::shared_ptr<ns::Image>& image() const { return image1_; }
    const std::shared_ptr<ns::Image>& alterImage() const { return image2_; }
    const std::string& tooltip() const { return tooltip_; }
    std::uint32_t state() const { return state_; }
    void setState(std::uint32_t state) { state_ = state; }
    // In the bar's coordinates.
    bool hitAtPoint(ns::Point p) const;

private:
    std::shared_ptr<ns::Image> image1_;
    std::shared_ptr<ns::Image> image2_;
    std::uint32_t state_ = Normal;
    std::string tooltip_;
};
