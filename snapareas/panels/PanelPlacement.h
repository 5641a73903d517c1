#pragma once
// Where the editor's colour and font panels open: beside the Snap Area they
// edit, never over it, and wholly on the area's display below its menu bar.

#include "platform/foundation/Geometry.h"

namespace snapareas {

// The origin of a panel (or a row of panels) of `size` next to `area`, all
// in screen coordinates, on `visible` (the display without its menu bar and
// Dock). Left of the area, `gap` points away, when it fits there, its bottom
// on the area's bottom; else right of it, `rightGap` away; else below it,
// else above it; when it fits nowhere, on the side with more room. A panel
// beside the area moves up or down only as far as it must to stay on
// `visible`.
ns::Point panelOriginBesideArea(const ns::Rect& area, const ns::Size& size, const ns::Rect& visible, double gap = 5,
                                double rightGap = 5);

} // namespace snapareas
