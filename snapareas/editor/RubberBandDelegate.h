#pragma once
// What the rectangle editor tells whoever stores the rectangle (the display's
// Snap Area window controller).

#include "platform/foundation/Geometry.h"

class RubberBandDelegate {
public:
    virtual ~RubberBandDelegate() = default;
    // The rectangle after a move, resize, nudge, undo or redo.
    virtual void changedFrame(const ns::Rect& rect) = 0;
    // A rectangle has just been placed in the editor.
    virtual void changedFrame() = 0;
};
