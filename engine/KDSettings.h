#pragma once
// The window handler's copy of the user's settings. Members carry the
// settings keys' own names and start at the registered defaults, so a
// handler that has read nothing yet behaves like a fresh installation.
// Types follow the registered values: float keys are stored in single
// precision and the arithmetic sees exactly the value a reader would get.
// Keys without a registered default start at NO / 0.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct KDSettings {
    // Window action frames.
    float padding = 0;                       // gap kept around a snapped window, points
    bool noPaddingForMaximize = false;       // maximize ignores the padding
    bool QLNDontOverlap = false;             // a left-side snap does not pass the middle
    // Either one keeps the usable frame when an auto-hidden Dock on the left
    // leaves 4 points; the first spelling is the one older versions wrote.
    bool QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide = false;
    bool QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide = false;

    // Which screen and which window an action works on.
    bool windowActionOnMouseMonitor = false; // non-next-monitor actions use the pointer's screen
    std::int64_t windowToMove = 0;           // 0: the cycle acts on the focused window
    bool cycle_quarters = false;             // the cycle runs through the quarters
    bool nextMonitorMoveWarningShowed = false;

    // Window records.
    bool snapBack = true;                    // keep the snapped size so a drag away restores
    bool altDontRestore = false;             // Option held at a drag start forgets the record
    bool maximizedDontRestore = false;       // no snap back to an old size that filled the screen
    bool QLNAllowMicrosoftSnap = false;      // snap back also in the old versions left out by default (_allowWordSnap)

    // Accessibility placement.
    float QLNWindowSnappingTimeout = 0;      // seconds, 0: the system's time-out
    bool QLNDisableEnhancementCheck = false; // leave the enhanced interface alone
    bool QLNDisableEnhancementRestore = false; // leave it off once a placement switched it off
    bool QLNBrokenAPICheckEnabled = false;   // compare the landed position with the window list
    float QLNBrokenAPICheckDelay = 0;        // seconds before the retry of that check

    // Usable frame: the gap next to a shown Dock.
    bool QLNLeaveGapAboveDock = false;
    float QLNGapAboveDock = 3;

    // Usable frame: a gap at the bottom of every screen.
    bool QLNBottomScreenGapEnabled = false;
    bool QLNBottomScreenGapEnabledEvenIfDockIsVisible = false;
    float QLNBottomScreenGap = 0;

    // Stage Manager strip kept free. Of the width and the fraction only the
    // one the absolute switch selects is read; the other keeps its value.
    bool MVLStageManagerLeaveGap = true;
    bool MVLStageManagerLeaveGapEvenIfHiding = false;
    bool MVLStageManagerLeftGapAbsolute = false;  // points rather than a fraction of the width
    float MVLStageManagerLeftGap = 0;             // points
    float MVLStageManagerLeftGapPercentage = 0.1f;

    // Stage Manager widening of the left edge band of the drag decision.
    // While it is off the three values after it keep what they had.
    bool MVLStageManagerIncrease = true;
    bool MVLStageManagerIncreaseEvenIfHiding = true;
    bool MVLStageManagerSnappingIncreaseAbsolute = false;
    float MVLStageManagerLeftSnappingAreaIncrease = 0; // points
    float MVLStageManagerLeftSnappingAreaIncreasePercentage = 0.125f;

    // Stage Manager during a drag.
    bool MVLStageManagerHighlightGap = true;      // show the strip indicator
    bool MVLStageManagerSnapOnlyAtEdge = true;    // inside the strip only the very edge snaps

    // The drag decision.
    std::int64_t recognitionArea = 0;        // base width of the edge bands, points
    bool QLNIncreaseSnappingArea = false;    // the edge-band rule of a single screen
    float cornerArea = 30;                   // corner zone size, points
    bool snapLeft = true;
    bool snapRight = true;
    bool snapTop = true;
    bool QLNDelayEnabled = false;            // wait before the first preview
    float QLNDelay = 0.1f;                   // that wait, seconds
    bool roundCorners = true;                // rounded preview corners
    bool QLNDontShowSnapAreasWhileModMoving = false;

    // Grabbing the dragged window.
    bool QLNDoNotSnapTabs = false;           // a drag on a tab button is not a tab tear-off
    // The resize cursor: origin = hot spot, size = image size.
    ns::Rect QLNCurrentCursorRect{9, 9, 20, 20};

    // Title-bar double-click and modifier moves.
    bool doubleclickTitlebarRestore = true;  // a double-click restores a window snapped that way
    float QLNMoveTreshold = 0;               // pointer travel before a modifier move acts, points
    bool bringMovingWindowToFront = false;   // a modifier move raises the window once

    // The overview menu: it ends with the status menu's items, and which
    // action items it lists.
    bool QLNDuplicateMenubarMenu = true;
    // The item switches by their settings keys ("left_m", "2001_m", ...),
    // read in this order; a key not read is off.
    static constexpr std::string_view kMenuSwitchKeys[] = {
        "2001_m",       "2002_m",        "2003_m",        "2004_m",        "2005_m",         "2006_m",
        "2007_m",       "2008_m",        "float_on_top_m", "max_m",        "left_m",         "right_m",
        "bottom_m",     "top_m",         "bottomleft_m",  "bottomright_m", "topright_m",     "topleft_m",
        "center_m",     "centernext_m",  "next_m",        "leftwithout_m", "rightwithout_m", "cycle_lrm",
        "maxnext_m",    "leftthird_m",   "rightthird_m",  "middlethird_m", "oldsize_m",      "lefttwothird_m",
        "righttwothird_m"};
    std::map<std::string, bool, std::less<>> menuSwitches;
    bool menuSwitch(std::string_view key) const {
        const auto it = menuSwitches.find(key);
        return it != menuSwitches.end() && it->second;
    }
};
