#include "snapareas/QLNDragPointCenter.h"

// Recognises the connected displays against the store and makes one controller per display.
QLNDragPointCenter::QLNDragPointCenter() = default;

// Lets clicks pass through every Snap Area window.
void QLNDragPointCenter::makeWindowsIgnoreClicks() {}

// Closes an open Snap Area editor.
void QLNDragPointCenter::forceEndEditing() {}

void QLNDragPointCenter::snapWithDraggingArea(const cd::ManagedObjectID&) {}
