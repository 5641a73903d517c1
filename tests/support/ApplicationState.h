#pragma once
// Forgets the application's own singletons (window handler, floating
// copies, hot-key centre, tracking areas, the frontmost application's last
// snapping state, the store's state) and the work they left queued. What
// the platform holds goes with its application object; what the world
// around the process holds (the desktop, the clock, the home folder) is the
// caller's to set.

namespace test {

void resetApplicationState();

} // namespace test
