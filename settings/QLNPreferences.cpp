#include "settings/QLNPreferences.h"

// Seam: the settings window is not built yet, so there is nothing to load.
QLNPreferences::QLNPreferences() = default;

// Seam: loads and shows the settings window once it exists.
void QLNPreferences::showWindow(const void*) {}

// Seam: makes the settings window key and fronts it once it exists.
void QLNPreferences::makeWindowKeyAndOrderFront() {}

// Seam: centres the settings window on its screen once it exists.
void QLNPreferences::centerWindow() {}
