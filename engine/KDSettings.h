#pragma once
// The window handler's copy of the user's settings. Members carry the
// settings keys' own names and start at the registered defaults, so a
// handler that has read nothing yet behaves like a fresh installation.
// Types follow the registered values: float keys are stored in single
// precision and the arithmetic sees exactly the value a reader would get.
// Keys without a registered default start at NO / 0.

#include <cstdint>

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
    bool QLNAllowMicrosoftSnap = false;      // snap back also in the old versions left out by default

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

    // Stage Manager strip kept free.
    bool MVLStageManagerLeaveGap = true;
    bool MVLStageManagerLeaveGapEvenIfHiding = false;
    bool MVLStageManagerLeftGapAbsolute = false;  // points rather than a fraction of the width
    int MVLStageManagerLeftGap = 0;               // points
    double MVLStageManagerLeftGapPercentage = 0.1;

    // Stage Manager widening of the left edge band of the drag decision.
    bool MVLStageManagerIncrease = true;
    bool MVLStageManagerIncreaseEvenIfHiding = true;
    bool MVLStageManagerSnappingIncreaseAbsolute = false;
    int MVLStageManagerLeftSnappingAreaIncrease = 0; // points
    double MVLStageManagerLeftSnappingAreaIncreasePercentage = 0.125;
};
