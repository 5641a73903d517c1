#pragma once
// The one call that puts the process back as a fresh launch would find it:
// the main run loop empty, no alert answers left, no application delegate
// or uncaught-exception handler, and no singleton of the application
// (window handler, Stage Manager answers, interface state, hot keys, the
// frontmost application's last snapping state) carried over from a test.
// Every fixture and the benchmarks use it; what the world around the
// process holds (the desktop, the clock, the home folder) is theirs to set.

namespace test {

void resetApplicationState();

} // namespace test
