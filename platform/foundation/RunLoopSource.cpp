/*
 * Passes signals and invalidation on to the main run loop, which changes the source's state under
 * its own lock.
 */
#include "platform/foundation/RunLoopSource.h"

#include "platform/foundation/RunLoop.h"

#include <utility>

namespace ns {

RunLoopSource::RunLoopSource(Token, std::function<void()> perform) : perform_(std::move(perform)) {
    // The loop calls perform_ without checking it, and calling an empty function would throw.
    if (!perform_) perform_ = [] {};
}

std::shared_ptr<RunLoopSource> RunLoopSource::create(std::function<void()> perform) {
    return std::make_shared<RunLoopSource>(Token{}, std::move(perform));
}

void RunLoopSource::signal() {
    if (!valid_) return;
    RunLoop::main().signalSource(shared_from_this());
}

void RunLoopSource::invalidate() { RunLoop::main().invalidateSource(*this); }

bool RunLoopSource::isValid() const { return valid_; }

} // namespace ns
