/*
 * Holds at most one running process in a function-local static, which startProgram refills and
 * endProgram empties.
 */
#include "bench/BenchProgram.h"

#include "platform/sim/Desktop.h"
#include "shell/QuillaneProcess.h"

#include <cstdlib>
#include <memory>

namespace bench {

namespace {

std::unique_ptr<quillane::QuillaneProcess>& program() {
    static std::unique_ptr<quillane::QuillaneProcess> process;
    return process;
}

} // namespace

void startProgram() {
    // The old process goes first, since it was built on the backends of the desktop replaced next.
    endProgram();
    sim::Desktop::install(nullptr);
    program() = std::make_unique<quillane::QuillaneProcess>(sim::Desktop::current().backends(),
                                                            quillane::QuillaneProcess::Options::noDelegate());
    // The desktop outlives the program at exit too.
    static const bool endsAtExit = std::atexit(endProgram) == 0;
    (void)endsAtExit;
}

void endProgram() {
    // Resetting an empty pointer does nothing, so a repeated call is fine.
    program().reset();
}

} // namespace bench
