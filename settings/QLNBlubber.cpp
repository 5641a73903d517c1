#include "settings/QLNBlubber.h"

// Loads the window from its interface file.
QLNBlubber::QLNBlubber(std::string windowNibName) : windowNibName_(std::move(windowNibName)) {}

// Shows the per-application settings window.
void QLNBlubber::showWindow(const void*) {}

// Makes the window key and fronts it.
void QLNBlubber::makeWindowKeyAndOrderFront() {}
