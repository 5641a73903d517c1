#pragma once
// A source the main loop performs when it is signalled, in the modes it was
// added in (an event tap's port, for instance). Signals that arrive before the
// loop gets round to it coalesce into one perform, so a source with a queue
// of its own drains the whole queue each time.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ns {

class RunLoop;
namespace detail {
struct RunLoopAccess;
}

class RunLoopSource : public std::enable_shared_from_this<RunLoopSource> {
    struct Token {};

public:
    static std::shared_ptr<RunLoopSource> create(std::function<void()> perform);
    RunLoopSource(Token, std::function<void()> perform);

    // Safe from any thread.
    void signal();
    // Removes the source from every mode for good.
    void invalidate();
    bool isValid() const;

private:
    friend class RunLoop;
    friend struct detail::RunLoopAccess;

    std::function<void()> perform_;
    std::atomic<bool> valid_{true};
    // Guarded by the loop's lock.
    bool signalled_ = false;
    unsigned modes_ = 0;
    bool queued_ = false;
    double queuedDue_ = 0;
    std::uint64_t queuedSeq_ = 0;
};

} // namespace ns
