#pragma once
// The program's artwork and the system's named images and symbols, drawn
// in code: each a small picture of what it stands for (a screen with the
// part a window action gives the window filled, a gear, a palette, a bin).

#include "platform/appkit/Color.h"
#include "platform/appkit/GraphicsContext.h"

#include <string_view>

namespace ns::artwork {

// True when there is a picture of that name.
bool has(std::string_view name);

// Draws the picture of that name into `r` (image coordinates: y upwards),
// its lines and shapes in `ink` where the picture has no colours of its own
// (a template image's ink is the colour of the text around it). Does
// nothing for a name without a picture.
void draw(std::string_view name, GraphicsContext& ctx, const Rect& r, const Color& ink);

} // namespace ns::artwork
