/*
 * Keeps a stack of open animation groups and a default group in the process state, so they go with
 * the application. Beginning a group pushes it; ending it pops it and puts its completion on the
 * main run loop. Each begin needs its end, or later changes land in the group left open.
 */
#include "platform/appkit/AnimationContext.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/ProcessState.h"

#include <algorithm>

namespace ns {

namespace {

struct Groups {
    std::vector<std::unique_ptr<AnimationContext>> open;
    AnimationContext defaultGroup;
};

Groups& groups() { return processState("AppKit").piece<Groups>(); }

std::vector<std::unique_ptr<AnimationContext>>& openGroups() { return groups().open; }

AnimationContext& defaultGroup() { return groups().defaultGroup; }

} // namespace

void AnimationContext::runAnimationGroup(const std::function<void(AnimationContext&)>& changes,
                                         std::function<void()> completion) {
    beginGrouping();
    // Nested groups may grow the vector, but it holds pointers, so this reference stays good.
    AnimationContext& group = currentContext();
    if (completion) group.setCompletionHandler(std::move(completion));
    if (changes) changes(group);
    endGrouping();
}

void AnimationContext::beginGrouping() {
    auto group = std::make_unique<AnimationContext>();
    // A nested group starts from its parent's settings.
    if (!openGroups().empty()) {
        // Only duration and curve carry over; the completion stays with the parent.
        group->duration_ = openGroups().back()->duration_;
        group->curve_ = openGroups().back()->curve_;
    }
    openGroups().push_back(std::move(group));
}

void AnimationContext::endGrouping() {
    if (openGroups().empty()) return;
    std::unique_ptr<AnimationContext> group = std::move(openGroups().back());
    openGroups().pop_back();
    if (!group->completion_) return;
    std::function<void()> completion = std::move(group->completion_);
    // Read at the end, so a duration set inside the group counts.
    RunLoop::main().performAfter(std::max(0.0, group->duration_), modeMask(RunLoopMode::Common),
                                 std::move(completion));
}

AnimationContext& AnimationContext::currentContext() {
    return openGroups().empty() ? defaultGroup() : *openGroups().back();
}

void scheduleAnimationCommit(TimeInterval delay, std::weak_ptr<void> alive, std::function<void()> commit) {
    RunLoop::main().performAfter(std::max(0.0, delay), modeMask(RunLoopMode::Common),
                                 [alive = std::move(alive), commit = std::move(commit)] {
                                     // Tested when the time comes; the weak pointer does not keep
                                     // the owner alive.
                                     if (!alive.expired()) commit();
                                 });
}

} // namespace ns
