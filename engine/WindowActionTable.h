#pragma once
// What the engine knows of each window action, in one row per id: how the
// action divides the screen across, which row it takes, which side the
// read-back and fixed-size rules treat it as on, whether its new size is
// kept for snap back, whether it goes to the next monitor, and who handles
// it. Every rule of the engine asks this table rather than listing ids of
// its own, so an action is described in one place.

#include "engine/QLNWindowActionID.h"

#include <span>

namespace engine {

// x and width of a frame, as parts of the base rectangle B (p the padding,
// W0 the window's own width).
enum class HorizontalRule {
    None,                 // no x of its own: the window's x and width stay
    Maximize,             // B.x + p/2, B.w - p (all of B without padding when asked)
    FullWidth,            // B.x + p/2, B.w - p
    LeftFraction,         // the application's left fraction L of B
    RightFraction,        // its right fraction R, against the right edge
    LeftCornerFraction,   // its top-left fraction TL
    RightCornerFraction,  // its top-right fraction TR, against the right edge
    Centred,              // centred across B, width kept
    LeftThird,
    MiddleThird,
    RightThird,
    LeftTwoThirds,
    RightTwoThirds,
    LeftKeepingSize,      // against the left edge, size kept
    RightKeepingSize,     // against the right edge, size kept
    KeepX,                // x and width kept, height changed
    MoveToNextMonitor,    // offsets from the screen's edges and size kept
};

// Height and y of a frame.
enum class Row {
    Full,        // the usable height, below the menu bar
    Upper,       // the upper half
    Lower,       // the lower half
    Centred,     // height kept, centred down
    Top,         // height kept, at the top
    KeptOffset,  // height kept at the same distance from the top (a move)
};

// The side a window is snapped to, as far as the read-back (a left-side
// window may be kept out of the right half) and windows of fixed size
// (a right-side one is aligned by its right edge) care.
enum class Side { None, Left, Right };

enum class Handling {
    Frame,        // the engine computes a frame and places the window
    Command,      // the engine runs it without a frame: quit, hide, close, minimize, cycle
    SnapBack,     // the restore of the old size and position
    Elsewhere,    // menus, layouts, floating copies, no action: the engine leaves them
};

struct WindowActionFacts {
    QLNWindowActionID id;
    HorizontalRule horizontal;
    Row row;
    Side side;
    bool recordsNewSize;  // snap back is to restore the size from before
    bool nextMonitor;     // takes the screen after the window's own
    Handling handling;
};

// Every id of the vocabulary, in id order.
std::span<const WindowActionFacts> windowActionTable();
// The row of an id; none for ids outside the vocabulary.
const WindowActionFacts* windowActionFacts(QLNWindowActionID id);

// Shorthands over the table; ids outside the vocabulary answer as the
// engine treats them (no frame, not next-monitor, size recorded).
bool isNextMonitorAction(QLNWindowActionID id);
bool recordsNewSize(QLNWindowActionID id);
bool engineHandles(QLNWindowActionID id); // a frame, a command or the restore

} // namespace engine
