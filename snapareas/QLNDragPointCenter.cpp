#include "snapareas/QLNDragPointCenter.h"

// Seam: recognises the connected displays against the store and makes one
// controller per display once Snap Areas exist.
QLNDragPointCenter::QLNDragPointCenter() = default;

// Seam: lets clicks pass through every Snap Area window once they exist.
void QLNDragPointCenter::makeWindowsIgnoreClicks() {}

// Seam: closes an open Snap Area editor once editors exist.
void QLNDragPointCenter::forceEndEditing() {}

// An add and an edit run on the per-display controllers, of which the
// coordinator has none: nothing starts.
void QLNDragPointCenter::createDragPointFromCurrentlyActiveWindow() {}

void QLNDragPointCenter::editSnappingPoints() {}
