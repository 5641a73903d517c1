#pragma once
// The one call that puts the process back as a fresh launch would find it:
// the main run loop empty, no alert answers left, and no singleton of the
// application (window handler, Stage Manager answers, hot keys, the
// frontmost application's last snapping state) carried over from a test.

namespace test {

void resetApplicationState();

} // namespace test
