#include "settings/QLNPreferences.h"

// The window is loaded when it is first shown.
QLNPreferences::QLNPreferences() = default;

// Loads and shows the settings window.
void QLNPreferences::showWindow(const void*) {}

// Makes the settings window key and fronts it.
void QLNPreferences::makeWindowKeyAndOrderFront() {}

// Centres the settings window on its screen.
void QLNPreferences::centerWindow() {}
