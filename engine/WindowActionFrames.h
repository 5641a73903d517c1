#pragma once
// The arithmetic of the window actions: from the window's frame, the
// screens and the settings to the frame the window is given. The handler
// wraps it with what needs the platform (choosing the window, reading its
// frame, asking again when no screen was found, placing through
// Accessibility); each function here is one step of that road, so the
// drag preview, the drop and the shortcuts all compute the same frame.
//
// Screens, the pointer and usable frames are in screen coordinates (y up);
// window frames in and out are in global coordinates (y down from the top
// of the first screen), as Accessibility positions are.

#include "engine/AppSnapValues.h"
#include "engine/KDSettings.h"
#include "engine/QLNWindowActionID.h"
#include "engine/ScreenGeometry.h"

#include <functional>
#include <optional>

namespace engine {

// Window centre in screen coordinates, the way the screen lookups flip it.
ns::Point windowCentreForAction(const ScreenLayout& layout, const KDSettings& settings,
                                const ns::Rect& windowGlobal);

// The screen the action starts from. With no source the handler runs the
// action once more with isSmooth inverted, passing on `action`: a 9 has
// become 8 once the first screen was tested, whatever the outcome.
struct SourceScreenChoice {
    std::optional<ScreenIndex> source;
    QLNWindowActionID action = 0;
    bool queueMoveWarning = false; // an 8 was tested while its warning is still due
};
SourceScreenChoice chooseSourceScreen(const std::vector<ScreenValue>& screens, QLNWindowActionID action,
                                      bool isSmooth, ns::Point windowCentre, ns::Point pointer,
                                      bool mouseSnappedPending, const KDSettings& settings);

// Next-monitor actions go to the screen after the source; 18 then is 17.
struct TargetScreenChoice {
    ScreenIndex target = 0;
    QLNWindowActionID action = 0;
};
TargetScreenChoice targetScreenFor(std::size_t screenCount, ScreenIndex source, QLNWindowActionID action);

// Rectangle the action divides: the usable frame, or the whole frame when an
// auto-hidden Dock on the left insets the usable frame by a few points.
ns::Rect baseRectangle(const ScreenValue& target, const ns::Rect& usable, const KDSettings& settings);

// Dock side for the size request. The handler keeps dockWidthRight when
// one is given: the Dock's width on the right, or kDockWidthOfLeftDock.
inline constexpr int kDockNoneOrAtBottom = 0;
inline constexpr int kDockOnRight = 1;
inline constexpr int kDockOnLeft = 2;
inline constexpr double kDockWidthOfLeftDock = -1;
struct DockPosition {
    int position = kDockNoneOrAtBottom;
    std::optional<double> dockWidthRight;
};
DockPosition dockPositionFor(const ScreenValue& target, const ns::Rect& usable);

// The screens an action works with once chosen.
struct ActionScreens {
    ScreenIndex source = 0;
    ScreenIndex target = 0;
    ns::Rect usable; // usable frame of the target
    ns::Rect base;   // its base rectangle
};
ActionScreens resolveActionScreens(const ScreenLayout& layout, const KDSettings& settings,
                                   ScreenIndex source, ScreenIndex target);

// A move to the next monitor keeps the window's size only between screens
// of the same size; otherwise the handler centres it there (action 18).
bool nextMonitorKeepsSize(const std::vector<ScreenValue>& screens, ScreenIndex source,
                          ScreenIndex target);

// x, y, width and height of an action (global). No frame for ids without
// a frame rule, and for a move between screens of different sizes.
std::optional<ns::Rect> frameForAction(const ScreenLayout& layout, const KDSettings& settings,
                                       const AppSnapValues& app, QLNWindowActionID action,
                                       const ns::Rect& windowGlobal, const ActionScreens& screens);

// A drawer sticks out of its window: positive width on the right, negative
// on the left. The window is narrowed so that window and drawer fit.
ns::Rect adjustForDrawer(ns::Rect frame, double drawerWidth);

// A window whose size cannot be set keeps its size; right-side actions
// align its right edge and lower-row actions its bottom edge instead.
ns::Rect alignWindowOfFixedSize(ns::Rect frame, const ScreenLayout& layout, const KDSettings& settings,
                                QLNWindowActionID action, const ns::Rect& windowGlobal,
                                const ActionScreens& screens, bool sizeSettable);

// Nothing ends below the base rectangle.
ns::Rect clampToBottomOfBase(ns::Rect frame, const std::vector<ScreenValue>& screens,
                             const ns::Rect& base);
// A window taller than the display it goes to hangs off the bottom, never
// the top: its title bar stays on the usable frame, where it can be dragged.
ns::Rect keepTitleBarOnUsableFrame(ns::Rect frame, const std::vector<ScreenValue>& screens, const ns::Rect& usable);

// The frame kept in the window's record (before the drawer and the
// alignments) and the frame placed.
struct TargetFrames {
    ns::Rect recorded;
    ns::Rect placed;
};
std::optional<TargetFrames> targetFramesForAction(const ScreenLayout& layout, const KDSettings& settings,
                                                  const AppSnapValues& app, QLNWindowActionID action,
                                                  const ns::Rect& windowGlobal,
                                                  const ActionScreens& screens, bool sizeSettable,
                                                  double drawerWidth);

// One pass of an action from the window's frame to its target, without the
// platform: what the engine does in one call, and what a preview of the
// same action shows. The two window facts that cost the application a
// request are asked only once a frame is to be computed; left empty they
// read as a resizable window without a drawer.
struct ActionRequest {
    QLNWindowActionID action = 0;
    ns::Rect window;              // AXPosition and AXSize, global
    bool isSmooth = false;        // a drop: the pointer picks the screen
    ns::Point pointer;            // screen coordinates
    bool mouseSnappedPending = false;
    std::function<bool()> sizeSettable;
    std::function<double()> drawerWidth;
};
struct ActionPlan {
    SourceScreenChoice choice;        // no source: ask again with isSmooth inverted
    QLNWindowActionID action = 0;     // the action the frame was computed for
    ActionScreens screens;
    DockPosition dock;
    bool centerOnNextMonitorInstead = false;
    bool sizeSettable = true;         // as the request answered, when it was asked
    std::optional<TargetFrames> frames;
};
ActionPlan planWindowAction(const ScreenLayout& layout, const KDSettings& settings,
                            const AppSnapValues& app, const ActionRequest& request);

// After placing, the window is read back; this says where it must go again.
struct ReadBackCorrection {
    ns::Point position;   // global
    bool placeAgain = false;
};
ReadBackCorrection correctReadBack(const ScreenLayout& layout, const KDSettings& settings,
                                   const AppSnapValues& app, QLNWindowActionID action,
                                   const ActionScreens& screens, const ns::Rect& landedGlobal);

// The cycle's next action after the last one the engine started.
QLNWindowActionID nextCycleAction(QLNWindowActionID lastWindowAction, bool cycleQuarters);

} // namespace engine
