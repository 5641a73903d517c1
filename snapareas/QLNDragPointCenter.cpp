#include "snapareas/QLNDragPointCenter.h"

// Seam: recognises the connected displays against the store and makes one
// controller per display once Snap Areas exist.
QLNDragPointCenter::QLNDragPointCenter() = default;

// Seam: lets clicks pass through every Snap Area window once they exist.
void QLNDragPointCenter::makeWindowsIgnoreClicks() {}

// Seam: closes an open Snap Area editor once editors exist.
void QLNDragPointCenter::forceEndEditing() {}

// The Snap Area windows follow the modifier keys; the coordinator shows none.
void QLNDragPointCenter::flagsChanged() {}

// Without Snap Area windows no area is under the pointer to take the window.
bool QLNDragPointCenter::checkInsideView(const void*) { return false; }
