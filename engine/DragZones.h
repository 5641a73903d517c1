#pragma once
// The arithmetic of the drag decision over plain values: the widths of the
// edge bands, the zone under the pointer, whether a shown preview is to be
// replaced, and whether it survives the pointer leaving its zone. The
// handler reads the screens and its state, asks these, and acts.
//
// Everything is in screen coordinates (origin at the bottom left of the
// first screen, y up), as the pointer and the screen frames are.

#include "engine/KDSettings.h"
#include "engine/QLNHighlightPosition.h"
#include "platform/foundation/Geometry.h"

#include <cstddef>

namespace engine {

// What the band widths depend on besides the settings.
struct DragBandFacts {
    std::size_t screenCount = 1;
    double stageManagerSnappingIncrease = 0; // the handler's value for the last screen looked at
    bool stageManagerEnabled = false;
    bool stageManagerEnabledButHiding = false;
    bool dockOnLeft = false;
    double menubarHeight = 22;               // the effective height: 0 while the menu bar hides
};

struct DragBands {
    int R = 2;        // edge band, whole points
    double C = 30;    // corner size
    double L = 0;     // strip increase on the left
    double Rx = 0;    // strip increase on the right
    double m = 0;     // menu-bar allowance: 5 while the menu bar hides
    bool S = false;   // the Stage Manager strip counts
};
DragBands dragBandsFor(const DragBandFacts& facts, const KDSettings& settings);

// The corner switches of a title-bar drag; a modifier move gets every corner.
struct CornerSwitches {
    bool topLeft = true, topRight = true, bottomLeft = true, bottomRight = true;
};

// Which row of the zone table decided, for the replacement test.
enum class ZoneRegion { None, BottomRow, LeftBand, RightBand, TopOfScreen };

struct ZoneDecision {
    QLNHighlightPosition position = HighlightPosition::None;
    ZoneRegion region = ZoneRegion::None;
};

struct ZoneScreen {
    ns::Rect frame;
    ns::Rect visibleFrame;     // the screen's own visible frame (not the usable one)
    bool menuBarTop = true;    // the first screen, or every screen has its own menu bar
};
ZoneDecision decideZone(const DragBands& bands, const ZoneScreen& screen, ns::Point pointer,
                        bool grabStartedByDrag, const CornerSwitches& corners);

// With a preview of final frame ff shown, whether the decided zone asks for
// a new one. f the screen's frame, vf its usable frame.
bool replacementRequested(const ZoneDecision& zone, const ns::Rect& ff, const ns::Rect& f, const ns::Rect& vf,
                          bool menuBarTop, double rightSnapSize);

// The pointer left the zone of the shown preview (position), tested on one
// screen that holds (mx, my - 1).
enum class LeavingVerdict {
    Keep,           // the preview stays
    Freeze,         // the bottom 10 points of a screen: nothing changes at all
    Close,
    CloseRightStrip, // closed at the strip on the right: that side stays off
    CloseLeftStrip,
};
struct LeavingFacts {
    bool stripCountsForEdgeOnly = false; // MVLStageManagerSnapOnlyAtEdge with the strip counting
    bool dockOnLeft = false;
};
LeavingVerdict leavingVerdict(const DragBands& bands, const ns::Rect& f, ns::Point pointer,
                              QLNHighlightPosition position, const LeavingFacts& facts);

} // namespace engine
