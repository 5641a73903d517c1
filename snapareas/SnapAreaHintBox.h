#pragma once
// The dark rounded boxes with white, shadowed text that the Snap Area
// windows show while adding and editing: the invitation box and the hint
// box of edit mode.

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/foundation/Geometry.h"

#include <string>

namespace snapareas {

// Both boxes have corners of this radius.
constexpr double kHintBoxCornerRadius = 60;

// The box, filled from left to right with a dark grey that grows more opaque.
void fillHintBox(ns::GraphicsContext& ctx, const ns::Rect& box);

// White text in Arial of that size, with a black shadow below and to the
// right blurred by the given radius.
ns::AttributedString hintText(const std::string& text, double fontSize, double shadowBlur);

} // namespace snapareas
