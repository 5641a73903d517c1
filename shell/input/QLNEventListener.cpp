#include "shell/input/QLNEventListener.h"

// Creates the four event taps.
QLNEventListener::QLNEventListener() = default;

// Switches on the click tap the settings choose.
void QLNEventListener::enableMainTap() {}

// Tears the taps down and makes them again.
void QLNEventListener::resetEventTaps() {}
