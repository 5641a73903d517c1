#pragma once
// The colour, font and open panels of the whole program take the shielding
// window level, whatever level is asked of them: the full-screen Snap Area
// windows lie at 1500, and a panel opened from the editor (or anywhere
// else, the settings window's colour panel included) must stay above them.

#include "platform/appkit/WindowLevel.h"

class PanelSetLevel {
public:
    // From launch on, for every panel of the three kinds.
    static void install();
    // The level a panel takes for the one asked.
    static ns::WindowLevel levelFor(ns::WindowLevel requested);
};
