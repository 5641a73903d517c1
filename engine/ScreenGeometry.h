#pragma once
// Screen geometry over plain values: the usable frame of a screen, the
// menu-bar height, the Stage Manager strip, the flip between the two
// coordinate systems and the screen lookups. The handler reads the
// screens and the desktop facts from the platform at every use, builds a
// ScreenLayout and asks these functions; nothing here is cached.
//
// Screen coordinates: origin at the bottom left of the first screen, y up
// (screen frames, the pointer location). Global coordinates: origin at its
// top left, y down (Accessibility positions, the window list).
// Lookups test the screens in their order and the first match wins; a
// screen is named by its index in ScreenLayout::screens, index 0 being the
// screen with the menu bar.

#include "engine/KDSettings.h"
#include "platform/foundation/Geometry.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace engine {

using ScreenIndex = std::size_t;

// One display as the platform reports it, in screen coordinates.
struct ScreenValue {
    ns::Rect frame;
    ns::Rect visibleFrame;              // frame less the menu bar and a shown Dock
    double auxiliaryTopLeftAreaWidth = 0; // > 0 on a screen with a camera notch
};

// The menu bar as the system and the handler see it.
struct MenuBarFacts {
    bool visible = true;                  // the menu bar is shown now
    bool systemAtLeast12 = true;          // the notch-aware height rule applies
    double mainMenuBarHeight = 24;        // the main menu's own bar height
    int menubarHeight = 22;               // the handler's legacy height, 0 while hidden
    bool screensHaveSeparateSpaces = true; // every screen has its own menu bar
};

// Everything the geometry reads at one moment. The Dock side, the Stage
// Manager state and the strips are desktop-wide facts (one Dock, one
// window manager, values the handler keeps), so they sit beside the
// screens rather than in each of them.
struct ScreenLayout {
    std::vector<ScreenValue> screens;
    MenuBarFacts menuBar;
    bool dockOnLeft = false;                  // the Dock's side as its own settings say
    bool stageManagerEnabled = false;
    bool stageManagerEnabledButHiding = false;
    double stageManagerLeftGap = 0;           // strip width the handler last computed
    bool taskbarStripActive = false;          // another vendor's taskbar along the bottom
    double taskbarStripHeight = 0;
};

// Usable frame in screen coordinates: the visible frame less the gap next to
// the Dock, the taskbar strip, the bottom gap and the Stage Manager strip.
// No index (or one past the list) stands for no screen: the zero rectangle,
// changed only by the bottom gap and the strip.
ns::Rect getReallyVisibleFrameForScreen(const ScreenLayout& layout, std::optional<ScreenIndex> screen,
                                        const KDSettings& settings);
ns::Rect getReallyVisibleFrameForScreen_careForStageManager(const ScreenLayout& layout,
                                                            std::optional<ScreenIndex> screen,
                                                            const KDSettings& settings,
                                                            bool careForStageManager);

double menubarHeightForScreen(const ScreenLayout& layout, std::optional<ScreenIndex> screen);
// The handler's legacy height as a double.
double menubarHeight(const MenuBarFacts& menuBar);

// Whether the menu bar takes room at the top of a screen: every screen has
// one, or the screen is the first.
bool menubarCountsOnScreen(const ScreenLayout& layout, ScreenIndex screen);

// Strip width and edge-band increase of a screen, in points; 0 when the
// strip does not count.
double stageManagerLeftGapForScreen(const ScreenLayout& layout, std::optional<ScreenIndex> screen,
                                    const KDSettings& settings);
double stageManagerSnappingIncreaseForScreen(const ScreenLayout& layout,
                                             std::optional<ScreenIndex> screen,
                                             const KDSettings& settings);

// Screen rectangle to global and back (the same formula both ways), against
// the top of the first screen in single precision.
ns::Rect flippedScreenBounds(const std::vector<ScreenValue>& screens, const ns::Rect& r);
// Top edge of the first screen in global terms: H1 - (y + h) of a screen.
double globalTopOfScreen(const std::vector<ScreenValue>& screens, ScreenIndex screen);

// A screen's frame grown by one point in width and height, origin kept, so
// that a centre on the right or top edge still belongs to it.
ns::Rect grownScreenFrame(const ScreenValue& screen);

// Height of the first screen's frame, against which every flip is made.
double firstScreenHeight(const std::vector<ScreenValue>& screens);
// Centre of a window rectangle (global) in screen coordinates, flipped with
// the first screen's frame height like every other flip, so that a window
// on the first screen is not taken for one on a screen stacked below it.
ns::Point windowCentreInScreenCoordinates(const ns::Rect& windowGlobal, double firstScreenHeight);
// First screen whose grown frame holds the point (point test).
std::optional<ScreenIndex> screenHoldingCentre(const std::vector<ScreenValue>& screens, ns::Point centre);

// Screen under the pointer (pointer test: top edge in, bottom edge out).
std::optional<ScreenIndex> screenWithMouseCursor(const std::vector<ScreenValue>& screens,
                                                 ns::Point mouseLocation);
ns::Rect screenRectForMonitorThatContainsMouse(const std::vector<ScreenValue>& screens,
                                               ns::Point mouseLocation);
// Screen holding the centre of a window rectangle given in global coordinates.
std::optional<ScreenIndex> screenWithWindowRect(const ScreenLayout& layout, const KDSettings& settings,
                                                const ns::Rect& windowGlobal);
ns::Rect screenRectForMainMonitor(const std::vector<ScreenValue>& screens);

// Class-level helpers of the handler.
std::optional<ScreenIndex> screenWithPoint(const std::vector<ScreenValue>& screens, ns::Point p);
std::optional<ScreenIndex> screenWithMenuBar(const std::vector<ScreenValue>& screens);
float menuScreenHeight(const std::vector<ScreenValue>& screens);
ns::Point carbonPointFrom(const std::vector<ScreenValue>& screens, ns::Point p);
ns::Point cocoaPointFrom(const std::vector<ScreenValue>& screens, ns::Point p);

// The numbers a stored move description gives the screen search.
inline constexpr int kDirectionLeft = 1;
inline constexpr int kDirectionRight = 2;
inline constexpr int kDirectionUp = 3;
inline constexpr int kDirectionDown = 4;
inline constexpr int kScreensToMovePointerScreen = -1;  // the screen under the pointer
inline constexpr int kScreensToMoveMatchingRect = -2;   // the screen whose frame is matchingRect
inline constexpr int kOriginWindowScreen = 1;
inline constexpr int kOriginPointerScreen = 3;          // any other origin: the first screen

// Screen reached by stepping numberOfScreens times over screens that touch
// edge to edge in a direction, from the origin's screen. With no step
// possible the search wraps to the farthest screen the other way.
std::optional<ScreenIndex>
findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
    const ScreenLayout& layout, const KDSettings& settings, ns::Point mouseLocation, int direction,
    int numberOfScreens, const ns::Rect& windowFrameGlobal, int originDisplay,
    const ns::Rect& matchingRect);

} // namespace engine
