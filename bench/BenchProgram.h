#pragma once
// The program a benchmark scene runs on: each scene starts it on a fresh,
// empty desktop (ending the scene before's), as a test fixture does.

namespace bench {

// Ends the program before, replaces the desktop with an empty one and
// starts the platform on it.
void startProgram();
// Ends the program: its windows, observers, timers and caches go.
void endProgram();

} // namespace bench
