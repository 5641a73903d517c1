#pragma once
// Puts the program's own interface back as a fresh launch finds it: no
// windows, no key or main window, no event monitors, no open animation
// groups, no registered images.

namespace ns {

void resetInterfaceStateForTesting();

} // namespace ns
