#include "bench/BenchProgram.h"

#include "platform/appkit/Application.h"
#include "platform/sim/Desktop.h"
#include "tests/support/ApplicationState.h"

#include <cstdlib>
#include <memory>

namespace bench {

namespace {

std::unique_ptr<ns::Application>& program() {
    static std::unique_ptr<ns::Application> application;
    return application;
}

} // namespace

void startProgram() {
    endProgram();
    sim::Desktop::install(nullptr);
    program() = std::make_unique<ns::Application>(sim::Desktop::current().backends());
    // The desktop outlives the program at exit too.
    static const bool endsAtExit = std::atexit(endProgram) == 0;
    (void)endsAtExit;
}

void endProgram() {
    if (!program()) return;
    test::resetApplicationState();
    program().reset();
}

} // namespace bench
