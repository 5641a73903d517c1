#include "platform/foundation/Task.h"

#include "platform/foundation/RunLoop.h"
#include "platform/sim/Desktop.h"

namespace ns {

void Task::launchedTaskWithExecutable_arguments(std::string executablePath, std::vector<std::string> arguments,
                                                TerminationHandler terminationHandler) {
    // The desktop belongs to the main thread, so the simulated process gets
    // its turn there; to the caller it runs on its own all the same.
    dispatchMain([path = std::move(executablePath), args = std::move(arguments),
                  done = std::move(terminationHandler)] {
        const int status = sim::Desktop::current().runProgram(path, args);
        if (done) done(status);
    });
}

} // namespace ns
