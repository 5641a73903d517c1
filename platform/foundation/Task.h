#pragma once
// Starting another program of the system. A task names a fixed executable
// by its path and hands it an argument list; every argument reaches the
// program exactly as given, one word each, and no shell ever reads them, so
// a text with blanks, quotes or semicolons is one argument and nothing more.
// There is deliberately no way to run a command line.
//
// The program runs as a process of its own while the caller goes on: it
// starts on the main queue as soon as the caller's current work is done, and
// the termination handler hears its exit status there.

#include <functional>
#include <string>
#include <vector>

namespace ns {

class Task {
public:
    using TerminationHandler = std::function<void(int exitStatus)>;

    // Starts the program and returns at once.
    static void launchedTaskWithExecutable_arguments(std::string executablePath, std::vector<std::string> arguments,
                                                     TerminationHandler terminationHandler = {});
};

} // namespace ns
