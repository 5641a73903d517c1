/*
 * Implements menu items: their creation, the link to a submenu, the binding of the hidden property
 * and the sending of the action. The hidden state has two sources, a stored flag and a bound
 * reader, and the reader wins while a binding exists.
 */
#include "platform/appkit/MenuItem.h"

#include "platform/appkit/Menu.h"

namespace ns {

MenuItem::MenuItem(std::string title, Action action, std::string keyEquivalent)
    : title_(std::move(title)), action_(std::move(action)), keyEquivalent_(std::move(keyEquivalent)) {}

std::shared_ptr<MenuItem> MenuItem::make(std::string title, Action action, std::string keyEquivalent) {
    return std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent));
}

std::shared_ptr<MenuItem> MenuItem::separatorItem() {
    auto item = std::make_shared<MenuItem>();
    item->separator_ = true;
    item->enabled_ = false;
    return item;
}

void MenuItem::setSubmenu(std::shared_ptr<Menu> submenu) {
    // The old submenu is unlinked first, because it may live on elsewhere and would keep a pointer
    // to a menu it no longer belongs to. The new link is null while this item is in no menu.
    if (submenu_) submenu_->supermenu_ = nullptr;
    submenu_ = std::move(submenu);
    if (submenu_) submenu_->supermenu_ = menu_;
}

bool MenuItem::isHidden() const {
    // Read afresh on each call, so a changed model value shows without a notification.
    if (isBound(kHiddenBinding)) return boolValueOf(boundValue(kHiddenBinding));
    return hidden_;
}

void MenuItem::bindHidden(std::string keyPath, std::function<bool()> read, std::string valueTransformerName) {
    // An empty reader reads as NO.
    auto value = [read = std::move(read)] { return ObjectValue(Value(read && read())); };
    bindReading(std::string(kHiddenBinding), std::move(value), std::move(keyPath),
                BindingOptions::transformedBy(std::move(valueTransformerName)));
}

std::optional<MenuItem::Binding> MenuItem::hiddenBinding() const {
    const auto info = infoForBinding(kHiddenBinding);
    if (!info) return std::nullopt;
    return Binding{info->keyPath, info->options.valueTransformerName};
}

void MenuItem::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    if (binding == kHiddenBinding) hidden_ = boolValueOf(value);
}

bool MenuItem::performAction() {
    if (!action_) return false;
    // The item may be dropped by its own action (a menu rebuilt, say).
    const auto keep = weak_from_this().lock();
    // The lock gives null, not an exception, for an item no shared pointer owns.
    action_.perform(*this);
    return true;
}

} // namespace ns
