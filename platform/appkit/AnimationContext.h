#pragma once
// Groups of animations. Inside a group, changes made through an animator
// (a view's, a window's, a layer's) animate over the group's duration with
// its curve; a change made directly takes effect at once. The completion
// handler runs on the main run loop, in the common modes, when the group's
// duration has passed on the virtual clock. Outside any group an animator
// uses the default group: 0.25 s, the default curve.

#include "platform/appkit/Animation.h"

#include <functional>
#include <memory>
#include <vector>

namespace ns {

class AnimationContext {
public:
    static constexpr TimeInterval kDefaultDuration = 0.25;

    // Runs `changes` inside a new group, then schedules the completion.
    static void runAnimationGroup(const std::function<void(AnimationContext&)>& changes,
                                  std::function<void()> completion = {});
    static void beginGrouping();
    static void endGrouping();
    // The innermost open group, or the default one outside any group.
    static AnimationContext& currentContext();

    TimeInterval duration() const { return duration_; }
    void setDuration(TimeInterval seconds) { duration_ = seconds; }
    TimingFunction timingFunction() const { return curve_; }
    void setTimingFunction(TimingFunction curve) { curve_ = curve; }
    void setCompletionHandler(std::function<void()> handler) { completion_ = std::move(handler); }
    // Direct changes animate too while this is on.
    bool allowsImplicitAnimation() const { return implicit_; }
    void setAllowsImplicitAnimation(bool on) { implicit_ = on; }

    // An animator change: the value of an animation that starts now with
    // this group's duration and curve.
    template <class T>
    AnimatedValue<T> animation(T from, T to) const {
        return AnimatedValue<T>{from, to, now(), duration_, curve_};
    }


private:
    TimeInterval duration_ = kDefaultDuration;
    TimingFunction curve_ = TimingFunction::Default;
    bool implicit_ = false;
    std::function<void()> completion_;
};

// Runs `commit` on the main run loop (common modes) once `delay` has
// passed, unless `alive` has expired by then. Animated properties commit
// their end value with it.
void scheduleAnimationCommit(TimeInterval delay, std::weak_ptr<void> alive, std::function<void()> commit);

} // namespace ns
