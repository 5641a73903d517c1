#pragma once
// Cursors: the program sets the cursor the system shows, or pushes one and
// pops back to the one before. A cursor is its name, its hot spot and its
// image size; the resize cursors are those the system shows over a
// window's edges (20 × 20 points, hot spot at (9, 9)).

#include "platform/foundation/Geometry.h"

#include <string>

namespace ns {

class Cursor {
public:
    Cursor(std::string name, Point hotSpot, Size imageSize)
        : name_(std::move(name)), hotSpot_(hotSpot), imageSize_(imageSize) {}

    static Cursor arrowCursor();
    static Cursor IBeamCursor();
    static Cursor pointingHandCursor();
    static Cursor crosshairCursor();
    static Cursor openHandCursor();
    static Cursor closedHandCursor();
    static Cursor resizeLeftRightCursor();
    static Cursor resizeUpDownCursor();
    static Cursor resizeLeftCursor();
    static Cursor resizeRightCursor();
    static Cursor resizeUpCursor();
    static Cursor resizeDownCursor();

    // The cursor the program set last (the arrow at first), and the one
    // the system shows now, whoever set it.
    static Cursor currentCursor();
    static Cursor currentSystemCursor();

    const std::string& name() const { return name_; }
    Point hotSpot() const { return hotSpot_; }
    Size imageSize() const { return imageSize_; }

    // Shows this cursor.
    void set() const;
    // Shows this cursor and remembers the one before, which pop shows again.
    void push() const;
    static void pop();


    friend bool operator==(const Cursor&, const Cursor&) = default;

private:
    std::string name_;
    Point hotSpot_;
    Size imageSize_;
};

} // namespace ns
