/*
 * Sets up one button and hit-tests it against its frame, which needs no conversion as long as the
 * bar passes points in its own coordinates.
 */
#include "snapareas/editor/ThinButton.h"

ThinButton::ThinButton(std::shared_ptr<ns::Image> image, std::shared_ptr<ns::Image> alterImage, const ns::Rect& frame,
                       std::uint32_t tag, std::string tooltip)
    : ns::View(frame), image1_(std::move(image)), image2_(std::move(alterImage)), tooltip_(std::move(tooltip)) {
    setTag(tag);
}

bool ThinButton::hitAtPoint(ns::Point p) const { return ns::pointInRect(p, frame()); }
