/*
 * Builds menu items and answers for the parts of them that need more than a stored value.
 * Visibility comes from the binding when it has a reader and from the stored flag otherwise, and
 * the supermenu link is kept in step as submenus are swapped.
 */
#include "platform/appkit/MenuItem.h"

#include "platform/appkit/Menu.h"
#include "platform/foundation/Log.h"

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
    // The old submenu may live on with another owner, so its link back is cleared before it is let
    // go.
    if (submenu_) submenu_->supermenu_ = nullptr;
    submenu_ = std::move(submenu);
    if (submenu_) submenu_->supermenu_ = menu_;
}

bool MenuItem::isHidden() const {
    if (hiddenBinding_ && hiddenBinding_->read) {
        const bool value = hiddenBinding_->read();
        // With the negating transformer, a value of true means the item is shown.
        return hiddenBinding_->valueTransformerName == "NSNegateBoolean" ? !value : value;
    }
    return hidden_;
}

void MenuItem::bindHidden(std::string keyPath, std::function<bool()> read, std::string valueTransformerName) {
    if (!valueTransformerName.empty() && valueTransformerName != "NSNegateBoolean") {
        log("No value transformer named \"" + valueTransformerName + "\"; the binding of \"" + keyPath +
            "\" reads the value as it is");
        valueTransformerName.clear();
    }
    hiddenBinding_ = Binding{std::move(keyPath), std::move(valueTransformerName), std::move(read)};
    // Must follow the assignment, since isHidden() reads through the new binding.
    hidden_ = isHidden();
}

bool MenuItem::performAction() {
    // A selector without a callable counts as no action.
    if (!action_) return false;
    // The item may be dropped by its own action (a menu rebuilt, say).
    const auto keep = weak_from_this().lock();
    action_.perform(*this);
    return true;
}

} // namespace ns
