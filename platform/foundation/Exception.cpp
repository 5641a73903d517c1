/*
 * Keeps the process's uncaught-exception handler in one atomic slot of the Foundation process
 * state, so that setting one replaces the last and a report loads it once, before testing and
 * calling it.
 */
#include "platform/foundation/Exception.h"

#include "platform/foundation/ProcessState.h"

#include <atomic>

namespace ns {

namespace {

struct Handler {
    std::atomic<UncaughtExceptionHandler> handler{nullptr};
};

std::atomic<UncaughtExceptionHandler>& handler() { return processState("Foundation").piece<Handler>().handler; }

} // namespace

void setUncaughtExceptionHandler(UncaughtExceptionHandler h) { handler().store(h); }

UncaughtExceptionHandler uncaughtExceptionHandler() { return handler().load(); }

void reportUncaughtException(const Exception& exception) {
    if (auto h = handler().load()) h(exception);
}

} // namespace ns
