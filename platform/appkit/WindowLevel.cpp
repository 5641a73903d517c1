/*
 * Keeps a level policy behind a mutex and applies a copy of it.
 */
#include "platform/appkit/WindowLevel.h"

#include <utility>

namespace ns {

void PanelLevelPolicySlot::set(WindowLevelPolicy policy) {
    std::lock_guard<std::mutex> lock(mutex_);
    policy_ = std::move(policy);
}

WindowLevel PanelLevelPolicySlot::apply(WindowLevel requested) const {
    // The policy runs on a copy after the lock is released, so it may itself call set or apply
    // without deadlocking.
    WindowLevelPolicy policy;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        policy = policy_;
    }
    return policy ? policy(requested) : requested;
}

} // namespace ns
