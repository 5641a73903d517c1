#pragma once
// Strokes that stay inside their path: the line is drawn at twice its
// width and clipped to the path, so only its inner half shows. Borders of
// Snap Areas, pictograms and highlights drawn this way keep exactly the
// width they were given inside the shape's bounds.

#include "platform/appkit/BezierPath.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/GraphicsContext.h"
#include "platform/foundation/Geometry.h"

class BezierPathQuartzUtilities {
public:
    // The path stroked inside itself with the style's line width.
    static void strokeInside(ns::GraphicsContext& ctx, const ns::BezierPath& path, const ns::Color& color,
                             const ns::StrokeStyle& style = {});
    // The same, further clipped to `rect` when it has a positive width and
    // height. An empty path or a line width below 0.1 draws nothing.
    static void strokeInsideWithinRect(ns::GraphicsContext& ctx, const ns::BezierPath& path, const ns::Rect& rect,
                                       const ns::Color& color, const ns::StrokeStyle& style = {});
};
