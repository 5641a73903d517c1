#include "settings/QLNBlubber.h"

// Seam: loads the window from its interface file once the window exists.
QLNBlubber::QLNBlubber(std::string windowNibName) : windowNibName_(std::move(windowNibName)) {}

// Seam: shows the per-application settings window once it exists.
void QLNBlubber::showWindow(const void*) {}

// Seam: makes the window key and fronts it once it exists.
void QLNBlubber::makeWindowKeyAndOrderFront() {}
