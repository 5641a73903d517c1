/*
 * Pairs each status item of the program with one in the backend. A new item is added to the
 * backend and given its look before it joins the list, and input is routed back to items by
 * identifier.
 */
#include "platform/appkit/StatusBar.h"

#include "platform/foundation/ProcessState.h"

#include <algorithm>

namespace ns {

StatusBar& StatusBar::systemStatusBar() { return processState("AppKit").piece<StatusBar>(); }

std::shared_ptr<StatusItem> StatusBar::statusItemWithLength(double length) {
    auto item = std::make_shared<StatusItem>(statusBarBackend().addStatusItem(), length);
    item->pushLook();
    items_.push_back(item);
    return item;
}

void StatusBar::removeStatusItem(const std::shared_ptr<StatusItem>& item) {
    if (!item) return;
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    if (item->id_) statusBarBackend().removeStatusItem(item->id_);
    // Zero marks the item as out of the bar for whoever still holds it.
    item->id_ = 0;
}

double StatusBar::thickness() const { return statusBarBackend().statusBarThickness(); }

void StatusBar::handleInput(StatusItemID id, const MenuInput& input) {
    for (const auto& item : items_)
        if (item->identifier() == id) {
            item->handleInput(input);
            return;
        }
}

void StatusBar::removeAllStatusItems() {
    // Loops over a copy, as removeStatusItem erases from items_ and would invalidate the loop's
    // iterators.
    const auto items = items_;
    for (const auto& item : items) removeStatusItem(item);
}

} // namespace ns
