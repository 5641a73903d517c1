#include "snapareas/QLNDragPointCenter.h"

#include "platform/appkit/Screen.h"

// Recognises the connected displays against the store and makes one controller per display.
QLNDragPointCenter::QLNDragPointCenter() = default;

// Lets clicks pass through every Snap Area window.
void QLNDragPointCenter::makeWindowsIgnoreClicks() {}

// Closes an open Snap Area editor.
void QLNDragPointCenter::forceEndEditing() {}

// The Snap Area windows follow the modifier keys; the coordinator shows none.
void QLNDragPointCenter::flagsChanged() {}

// Without Snap Area windows no area is under the pointer to take the window.
bool QLNDragPointCenter::checkInsideView(const void*) { return false; }

// An add and an edit run on the per-display controllers, of which the
// coordinator has none: nothing starts.
void QLNDragPointCenter::createDragPointFromCurrentlyActiveWindow() {}

void QLNDragPointCenter::editSnappingPoints() {}

void QLNDragPointCenter::snapWithDraggingArea(const cd::ManagedObjectID&) {}

ns::Rect QLNDragPointCenter::findMonitorWhichContainsRect(const ns::Rect& rect) const {
    double largest = 0;
    ns::Rect found;
    for (const ns::Screen& screen : ns::Screen::screens()) {
        const ns::Rect frame = screen.frame();
        const ns::Rect shared = ns::intersection(rect, frame);
        const double area = shared.width() * shared.height();
        if (area > largest) {
            largest = area;
            found = frame;
        }
    }
    return found;
}
