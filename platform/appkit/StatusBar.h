#pragma once
// The system status bar: the right-hand part of the menu bar where programs
// keep their items.

#include "platform/appkit/StatusItem.h"

#include <memory>
#include <vector>

namespace ns {

class StatusBar {
public:
    static StatusBar& systemStatusBar();

    // A new item, shown left of the items made before it.
    std::shared_ptr<StatusItem> statusItemWithLength(double length);
    // Takes the item out of the bar; the item is then inert.
    void removeStatusItem(const std::shared_ptr<StatusItem>& item);
    // The items in the bar, oldest first.
    const std::vector<std::shared_ptr<StatusItem>>& items() const { return items_; }
    double thickness() const;

    // Input the system delivered for one of the items.
    void handleInput(StatusItemID item, const MenuInput& input);

    // Takes every item out of the menu bar: the program ends.
    void removeAllStatusItems();

    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;

private:
    friend class ProcessState;
    StatusBar() = default;
    std::vector<std::shared_ptr<StatusItem>> items_;
};

} // namespace ns
