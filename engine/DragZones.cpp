/*
 * Decides from plain numbers which snapping zone the pointer is in and what becomes of a preview
 * already shown. The band widths are worked out first, and both the entering and the leaving test
 * take them, so the two agree on where an edge lies. The entering test goes through its regions in
 * a fixed order and the first match wins. Its answer, position and region together, feeds the
 * replacement test. No state is kept between calls.
 */
#include "engine/DragZones.h"

#include <cmath>

namespace engine {

namespace hp = HighlightPosition;

namespace {

// The band on the far side of a corner and the rows of the table.
constexpr double kCornerReach = 30;
// On entering, this strip beside the left edge band gives corners only; on leaving, it is the
// slack that stops a preview from flickering at the border.
constexpr double kBandReach = 11;
constexpr double kBottomRow = 10;
constexpr double kStripBottomRow = 40;
constexpr double kFirstScreenTop = 12;
constexpr double kOtherScreenTop = 9;
constexpr double kHiddenMenubarAllowance = 5;
constexpr int kSingleScreenBand = 2;
constexpr int kSeveralScreensBand = 10;

} // namespace

DragBands dragBandsFor(const DragBandFacts& facts, const KDSettings& s) {
    DragBands b;
    const int area = static_cast<int>(s.recognitionArea);
    // With a recognitionArea of 5, two screens give 15 and a single one gives 7, or 2 when
    // QLNIncreaseSnappingArea is on. A fraction in the setting is cut off before the sum.
    if (facts.screenCount >= 2) b.R = area + kSeveralScreensBand;
    else if (facts.screenCount == 1) b.R = s.QLNIncreaseSnappingArea ? kSingleScreenBand : area + kSingleScreenBand;
    else b.R = kSingleScreenBand;
    // Whole-number division: an R of 15 adds 2 to the corner, an R below 6 adds nothing.
    b.C = s.cornerArea + static_cast<double>(b.R / 6);
    // The increase goes to the side away from the Dock and already contains R, which the tests add
    // once more. An increase of 20 with R 15 gives L 35, so the left edge answers up to 50 points
    // in.
    const double I = facts.stageManagerEnabled ? facts.stageManagerSnappingIncrease + b.R : 0;
    if (facts.dockOnLeft) b.Rx = I;
    else b.L = I;
    b.m = facts.menubarHeight == 0 ? kHiddenMenubarAllowance : 0;
    if (facts.stageManagerEnabledButHiding) b.S = s.MVLStageManagerLeaveGapEvenIfHiding;
    else b.S = facts.stageManagerEnabled && s.MVLStageManagerLeaveGap;
    return b;
}

ZoneDecision decideZone(const DragBands& b, const ZoneScreen& screen, ns::Point p, bool byDrag,
                        const CornerSwitches& corners) {
    const ns::Rect& f = screen.frame;
    const double fx = f.minX(), fy = f.minY(), fw = f.width(), fh = f.height();
    const double R = b.R, C = b.C, L = b.L, Rx = b.Rx, m = b.m;
    const bool bottomLeft = !byDrag || corners.bottomLeft;
    const bool bottomRight = !byDrag || corners.bottomRight;
    const bool topLeft = !byDrag || corners.topLeft;
    const bool topRight = !byDrag || corners.topRight;
    const double bottomRow = b.S ? std::fabs(fy - screen.visibleFrame.minY()) + kStripBottomRow : kBottomRow;

    // Each path in this row returns, so the side bands never see a pointer this low; a corner that
    // is switched off gives None here, not an edge. With L 0, R 15 and C 32 the left corner
    // reaches 77 points.
    if (p.y < fy + bottomRow) {
        if (bottomLeft && p.x < fx + L + R + C + kCornerReach) return {hp::BottomLeft, ZoneRegion::BottomRow};
        if (bottomRight && p.x > fx + fw - C - R - Rx - kCornerReach) return {hp::BottomRight, ZoneRegion::BottomRow};
        return {hp::None, ZoneRegion::BottomRow};
    }
    // With L 0 and R 15 the edge itself ends at 15 points. From there to 26 only the corners
    // answer, and the rest is None, which also keeps the top row from claiming these points.
    if (p.x <= fx + L + R + kBandReach) {
        if (bottomLeft && p.y <= fy + C) return {hp::BottomLeft, ZoneRegion::LeftBand};
        if (topLeft && p.y >= fy + fh - C) return {hp::TopLeft, ZoneRegion::LeftBand};
        if (p.x <= fx + L + R) return {hp::LeftEdge, ZoneRegion::LeftBand};
        return {hp::None, ZoneRegion::LeftBand};
    }
    if (p.x >= fx + fw - R - Rx) {
        if (bottomRight && p.y <= fy + C) return {hp::BottomRight, ZoneRegion::RightBand};
        if (topRight && p.y >= fy + fh - C) return {hp::TopRight, ZoneRegion::RightBand};
        return {hp::RightEdge, ZoneRegion::RightBand};
    }
    if (screen.menuBarTop) {
        // The allowance makes the zone thinner: 12 points normally, 7 when m is 5.
        if (p.y > fy + fh - kFirstScreenTop + m) {
            if (topLeft && p.x < fx + L + C + R) return {hp::TopLeft, ZoneRegion::TopOfScreen};
            if (topRight && p.x > fx + fw - C - R - Rx) return {hp::TopRight, ZoneRegion::TopOfScreen};
            return {hp::TopEdge, ZoneRegion::TopOfScreen};
        }
    } else if (p.y > fy + fh - kOtherScreenTop + m) {
        // The corner switches are not consulted at the top of another screen.
        if (p.x < fx + L + C + R) return {hp::TopLeft, ZoneRegion::TopOfScreen};
        if (p.x > fx + fw - C - R - Rx) return {hp::TopRight, ZoneRegion::TopOfScreen};
        return {hp::TopEdge, ZoneRegion::TopOfScreen};
    }
    return {};
}

// Compares the shown preview's size with what the new zone would give. For a side edge, with a
// usable height of 900 and a screen width of 1440, a preview lower than 460 or wider than 1390 is
// replaced; a half-screen one of full height stays.
bool replacementRequested(const ZoneDecision& zone, const ns::Rect& ff, const ns::Rect& f, const ns::Rect& vf,
                          bool menuBarTop, double rightSnapSize) {
    switch (zone.position) {
    case hp::LeftEdge:
    case hp::RightEdge: return ff.height() < vf.height() / 2 + 10 || ff.width() > f.width() - 50;
    case hp::TopEdge:
        return menuBarTop ? ff.height() < vf.height() / 2 + 10 : ff.width() < vf.width() / 2 + 10;
    case hp::BottomRight:
        // The right band measures against the configured share: at 0.5 on a screen 1000 high, a
        // preview must be higher than 502. The same corner reached from the bottom row uses a
        // plain half, 500.
        if (zone.region == ZoneRegion::RightBand) return ff.height() > f.height() * rightSnapSize + 2;
        return ff.height() > f.height() / 2;
    case hp::BottomLeft:
    case hp::TopLeft:
    case hp::TopRight: return ff.height() > f.height() / 2;
    default: return false;
    }
}

LeavingVerdict leavingVerdict(const DragBands& b, const ns::Rect& f, ns::Point p, QLNHighlightPosition position,
                              const LeavingFacts& facts) {
    const double y = p.y - 1;
    const double fx = f.minX(), fy = f.minY(), fw = f.width(), fh = f.height();
    const double R = b.R, C = b.C, L = b.L, Rx = b.Rx, m = b.m;
    // Comes before the other tests, so neither the strip nor the position can close a preview down
    // here.
    if (fy - 1 < y && y < fy + kBottomRow) return LeavingVerdict::Freeze;
    if (facts.stripCountsForEdgeOnly) {
        const bool rightSide = position == hp::RightEdge || position == hp::BottomRight || position == hp::TopRight;
        const bool leftSide = position == hp::LeftEdge || position == hp::BottomLeft || position == hp::TopLeft;
        // The strip closes the preview while the pointer is still inside the band, so it must be
        // tested before the switch, which would answer Keep. With Rx 35 and R 15 the band is 61
        // points and the strip its outer 42.7.
        if (facts.dockOnLeft && rightSide && p.x > fx + fw - 0.7 * (Rx + R + kBandReach))
            return LeavingVerdict::CloseRightStrip;
        if (!facts.dockOnLeft && leftSide && p.x < fx + 0.7 * (L + R + kBandReach))
            return LeavingVerdict::CloseLeftStrip;
    }
    bool stays = true;
    switch (position) {
    // Wider than the zone that opened it: with L 0 and R 15 the edge is entered at 15 points and
    // left only at 26.
    case hp::LeftEdge: stays = p.x < fx + L + R + kBandReach; break;
    case hp::BottomLeft:
    case hp::TopLeft: stays = p.x < fx + L + C + R + kBandReach - m; break;
    case hp::RightEdge: stays = fx + fw - (Rx + R + kBandReach) < p.x && p.x < fx + fw + kCornerReach; break;
    case hp::BottomRight:
    case hp::TopRight: stays = p.x >= fx + fw - R - Rx - C; break;
    case hp::TopEdge: stays = y >= fy + fh - (15 - m); break;
    default: break;
    }
    return stays ? LeavingVerdict::Keep : LeavingVerdict::Close;
}

} // namespace engine
