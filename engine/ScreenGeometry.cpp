/*
 * Works out usable screen areas and finds screens, purely from the ScreenLayout, settings and
 * points passed in, with no state between calls. The usable frame starts from the visible frame
 * and is trimmed in turn for the Dock, the taskbar strip, the bottom gap and the Stage Manager
 * strip. Window rectangles arrive with y down and are flipped against the first screen's height
 * before the look-ups compare them with screen frames. The directional search at the end picks a
 * starting screen with those look-ups, then walks from neighbour to neighbour.
 */
#include "engine/ScreenGeometry.h"

#include <cmath>

namespace engine {

namespace {

// The pointer refers into the caller's vector, so it holds only while that vector is unchanged.
const ScreenValue* screenAt(const std::vector<ScreenValue>& screens, std::optional<ScreenIndex> i) {
    if (!i || *i >= screens.size()) return nullptr;
    return &screens[*i];
}

// A Dock that auto-hides still insets the visible frame by a few points;
// only a wider difference is a Dock that is shown.
constexpr double kShownDockMinimum = 10;

// Trims at most one side. With a frame bottom of 0, a visible bottom of 70 and a gap of 10, the
// usable area starts at 80 and loses 10 in height. With a visible bottom of 4 nothing is trimmed,
// and the left and right sides are not looked at.
void leaveGapNextToDock(ns::Rect& r, const ScreenValue& s, double gap) {
    const ns::Rect& f = s.frame;
    const ns::Rect& vf = s.visibleFrame;
    // The first side that differs decides, shown or not.
    if (f.minY() != vf.minY()) {
        if (std::fabs(f.minY() - vf.minY()) > kShownDockMinimum) {
            r.origin.y += gap;
            r.size.height -= gap;
        }
    } else if (f.minX() != vf.minX()) {
        if (std::fabs(f.minX() - vf.minX()) > kShownDockMinimum) {
            r.origin.x += gap;
            r.size.width -= gap;
        }
    } else if (f.maxX() != vf.maxX()) {
        // A Dock on the right needs no move of the origin, since the left edge stays where it is.
        if (std::fabs(f.maxX() - vf.maxX()) > kShownDockMinimum) r.size.width -= gap;
    }
}

// The strip counts while it is shown, or while it hides when the user asked
// to keep its room anyway.
bool stripCounts(const ScreenLayout& layout, bool evenIfHiding) {
    const bool on = layout.stageManagerEnabled;
    const bool hiding = layout.stageManagerEnabledButHiding;
    return (on && !hiding) || (hiding && evenIfHiding);
}

// The settings reader keeps whichever of the two values is selected in one
// single-precision value.
double stripValue(const ScreenValue* s, bool absolute, float points, double fraction) {
    // An absolute width needs no screen, whereas a fraction is taken of the full frame width, not
    // the visible one. The narrowing to float shows in the result: 0.1 of 1920 comes out slightly
    // above 192.
    if (absolute) return static_cast<float>(points);
    if (!s) return 0;
    return s->frame.width() * static_cast<double>(static_cast<float>(fraction));
}

} // namespace

ns::Rect getReallyVisibleFrameForScreen(const ScreenLayout& layout, std::optional<ScreenIndex> screen,
                                        const KDSettings& settings) {
    return getReallyVisibleFrameForScreen_careForStageManager(layout, screen, settings, true);
}

ns::Rect getReallyVisibleFrameForScreen_careForStageManager(const ScreenLayout& layout,
                                                            std::optional<ScreenIndex> screen,
                                                            const KDSettings& settings,
                                                            bool careForStageManager) {
    const ScreenValue* s = screenAt(layout.screens, screen);
    ns::Rect r = s ? s->visibleFrame : ns::Rect{};

    if (settings.QLNLeaveGapAboveDock && s) leaveGapNextToDock(r, *s, settings.QLNGapAboveDock);

    // A non-null s implies that the index is set, which makes the dereference valid. Only the
    // first screen gives up room to the taskbar.
    if (layout.taskbarStripActive && s && *screen == 0) {
        r.origin.y += layout.taskbarStripHeight;
        r.size.height -= layout.taskbarStripHeight;
    }

    // Unless the setting overrides it, any inset at the bottom, even the few points of a hidden
    // Dock, suppresses this gap. Without a screen the gap still applies: 5 points turn the zero
    // rectangle into y 5 and height -5, so callers can get a negative height.
    if (settings.QLNBottomScreenGapEnabled &&
        (settings.QLNBottomScreenGapEnabledEvenIfDockIsVisible || !s ||
         s->frame.minY() == s->visibleFrame.minY())) {
        r.origin.y += settings.QLNBottomScreenGap;
        r.size.height -= settings.QLNBottomScreenGap;
    }

    // The handler's stored width is used, not one computed for this screen:
    // keyboard actions take the strip the last drag measured.
    if (careForStageManager && layout.stageManagerEnabled &&
        (!layout.stageManagerEnabledButHiding || settings.MVLStageManagerLeaveGapEvenIfHiding) &&
        layout.stageManagerLeftGap != 0) {
        // With the Dock on the left the strip moves to the right edge.
        if (!layout.dockOnLeft) r.origin.x += layout.stageManagerLeftGap;
        // The width shrinks on either side. For a gap of 80 on a 1920-wide area starting at 0, the
        // result spans 80 to 1920, or 0 to 1840 with the Dock on the left.
        r.size.width -= layout.stageManagerLeftGap;
    }
    return r;
}

double menubarHeightForScreen(const ScreenLayout& layout, std::optional<ScreenIndex> screen) {
    const MenuBarFacts& mb = layout.menuBar;
    if (!mb.visible) return 0;
    // Older systems use the handler's height for every screen, so the notch test below is skipped.
    if (!mb.systemAtLeast12) return mb.menubarHeight;
    const ScreenValue* s = screenAt(layout.screens, screen);
    const bool notched = s && s->auxiliaryTopLeftAreaWidth > 0;
    // The main menu reports the notch height for every screen; a screen
    // without the notch has the ordinary bar.
    if (mb.mainMenuBarHeight > 30) return notched ? mb.mainMenuBarHeight : 24;
    return mb.mainMenuBarHeight;
}

double menubarHeight(const MenuBarFacts& menuBar) { return menuBar.menubarHeight; }

bool menubarCountsOnScreen(const ScreenLayout& layout, ScreenIndex screen) {
    return layout.menuBar.screensHaveSeparateSpaces || screen == 0;
}

double stageManagerLeftGapForScreen(const ScreenLayout& layout, std::optional<ScreenIndex> screen,
                                    const KDSettings& settings) {
    // Two conditions must hold: the strip counts in its present state, and the user wants a gap
    // for it. The snapping increase below has the same shape with its own pair of settings.
    if (!stripCounts(layout, settings.MVLStageManagerLeaveGapEvenIfHiding)) return 0;
    if (!settings.MVLStageManagerLeaveGap) return 0;
    return stripValue(screenAt(layout.screens, screen), settings.MVLStageManagerLeftGapAbsolute,
                      settings.MVLStageManagerLeftGap, settings.MVLStageManagerLeftGapPercentage);
}

double stageManagerSnappingIncreaseForScreen(const ScreenLayout& layout,
                                             std::optional<ScreenIndex> screen,
                                             const KDSettings& settings) {
    if (!stripCounts(layout, settings.MVLStageManagerIncreaseEvenIfHiding)) return 0;
    if (!settings.MVLStageManagerIncrease) return 0;
    return stripValue(screenAt(layout.screens, screen), settings.MVLStageManagerSnappingIncreaseAbsolute,
                      settings.MVLStageManagerLeftSnappingAreaIncrease,
                      settings.MVLStageManagerLeftSnappingAreaIncreasePercentage);
}

ns::Rect flippedScreenBounds(const std::vector<ScreenValue>& screens, const ns::Rect& r) {
    // With a top of 1080, a rectangle at y 100 and 200 high lands at 780, and flipping that again
    // gives 100. The far edge is subtracted because the origin moves from the bottom corner to the
    // top one.
    const double top =
        screens.empty() ? 0.0 : static_cast<double>(static_cast<float>(screens.front().frame.maxY()));
    return ns::Rect{r.minX(), top - (r.minY() + r.height()), r.width(), r.height()};
}

double globalTopOfScreen(const std::vector<ScreenValue>& screens, ScreenIndex screen) {
    if (screen >= screens.size()) return 0;
    const double h1 = screens.front().frame.height();
    // A 900-high screen stacked above a 1080-high first screen has its top at 1980, giving -900:
    // screens above the first have negative global tops.
    return h1 - screens[screen].frame.maxY();
}

ns::Rect grownScreenFrame(const ScreenValue& screen) {
    return ns::Rect{screen.frame.origin, {screen.frame.width() + 1, screen.frame.height() + 1}};
}

double firstScreenHeight(const std::vector<ScreenValue>& screens) {
    return screens.empty() ? 0.0 : screens.front().frame.height();
}

ns::Point windowCentreInScreenCoordinates(const ns::Rect& w, double firstHeight) {
    // On a 1080-high first screen, a window at global y 100 and 200 high has its bottom edge at
    // 780 and its centre at 880.
    return ns::Point{w.minX() + w.width() / 2, (firstHeight - w.height() - w.minY()) + w.height() / 2};
}

std::optional<ScreenIndex> screenHoldingCentre(const std::vector<ScreenValue>& screens, ns::Point centre) {
    // Grown frames of adjoining screens overlap by a point, so a centre exactly on the shared edge
    // can match both, and the lower index is taken.
    for (ScreenIndex i = 0; i < screens.size(); ++i)
        if (ns::pointInRect(centre, grownScreenFrame(screens[i]))) return i;
    return std::nullopt;
}

std::optional<ScreenIndex> screenWithMouseCursor(const std::vector<ScreenValue>& screens,
                                                 ns::Point mouseLocation) {
    for (ScreenIndex i = 0; i < screens.size(); ++i)
        if (ns::mouseInRect(mouseLocation, screens[i].frame)) return i;
    return std::nullopt;
}

ns::Rect screenRectForMonitorThatContainsMouse(const std::vector<ScreenValue>& screens,
                                               ns::Point mouseLocation) {
    // A zero rectangle tells the caller that the pointer is on no screen.
    auto i = screenWithMouseCursor(screens, mouseLocation);
    return i ? screens[*i].frame : ns::Rect{};
}

std::optional<ScreenIndex> screenWithWindowRect(const ScreenLayout& layout, const KDSettings&,
                                                const ns::Rect& windowGlobal) {
    return screenHoldingCentre(layout.screens,
                               windowCentreInScreenCoordinates(windowGlobal, firstScreenHeight(layout.screens)));
}

ns::Rect screenRectForMainMonitor(const std::vector<ScreenValue>& screens) {
    return screens.empty() ? ns::Rect{} : screens.front().frame;
}

std::optional<ScreenIndex> screenWithPoint(const std::vector<ScreenValue>& screens, ns::Point p) {
    for (ScreenIndex i = 0; i < screens.size(); ++i)
        if (ns::pointInRect(p, screens[i].frame)) return i;
    return std::nullopt;
}

std::optional<ScreenIndex> screenWithMenuBar(const std::vector<ScreenValue>& screens) {
    // The first screen's bottom-left corner is the origin of screen coordinates, so the screen
    // holding that point is the one with the menu bar.
    return screenWithPoint(screens, ns::Point{0, 0});
}

float menuScreenHeight(const std::vector<ScreenValue>& screens) {
    auto i = screenWithMenuBar(screens);
    return i ? static_cast<float>(screens[*i].frame.maxY()) : 0.0f;
}

ns::Point carbonPointFrom(const std::vector<ScreenValue>& screens, ns::Point p) {
    // With a menu screen top of 1080, y 300 becomes 780. If no screen holds the origin the height
    // is 0 and y is merely negated.
    return ns::Point{p.x, menuScreenHeight(screens) - p.y};
}

ns::Point cocoaPointFrom(const std::vector<ScreenValue>& screens, ns::Point p) {
    // The flip is its own inverse, so the same formula serves both directions.
    return carbonPointFrom(screens, p);
}

namespace {

// Whether `other` lies against `current` on the given side, edge to edge.
bool touchesOnSide(const ns::Rect& current, const ns::Rect& other, int direction) {
    // Edges are compared for exact equality, and y grows upward, so the screen above starts where
    // this one ends. Position along the shared edge is not compared.
    switch (direction) {
    case kDirectionLeft: return other.maxX() == current.minX();
    case kDirectionRight: return other.minX() == current.maxX();
    case kDirectionUp: return other.minY() == current.maxY();
    case kDirectionDown: return other.maxY() == current.minY();
    default: return false;
    }
}

int oppositeDirection(int direction) {
    switch (direction) {
    case kDirectionLeft: return kDirectionRight;
    case kDirectionRight: return kDirectionLeft;
    case kDirectionUp: return kDirectionDown;
    case kDirectionDown: return kDirectionUp;
    // Zero matches no case in touchesOnSide, so an unknown direction finds no neighbour either
    // way.
    default: return 0;
    }
}

std::optional<ScreenIndex> neighbourOnSide(const std::vector<ScreenValue>& screens, ScreenIndex current,
                                           ScreenIndex start, int direction) {
    for (ScreenIndex i = 0; i < screens.size(); ++i) {
        // Leaving out the starting screen keeps a walk from coming back to it, so current differs
        // from start once a step has succeeded.
        if (i == start) continue;
        if (touchesOnSide(screens[current].frame, screens[i].frame, direction)) return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<ScreenIndex>
findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
    const ScreenLayout& layout, const KDSettings& settings, ns::Point mouseLocation, int direction,
    int numberOfScreens, const ns::Rect& windowFrameGlobal, int originDisplay,
    const ns::Rect& matchingRect) {
    const auto& screens = layout.screens;
    // The pointer's screen is the whole answer here; direction and origin are ignored.
    if (numberOfScreens == kScreensToMovePointerScreen) return screenWithMouseCursor(screens, mouseLocation);
    // Frames must be exactly equal. Without a match the search goes on from the origin's screen,
    // and the negative count makes the stepping loop run zero times.
    if (numberOfScreens == kScreensToMoveMatchingRect) {
        for (ScreenIndex i = 0; i < screens.size(); ++i)
            if (screens[i].frame == matchingRect) return i;
    }

    std::optional<ScreenIndex> start;
    if (originDisplay == kOriginWindowScreen)
        start = screenWithWindowRect(layout, settings, windowFrameGlobal);
    else if (originDisplay == kOriginPointerScreen)
        start = screenWithMouseCursor(screens, mouseLocation);
    else if (!screens.empty())
        start = 0;
    if (!start) return std::nullopt;

    ScreenIndex current = *start;
    // A step without a neighbour leaves current in place, so asking for five steps across three
    // screens in a row stops at the last one.
    for (int step = 0; step < numberOfScreens; ++step)
        if (auto next = neighbourOnSide(screens, current, *start, direction)) current = *next;

    // Reached when no step succeeded. With screens A, B, C from left to right, moving right from C
    // finds nothing, so the walk goes left through B to A. One pass per screen is enough to reach
    // the far end, and surplus passes change nothing. A lone screen returns itself.
    if (current == *start && screens.size() >= 2) {
        const int back = oppositeDirection(direction);
        for (ScreenIndex pass = 0; pass < screens.size(); ++pass)
            if (auto next = neighbourOnSide(screens, current, *start, back)) current = *next;
    }
    return current;
}

} // namespace engine
