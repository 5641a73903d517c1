#pragma once
// The quillane program as a function, so tests can run it without a
// process: reads the command line, loads the desktop and the script, and
// only when both are valid installs the desktop and runs the script.
//
// Exit status: 0 when the script ran and every expectation held, 1 when an
// expectation failed or a command could not be carried out, 2 for bad
// input (command line, desktop file, script), with nothing run.

#include <iosfwd>

namespace quillane {

int runProgram(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

} // namespace quillane
