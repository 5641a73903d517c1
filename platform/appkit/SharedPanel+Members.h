/*
 * Makes the one panel of a class on first use and filters every level set on it. The panel and its
 * class's policy sit together in a SharedPanelState<P> in the AppKit process state, where shared()
 * fills the panel in. The level asked for is kept apart from the level in force, so that a change
 * of policy can start again from it.
 */
#pragma once
// The members of SharedPanel, for the source of each panel class, which
// instantiates them once (template class SharedPanel<P>).

#include "platform/appkit/SharedPanel.h"
#include "platform/foundation/ProcessState.h"

namespace ns {

template <class P>
SharedPanel<P>::SharedPanel(const Rect& contentRect, const std::string& title)
    : Panel(contentRect, kWindowStyleMaskTitled | kWindowStyleMaskClosable | kWindowStyleMaskUtilityWindow) {
    setTitle(title);
}

// The program's panel of the class and the class's policy.
template <class P>
struct SharedPanelState {
    std::shared_ptr<P> panel;
    PanelLevelPolicySlot levelPolicy;
};

template <class P>
std::shared_ptr<P>& SharedPanel<P>::instance() {
    return processState("AppKit").piece<SharedPanelState<P>>().panel;
}

template <class P>
PanelLevelPolicySlot& SharedPanel<P>::levelPolicy() {
    return processState("AppKit").piece<SharedPanelState<P>>().levelPolicy;
}

template <class P>
P& SharedPanel<P>::shared() {
    auto& panel = instance();
    if (!panel) {
        panel = P::makeShared();
        // The slot is filled by now, so a call to shared() from makeContent finds this panel; one
        // from within makeShared would find the slot still empty.
        panel->setLevel(kFloatingWindowLevel);
        SharedPanel& base = *panel;
        base.content_ = panel->makeContent();
        base.content_->setFrame(panel->contentView()->bounds());
        base.content_->setAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
        panel->contentView()->addSubview(base.content_);
    }
    return *panel;
}

template <class P>
bool SharedPanel<P>::sharedExists() {
    return instance() != nullptr;
}

template <class P>
void SharedPanel<P>::setLevelPolicy(LevelPolicy policy) {
    levelPolicy().set(std::move(policy));
    // Starts from the level asked for, so policies do not pile up: if one turned 3 into 8,
    // clearing it gives 3 again.
    if (auto& panel = instance()) panel->setLevel(static_cast<SharedPanel&>(*panel).requestedLevel_);
}

template <class P>
void SharedPanel<P>::setLevel(WindowLevel level) {
    requestedLevel_ = level;
    Panel::setLevel(levelPolicy().apply(level));
}

} // namespace ns
