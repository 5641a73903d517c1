/*
 * Holds the process's uncaught-exception handler in one atomic pointer that threads may swap and
 * read concurrently.
 */
#include "platform/foundation/Exception.h"

#include <atomic>

namespace ns {

namespace {
std::atomic<UncaughtExceptionHandler> gHandler{nullptr};
} // namespace

void setUncaughtExceptionHandler(UncaughtExceptionHandler handler) { gHandler.store(handler); }

UncaughtExceptionHandler uncaughtExceptionHandler() { return gHandler.load(); }

void reportUncaughtException(const Exception& exception) {
    // One load serves both the test and the call, so a removal in between cannot lead to a null
    // call.
    if (auto handler = gHandler.load()) handler(exception);
}

} // namespace ns
