#include "platform/foundation/Task.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemBackend.h"

namespace ns {

void Task::launchedTaskWithExecutable_arguments(std::string executablePath, std::vector<std::string> arguments,
                                                TerminationHandler terminationHandler) {
    // The system's programs are run from the main thread, so the process
    // gets its turn there; to the caller it runs on its own all the same.
    dispatchMain([path = std::move(executablePath), args = std::move(arguments),
                  done = std::move(terminationHandler)] {
        const int status = systemBackend().runProgram(path, args);
        if (done) done(status);
    });
}

} // namespace ns
