#include "shell/input/QLNEventListener.h"

// Seam: creates the four event taps once they exist.
QLNEventListener::QLNEventListener() = default;

// Seam: switches on the click tap the settings choose once the taps exist.
void QLNEventListener::enableMainTap() {}

// Seam: tears the taps down and makes them again once they exist.
void QLNEventListener::resetEventTaps() {}
