#pragma once
// What the window handler asks of the Snap Areas while a window is dragged:
// show them once the window really moves, and check the drop against them.

class KDSnapAreaDragTarget {
public:
    virtual void showDragpointWindow() = 0;
    virtual bool windowVisible() const = 0;
    virtual void makeWindowsIgnoreClicks() = 0;
    // The pointer is over a Snap Area, so the edge preview stays away.
    virtual bool justCheckInside() const = 0;
    // The drop: the area under the pointer, if any, takes the window.
    virtual void checkInsideView(const void* sender) = 0;

protected:
    ~KDSnapAreaDragTarget() = default;
};
