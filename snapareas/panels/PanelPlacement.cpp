/*
 * Tries the left, the right, below and then above, and returns the first origin that fits on that
 * axis, the other axis clamped onto `visible`. When none fits, the roomier side is clamped too, so
 * the panel may then cover part of the area.
 */
#include "snapareas/panels/PanelPlacement.h"

#include <algorithm>

namespace snapareas {

ns::Point panelOriginBesideArea(const ns::Rect& area, const ns::Size& size, const ns::Rect& visible, double gap,
                                double rightGap) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a panel wider than `visible` starts at its left edge.
    auto onVisibleX = [&](double x) { return std::clamp(x, visible.minX(), std::max(visible.minX(), visible.maxX() - size.width)); };
    auto onVisibleY = [&](double y) {
        return std::clamp(y, visible.minY(), std::max(visible.minY(), visible.maxY() - size.height));
    };
    const double left = area.minX() - gap - size.width;
    const double right = area.maxX() + rightGap;
    if (left >= visible.minX()) return {left, onVisibleY(area.minY())};
    if (right + size.width <= visible.maxX()) return {right, onVisibleY(area.minY())};
    const double below = area.minY() - gap - size.height;
    if (below >= visible.minY()) return {onVisibleX(area.minX()), below};
    const double above = area.maxY() + gap;
    if (above + size.height <= visible.maxY()) return {onVisibleX(area.minX()), above};
    const bool leftRoomier = area.minX() - visible.minX() >= visible.maxX() - area.maxX();
    return {onVisibleX(leftRoomier ? left : right), onVisibleY(area.minY())};
}

} // namespace snapareas
