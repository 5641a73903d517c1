/*
 * Keeps the program's current cursor and a stack of earlier ones in per-process state, and passes
 * each change to the window server backend. Setting, pushing and popping all go through one helper
 * that records the cursor and then sends its name, hot spot and size. The current cursor is read
 * back from that record, while the system cursor is asked of the server, so the two can differ.
 */
#include "platform/appkit/Cursor.h"

#include "platform/foundation/ProcessState.h"

#include "platform/appkit/WindowServerBackend.h"
#include "platform/quartz/Cursor.h"

#include <vector>

namespace ns {

namespace {

constexpr Size kResizeSize{20, 20};
constexpr Point kResizeHotSpot{9, 9};

struct CursorState {
    std::vector<Cursor> stack;
    Cursor current = Cursor::arrowCursor();
};

CursorState& state() { return processState("AppKit").piece<CursorState>(); }

void show(const Cursor& c) {
    state().current = c;
    windowServerBackend().setSystemCursor(c.name(), c.hotSpot(), c.imageSize());
}

} // namespace

Cursor Cursor::arrowCursor() { return {"arrow", {4, 4}, {17, 23}}; }
Cursor Cursor::IBeamCursor() { return {"IBeam", {4, 9}, {9, 18}}; }
Cursor Cursor::pointingHandCursor() { return {"pointingHand", {6, 1}, {17, 18}}; }
Cursor Cursor::crosshairCursor() { return {"crosshair", {11, 11}, {23, 23}}; }
Cursor Cursor::openHandCursor() { return {"openHand", {8, 8}, {16, 16}}; }
Cursor Cursor::closedHandCursor() { return {"closedHand", {8, 8}, {16, 16}}; }
Cursor Cursor::resizeLeftRightCursor() { return {"resizeLeftRight", kResizeHotSpot, kResizeSize}; }
Cursor Cursor::resizeUpDownCursor() { return {"resizeUpDown", kResizeHotSpot, kResizeSize}; }
Cursor Cursor::resizeLeftCursor() { return {"resizeLeft", kResizeHotSpot, kResizeSize}; }
Cursor Cursor::resizeRightCursor() { return {"resizeRight", kResizeHotSpot, kResizeSize}; }
Cursor Cursor::resizeUpCursor() { return {"resizeUp", kResizeHotSpot, kResizeSize}; }
Cursor Cursor::resizeDownCursor() { return {"resizeDown", kResizeHotSpot, kResizeSize}; }

Cursor Cursor::currentCursor() { return state().current; }

Cursor Cursor::currentSystemCursor() {
    const cg::SystemCursor c = cg::currentSystemCursor();
    return {c.name, c.hotSpot, c.imageSize};
}

void Cursor::set() const { show(*this); }

void Cursor::push() const {
    // Saves the cursor being replaced, not this one, and must run before show overwrites it. With
    // the arrow current, pushing IBeam stores the arrow, and pop brings the arrow back.
    state().stack.push_back(state().current);
    show(*this);
}

// Popping past the bottom leaves the arrow, as the platform does.
void Cursor::pop() {
    auto& s = state().stack;
    if (s.empty()) {
        show(arrowCursor());
        return;
    }
    // Copied out because pop_back destroys the element.
    const Cursor previous = s.back();
    s.pop_back();
    show(previous);
}

} // namespace ns
