#pragma once
// The members of SharedPanel, for the source of each panel class, which
// instantiates them once (template class SharedPanel<P>).

#include "platform/appkit/SharedPanel.h"

namespace ns {

template <class P>
SharedPanel<P>::SharedPanel(const Rect& contentRect, const std::string& title)
    : Panel(contentRect, kWindowStyleMaskTitled | kWindowStyleMaskClosable | kWindowStyleMaskUtilityWindow) {
    setTitle(title);
}

template <class P>
std::shared_ptr<P>& SharedPanel<P>::instance() {
    static std::shared_ptr<P> panel;
    return panel;
}

template <class P>
PanelLevelPolicySlot& SharedPanel<P>::levelPolicy() {
    static PanelLevelPolicySlot slot;
    return slot;
}

template <class P>
P& SharedPanel<P>::shared() {
    auto& panel = instance();
    if (!panel) {
        panel = P::makeShared();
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
    if (auto& panel = instance()) panel->setLevel(static_cast<SharedPanel&>(*panel).requestedLevel_);
}

template <class P>
void SharedPanel<P>::setLevel(WindowLevel level) {
    requestedLevel_ = level;
    Panel::setLevel(levelPolicy().apply(level));
}

template <class P>
void SharedPanel<P>::resetForTesting() {
    levelPolicy().set(nullptr);
    if (auto& panel = instance()) {
        panel->orderOut();
        panel.reset();
    }
}

} // namespace ns
