#pragma once
// The Snap Area coordinator. The application delegate makes it at launch
// unless Snap Areas are switched off; the uncaught-exception handler asks it
// to leave the Snap Area windows click-through with editing ended, so that
// no transparent window is left blocking the screen.
//
// Seam: Snap Areas (the store, display recognition, the per-display windows)
// are not built yet. Until they are, the coordinator exists so that the
// delegate owns it from launch on, and its operations do nothing: there are
// no Snap Area windows to change.

class QLNDragPointCenter {
public:
    QLNDragPointCenter();
    QLNDragPointCenter(const QLNDragPointCenter&) = delete;
    QLNDragPointCenter& operator=(const QLNDragPointCenter&) = delete;

    void makeWindowsIgnoreClicks();
    void forceEndEditing();
    // The status menu's Snap Area commands: a new Snap Area from the focused
    // window's frame, and edit mode on every display.
    void createDragPointFromCurrentlyActiveWindow();
    void editSnappingPoints();
};
