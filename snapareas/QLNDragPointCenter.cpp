#include "snapareas/QLNDragPointCenter.h"

// Seam: recognises the connected displays against the store and makes one
// controller per display once Snap Areas exist.
QLNDragPointCenter::QLNDragPointCenter() = default;

// Seam: lets clicks pass through every Snap Area window once they exist.
void QLNDragPointCenter::makeWindowsIgnoreClicks() {}

// Seam: closes an open Snap Area editor once editors exist.
void QLNDragPointCenter::forceEndEditing() {}
