#pragma once
// The Snap Area coordinator. The application delegate makes it at launch
// unless Snap Areas are switched off; the uncaught-exception handler asks it
// to leave the Snap Area windows click-through with editing ended, so that
// no transparent window is left blocking the screen.

#include "platform/coredata/ManagedObjectID.h"
#include "platform/foundation/Geometry.h"

class QLNDragPointCenter {
public:
    QLNDragPointCenter();
    QLNDragPointCenter(const QLNDragPointCenter&) = delete;
    QLNDragPointCenter& operator=(const QLNDragPointCenter&) = delete;

    void makeWindowsIgnoreClicks();
    void forceEndEditing();
    // The modifier keys changed during a drag.
    void flagsChanged();
    // Performs the drop on the Snap Area under the pointer (view null) or
    // under the given view; true when one took the window.
    bool checkInsideView(const void* view);
    // The status menu's Snap Area commands: a new Snap Area from the focused
    // window's frame, and edit mode on every display.
    void createDragPointFromCurrentlyActiveWindow();
    void editSnappingPoints();
    // A Snap Area's own shortcut: the focused window takes that area's
    // stored frame or runs its action.
    void snapWithDraggingArea(const cd::ManagedObjectID& snapArea);
    // The frame of the display that holds most of the rectangle (screen
    // coordinates, origin bottom left); the zero rectangle when it lies on
    // none. The first of equal shares wins.
    ns::Rect findMonitorWhichContainsRect(const ns::Rect& rect) const;
};
