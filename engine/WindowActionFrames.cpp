/*
 * Works out which screen a window action applies to and the frame, in global coordinates, that the
 * window gets there. planWindowAction runs the whole road: source screen, target screen, usable
 * and base rectangle, then a frame whose x, width and height come from horizontalFor and whose y
 * comes from verticalFor. targetFramesForAction corrects that frame for drawer, fixed size, bottom
 * edge and title bar, in that order, because a later step may override an earlier one.
 * correctReadBack belongs after placing and works from where the window really landed. No state is
 * kept between calls, so the same input gives the same plan.
 */
#include "engine/WindowActionFrames.h"

#include "engine/WindowActionTable.h"

#include <cmath>

namespace engine {

namespace wa = WindowAction;

namespace {

// An auto-hidden Dock insets the usable frame by less than this; a shown
// one by more.
constexpr double kHiddenDockInsetLimit = 7;
// What the four-points settings keep free next to a hidden Dock on the left.
constexpr double kFourFreePoints = 4;

// An auto-hidden Dock on the left moves the usable frame in by a few points.
bool hiddenDockOffset(double frameX, double usableX) {
    // Both bounds are exclusive: with the screen at x 0, a usable frame at 4 counts as a hidden
    // Dock, while 0 (no inset), 7 or 70 do not.
    const double d = std::fabs(frameX - usableX);
    return d > 0 && d < kHiddenDockInsetLimit;
}

const WindowActionFacts* factsOf(QLNWindowActionID a) { return windowActionFacts(a); }

bool isLowerRow(QLNWindowActionID a) {
    const auto* f = factsOf(a);
    return f && f->row == Row::Lower;
}

Side sideOf(QLNWindowActionID a) {
    const auto* f = factsOf(a);
    return f ? f->side : Side::None;
}

// An id that is not handled by a frame reads as None whatever its table row says, so callers can
// compare rules without checking the handling themselves.
HorizontalRule horizontalRuleOf(QLNWindowActionID a) {
    const auto* f = factsOf(a);
    return f && f->handling == Handling::Frame ? f->horizontal : HorizontalRule::None;
}

// y is missing because it cannot be settled here: for the lower row it depends on the height,
// which verticalFor receives afterwards.
struct Horizontal {
    double x, width, height;
};

// The width fraction of a quarter: the lower quarters have sizes of their own.
double cornerFraction(Row row, const AppSnapValues& app, bool left) {
    if (row == Row::Lower) return left ? app.bottomLeftSnapSize : app.bottomRightSnapSize;
    return left ? app.topLeftSnapSize : app.topRightSnapSize;
}

// x, width and height of the actions that divide the base rectangle.
std::optional<Horizontal> horizontalFor(QLNWindowActionID a, const KDSettings& s, const AppSnapValues& app,
                                        const ns::Rect& B, const ns::Rect& vf, const ns::Rect& w) {
    const auto* facts = factsOf(a);
    if (!facts || facts->handling != Handling::Frame) return std::nullopt;
    const double p = s.padding;
    const double W0 = w.width(), H0 = w.height();
    double height = 0;
    // With a usable height of 800 and p = 8, a half is 394 high. verticalFor puts the upper one at
    // 4 to 398 and the lower one at 402 to 796, so p/2 stays free above, between and below. The
    // factor 0.75 and the offsets there must change together.
    switch (facts->row) {
    case Row::Full: height = vf.height() - p; break;
    case Row::Upper:
    case Row::Lower: height = vf.height() / 2 - 0.75 * p; break;
    case Row::Centred:
    case Row::Top:
    case Row::KeptOffset: height = H0; break;
    }
    using H = HorizontalRule;
    switch (facts->horizontal) {
    case H::Maximize:
        // This skips the height computed above, which has p taken off. verticalFor tests the same
        // setting and drops its p/2; if one of them changed alone, the window would miss the top
        // or the bottom edge.
        if (s.noPaddingForMaximize) return Horizontal{B.minX(), B.width(), vf.height()};
        return Horizontal{B.minX() + p / 2, B.width() - p, height};
    case H::FullWidth: return Horizontal{B.minX() + p / 2, B.width() - p, height};
    case H::LeftFraction: return Horizontal{B.minX() + p / 2, app.leftSnapSize * B.width() - 0.75 * p, height};
    case H::RightFraction:
        // With B 1200 wide from x 0, p = 12 and both fractions 0.5, the left half runs from 6 to
        // 597 and the right one from 604 to 1195. The fractions are independent settings, so the
        // two sides leave a gap only when they add up to no more than 1.
        return Horizontal{B.minX() + (1 - app.rightSnapSize) * B.width() + p / 3,
                          app.rightSnapSize * B.width() - 0.75 * p, height};
    case H::LeftCornerFraction: {
        const double f = cornerFraction(facts->row, app, true);
        return Horizontal{B.minX() + p / 2, f * B.width() - 0.75 * p, height};
    }
    case H::RightCornerFraction: {
        const double f = cornerFraction(facts->row, app, false);
        return Horizontal{B.minX() + (1 - f) * B.width() + p / 3, f * B.width() - 0.75 * p, height};
    }
    case H::Centred: return Horizontal{B.minX() + (B.width() - W0) / 2, W0, height};
    // With B 1200 wide and p = 12 the thirds run from 4 to 398, 404 to 798 and 804 to 1198, which
    // leaves p/2 between neighbours.
    case H::LeftThird: return Horizontal{B.minX() + p / 3, B.width() / 3 - p / 2, height};
    case H::MiddleThird: return Horizontal{B.minX() + B.width() / 3 + p / 3, B.width() / 3 - p / 2, height};
    case H::RightThird:
        return Horizontal{B.minX() + B.width() - B.width() / 3 + p / 3, B.width() / 3 - p / 2, height};
    // Dividing by 1.5 gives two thirds: 1200 becomes 800, so this runs from 4 to 798 at p = 12 and
    // meets the right third, at 804, with the usual gap.
    case H::LeftTwoThirds: return Horizontal{B.minX() + p / 3, B.width() / 1.5 - p / 2, height};
    case H::RightTwoThirds:
        return Horizontal{B.minX() + B.width() - B.width() / 1.5 + p / 3, B.width() / 1.5 - p / 2, height};
    case H::LeftKeepingSize: return Horizontal{B.minX() + p / 2, W0, height};
    case H::RightKeepingSize: return Horizontal{B.minX() + B.width() - W0 - p / 2, W0, height};
    // Only the height changes; the window stays where it is across.
    case H::KeepX: return Horizontal{w.minX(), W0, height};
    // The move takes its x from the source screen, which is not known here; frameForAction sends
    // it to frameForMoveToNextMonitor before it gets this far.
    case H::MoveToNextMonitor:
    case H::None: return std::nullopt;
    }
    return std::nullopt;
}

// y in global coordinates, below the menu bar where it takes room.
double verticalFor(QLNWindowActionID a, const ScreenLayout& layout, const KDSettings& s,
                   const ActionScreens& sc, const ns::Rect& w, double height) {
    const double p = s.padding;
    const double top = globalTopOfScreen(layout.screens, sc.target);
    const double m = menubarCountsOnScreen(layout, sc.target) ? menubarHeightForScreen(layout, sc.target) : 0;
    const double y0 = top + m + p / 2;

    const auto* facts = factsOf(a);
    if (facts && facts->horizontal == HorizontalRule::Maximize && s.noPaddingForMaximize) return y0 - p / 2;
    const Row row = facts ? facts->row : Row::Full;
    // The lower row starts below the upper one on every screen: the menu
    // bar counted once and the usable height halved, as on the first.
    if (row == Row::Lower) return y0 + height + p / 2;
    // The last term takes back the p/2 inside y0, so padding does not shift a centred window. With
    // a base height of 800, a window height of 400, a menu bar of 24 and the screen's top at 0, y
    // is 224.
    if (row == Row::Centred) return y0 + (sc.base.height() - w.height()) / 2 - p / 2;
    return y0;
}

// A move to the next monitor keeps the window's offsets from the left and
// the top edge of its screen and its size.
ns::Rect frameForMoveToNextMonitor(const ScreenLayout& layout, const KDSettings& settings,
                                   const ns::Rect& w, const ActionScreens& sc) {
    const ScreenValue& Sc = layout.screens[sc.source];
    // The offset is counted from the usable edge, so a window 100 points right of a shown Dock
    // lands 100 points right of the target's base edge. With a hidden Dock the screen's own edge
    // is used, matching what baseRectangle does for the target.
    double cx = getReallyVisibleFrameForScreen(layout, sc.source, settings).minX();
    if (hiddenDockOffset(Sc.frame.minX(), cx)) cx = Sc.frame.minX();
    // The offsets are taken as differences rather than as differences of
    // magnitudes, so screens that straddle x = 0 and screens whose height
    // differs from the first screen's keep them too.
    const double x = sc.base.minX() + std::floor(std::fabs(w.minX() - cx));
    const double fromTop = w.minY() - globalTopOfScreen(layout.screens, sc.source);
    const double y = globalTopOfScreen(layout.screens, sc.target) + fromTop;
    return ns::Rect{x, y, w.width(), w.height()};
}

} // namespace

ns::Point windowCentreForAction(const ScreenLayout& layout, const KDSettings&, const ns::Rect& windowGlobal) {
    // The flip uses the first screen's height even for a window on another screen, because global
    // y is counted from the top of the first one.
    return windowCentreInScreenCoordinates(windowGlobal, firstScreenHeight(layout.screens));
}

SourceScreenChoice chooseSourceScreen(const std::vector<ScreenValue>& screens, QLNWindowActionID action,
                                      bool isSmooth, ns::Point windowCentre, ns::Point pointer,
                                      bool mouseSnappedPending, const KDSettings& settings) {
    SourceScreenChoice out;
    out.action = action;
    for (ScreenIndex i = 0; i < screens.size(); ++i) {
        const ns::Rect f = grownScreenFrame(screens[i]);
        // This test stands before the rewrite of 9 to 8 below. A 9 therefore asks for the warning
        // only once a second screen is tested; one that is found on the first screen leaves as an
        // 8 without it.
        if (out.action == wa::MoveToNextMonitor && !settings.nextMonitorMoveWarningShowed)
            out.queueMoveWarning = true;

        // Next-monitor actions go by the window's centre, and the pointer counts for them only in
        // a smooth call with a snap pending. With windowActionOnMouseMonitor set, other actions
        // match no screen unless the call is smooth; the empty source then makes the handler ask
        // again with isSmooth inverted, and the pointer decides.
        bool found;
        if (isNextMonitorAction(out.action))
            found = ns::pointInRect(windowCentre, f) ||
                    (mouseSnappedPending && isSmooth && ns::mouseInRect(pointer, f));
        else if (settings.windowActionOnMouseMonitor)
            found = isSmooth && ns::mouseInRect(pointer, f);
        else
            found = isSmooth ? ns::mouseInRect(pointer, f) : ns::pointInRect(windowCentre, f);

        // While the first screen is tested a 9 is an ordinary action.
        if (i == 0 && out.action == wa::MoveToNextMonitorFromSecond) out.action = wa::MoveToNextMonitor;
        if (found) {
            // The first match wins, so where grown frames overlap the order of the screens
            // decides.
            out.source = i;
            break;
        }
    }
    return out;
}

TargetScreenChoice targetScreenFor(std::size_t screenCount, ScreenIndex source, QLNWindowActionID action) {
    // The test for zero screens also keeps the modulo below from dividing by zero.
    if (!isNextMonitorAction(action) || screenCount == 0) return {source, action};
    // The index wraps: of three screens, source 2 leads to 0, and a single screen leads to itself.
    // Once the screen is chosen, centring there is plain centring, so the later steps need no case
    // of their own for it.
    return {(source + 1) % screenCount, action == wa::CenterOnNextMonitor ? wa::Center : action};
}

ns::Rect baseRectangle(const ScreenValue& target, const ns::Rect& usable, const KDSettings& settings) {
    if (!hiddenDockOffset(target.frame.minX(), usable.minX())) return usable;
    // The four free points are measured from the screen's own left edge, so
    // the setting also holds on a screen left of the first one.
    const bool keepFourPoints = settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide ||
                                settings.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide;
    // Either of the two settings is enough, but the inset must be exactly 4. An inset of 3 still
    // yields the whole frame, and so does 4 with both settings off.
    if (keepFourPoints && usable.minX() - target.frame.minX() == kFourFreePoints) return usable;
    return target.frame;
}

DockPosition dockPositionFor(const ScreenValue& target, const ns::Rect& usable) {
    const ns::Rect& f = target.frame;
    // The left edges tell the sides apart. A frame 1440 wide with 1370 usable from the same x has
    // a Dock of 70 on the right; if the usable frame starts further right, the Dock is on the
    // left, which includes the few points of a hidden one. Equal widths fall through to none or
    // bottom.
    if (f.minX() == usable.minX() && f.width() > usable.width()) return {kDockOnRight, f.width() - usable.width()};
    if (f.minX() < usable.minX() && f.width() > usable.width()) return {kDockOnLeft, kDockWidthOfLeftDock};
    return {};
}

// Both indices must lie within layout.screens, as chooseSourceScreen and targetScreenFor give
// them. The usable frame has to be set first, since the base rectangle is derived from it.
ActionScreens resolveActionScreens(const ScreenLayout& layout, const KDSettings& settings,
                                   ScreenIndex source, ScreenIndex target) {
    ActionScreens sc;
    sc.source = source;
    sc.target = target;
    sc.usable = getReallyVisibleFrameForScreen(layout, target, settings);
    sc.base = baseRectangle(layout.screens[target], sc.usable, settings);
    return sc;
}

bool nextMonitorKeepsSize(const std::vector<ScreenValue>& screens, ScreenIndex source, ScreenIndex target) {
    // Whole frames are compared, not usable ones, so a Dock or menu bar on one of the screens does
    // not prevent the move.
    return screens[source].frame.size == screens[target].frame.size;
}

std::optional<ns::Rect> frameForAction(const ScreenLayout& layout, const KDSettings& settings,
                                       const AppSnapValues& app, QLNWindowActionID action,
                                       const ns::Rect& windowGlobal, const ActionScreens& screens) {
    if (screens.source >= layout.screens.size() || screens.target >= layout.screens.size())
        return std::nullopt;
    if (horizontalRuleOf(action) == HorizontalRule::MoveToNextMonitor) {
        if (!nextMonitorKeepsSize(layout.screens, screens.source, screens.target)) return std::nullopt;
        return frameForMoveToNextMonitor(layout, settings, windowGlobal, screens);
    }
    // The order matters: verticalFor needs the finished height to place the lower row under the
    // upper one.
    auto h = horizontalFor(action, settings, app, screens.base, screens.usable, windowGlobal);
    if (!h) return std::nullopt;
    const double y = verticalFor(action, layout, settings, screens, windowGlobal, h->height);
    return ns::Rect{h->x, y, h->width, h->height};
}

ns::Rect adjustForDrawer(ns::Rect frame, double d) {
    // For a window 500 wide, a drawer of 30 leaves x alone and makes it 470; a drawer of -30 also
    // moves x right by 30, so the right edge stays put.
    if (d > 0) {
        frame.size.width -= d;
    } else if (d < 0) {
        frame.origin.x += std::fabs(d);
        frame.size.width -= std::fabs(d);
    }
    return frame;
}

ns::Rect alignWindowOfFixedSize(ns::Rect frame, const ScreenLayout& layout, const KDSettings& settings,
                                QLNWindowActionID action, const ns::Rect& w, const ActionScreens& sc,
                                bool sizeSettable) {
    const double p = settings.padding;
    const ns::Rect& B = sc.base;
    // Uses the window's own width, not the frame's, which the drawer may have narrowed. With B
    // from 0 to 1200, a width of 500 and p = 12, x is 694 and the window ends at 1194.
    const double rightAligned = B.minX() + B.width() - w.width() - p / 2;
    if (!sizeSettable) {
        if (sideOf(action) == Side::Right) frame.origin.x = rightAligned;
        if (isLowerRow(action)) {
            // The base rectangle's bottom in global terms, on whichever screen;
            // on the first screen this is frame height - H0 - B.y - p/2.
            const ScreenValue& T = layout.screens[sc.target];
            const double top = globalTopOfScreen(layout.screens, sc.target);
            // B.minY() less the screen's minY is the room kept free at the bottom, since y runs up
            // there. With a screen 900 high from top 0, 50 of such room, a window of 300 and p =
            // 12, y is 544 and the window ends at 844, 6 above that room.
            frame.origin.y = top + T.frame.height() - w.height() - (B.minY() - T.frame.minY()) - p / 2;
        }
    }
    // Drawn against the right edge whatever its drawer did to it.
    if (horizontalRuleOf(action) == HorizontalRule::RightKeepingSize) frame.origin.x = rightAligned;
    return frame;
}

ns::Rect clampToBottomOfBase(ns::Rect frame, const std::vector<ScreenValue>& screens, const ns::Rect& base) {
    const ns::Rect F = flippedScreenBounds(screens, base);
    // Moves the frame up without shrinking it: with the bottom at 900, a frame at 700 that is 300
    // high goes to 600. A tall frame may pass the top edge this way, which the next step corrects.
    if (frame.maxY() > F.maxY()) frame.origin.y = F.maxY() - frame.height();
    return frame;
}

ns::Rect keepTitleBarOnUsableFrame(ns::Rect frame, const std::vector<ScreenValue>& screens, const ns::Rect& usable) {
    const ns::Rect F = flippedScreenBounds(screens, usable);
    // Has to run after clampToBottomOfBase, so that the top edge wins. A frame 1000 high over a
    // bottom at 900 was moved to -100; with the usable top at 24 it ends up at 24.
    if (frame.minY() < F.minY()) frame.origin.y = F.minY();
    return frame;
}

std::optional<TargetFrames> targetFramesForAction(const ScreenLayout& layout, const KDSettings& settings,
                                                  const AppSnapValues& app, QLNWindowActionID action,
                                                  const ns::Rect& windowGlobal, const ActionScreens& screens,
                                                  bool sizeSettable, double drawerWidth) {
    auto f = frameForAction(layout, settings, app, action, windowGlobal, screens);
    if (!f) return std::nullopt;
    TargetFrames out;
    out.recorded = *f;
    ns::Rect placed = adjustForDrawer(*f, drawerWidth);
    placed = alignWindowOfFixedSize(placed, layout, settings, action, windowGlobal, screens, sizeSettable);
    placed = clampToBottomOfBase(placed, layout.screens, screens.base);
    out.placed = keepTitleBarOnUsableFrame(placed, layout.screens, screens.usable);
    return out;
}

ActionPlan planWindowAction(const ScreenLayout& layout, const KDSettings& settings, const AppSnapValues& app,
                            const ActionRequest& r) {
    ActionPlan plan;
    const ns::Point c = windowCentreForAction(layout, settings, r.window);
    plan.choice = chooseSourceScreen(layout.screens, r.action, r.isSmooth, c, r.pointer,
                                     r.mouseSnappedPending, settings);
    // Set before the return below, so that a second attempt receives the rewritten action and not
    // the requested one.
    plan.action = plan.choice.action;
    if (!plan.choice.source) return plan;

    const auto t = targetScreenFor(layout.screens.size(), *plan.choice.source, plan.choice.action);
    plan.action = t.action;
    plan.screens = resolveActionScreens(layout, settings, *plan.choice.source, t.target);
    plan.dock = dockPositionFor(layout.screens[t.target], plan.screens.usable);
    // frameForAction would give no frame here either; the flag lets the handler tell this case,
    // which it answers by centring, from an action that has no frame at all.
    if (plan.action == wa::MoveToNextMonitor &&
        !nextMonitorKeepsSize(layout.screens, plan.screens.source, plan.screens.target)) {
        plan.centerOnNextMonitorInstead = true;
        return plan;
    }
    if (!frameForAction(layout, settings, app, plan.action, r.window, plan.screens)) return plan;
    // Asked only now: an action that ends before its frame costs the
    // application no requests for them.
    const double drawer = r.drawerWidth ? r.drawerWidth() : 0;
    plan.sizeSettable = r.sizeSettable ? r.sizeSettable() : true;
    plan.frames = targetFramesForAction(layout, settings, app, plan.action, r.window, plan.screens,
                                        plan.sizeSettable, drawer);
    return plan;
}

ReadBackCorrection correctReadBack(const ScreenLayout& layout, const KDSettings& settings,
                                   const AppSnapValues& app, QLNWindowActionID action,
                                   const ActionScreens& sc, const ns::Rect& landed) {
    ReadBackCorrection out{landed.origin, false};
    // x and y refer into out.position, so each correction below works on the result of the one
    // before. Of vf only the horizontal extent is used, since its y runs up while the landed
    // frame's runs down.
    double& x = out.position.x;
    double& y = out.position.y;
    const double w = landed.width();
    const ns::Rect& vf = sc.usable;

    if (sc.target < layout.screens.size() && menubarCountsOnScreen(layout, sc.target) && y == 0 &&
        action != wa::MaximizeOnNextMonitor) {
        y += menubarHeightForScreen(layout, sc.target);
        out.placeAgain = true;
    }
    if (x + w > vf.maxX()) {
        x -= (x + w) - vf.maxX();
        // Pulling a right-side window left would make it overlap the left half.
        out.placeAgain = !settings.QLNDontOverlap;
    }
    // Past the middle the window is placed again in any case, but moved only if it is also more
    // than a point wider than its own setting. With vf 1200 wide from 0 and a fraction of 0.5, a
    // window landing 620 wide goes to x -20, so that it ends at 600. With a fraction of 0.6 one
    // 700 wide keeps its x.
    if (settings.QLNDontOverlap && sideOf(action) == Side::Left && x + w > vf.minX() + vf.width() / 2) {
        out.placeAgain = true;
        bool pull = false;
        switch (horizontalRuleOf(action)) {
        case HorizontalRule::LeftKeepingSize: pull = true; break;
        case HorizontalRule::LeftFraction: pull = x + w > vf.minX() + app.leftSnapSize * vf.width() + 1; break;
        case HorizontalRule::LeftCornerFraction:
            pull = x + w > vf.minX() + cornerFraction(isLowerRow(action) ? Row::Lower : Row::Upper, app, true) * vf.width() + 1;
            break;
        default: break;
        }
        if (pull) x = vf.minX() + vf.width() / 2 - w;
    }
    return out;
}

QLNWindowActionID nextCycleAction(QLNWindowActionID last, bool cycleQuarters) {
    // Without quarters the cycle is maximize, right half, left half and back. The last action may
    // still be a quarter, started some other way: top right and bottom left go on to the half on
    // their side, the others to maximize.
    if (!cycleQuarters) {
        switch (last) {
        case wa::Maximize: return wa::RightHalf;
        case wa::RightHalf: return wa::LeftHalf;
        case wa::TopRightQuarter: return wa::RightHalf;
        case wa::BottomLeftQuarter: return wa::LeftHalf;
        default: return wa::Maximize;
        }
    }
    switch (last) {
    case wa::Maximize: return wa::TopRightQuarter;
    case wa::TopRightQuarter: return wa::RightHalf;
    case wa::RightHalf: return wa::BottomRightQuarter;
    case wa::BottomRightQuarter: return wa::BottomLeftQuarter;
    case wa::BottomLeftQuarter: return wa::LeftHalf;
    case wa::LeftHalf: return wa::TopLeftQuarter;
    // Closes the circle after the top left quarter, and starts it for any action outside the
    // cycle.
    default: return wa::Maximize;
    }
}

} // namespace engine
