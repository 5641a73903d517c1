#pragma once
// Internal to the run loop and the queues: accounting for work that left the
// main thread and may still hand something back to it.

#include <cstdint>
#include <optional>

namespace ns::detail {

// Called on the dispatching thread. Work dispatched from a worker joins the
// group of the work that dispatched it; the answer names the group.
std::uint64_t beginBackgroundWork();
// Called on the worker once the block has returned.
void endBackgroundWork();

// Marks the calling thread as running a block of the group for its lifetime.
class BackgroundScope {
public:
    explicit BackgroundScope(std::uint64_t group);
    ~BackgroundScope();
    BackgroundScope(const BackgroundScope&) = delete;
    BackgroundScope& operator=(const BackgroundScope&) = delete;

private:
    std::optional<std::uint64_t> previous_;
};

std::optional<std::uint64_t> currentBackgroundGroup();

} // namespace ns::detail
