#pragma once
#include "SimulatorOnly.h"
// The part of the simulated desktop that shows the program's status items
// in the primary display's menu bar and its open menus above every window,
// and hands it the input meant for them.
//
// Status items stand right to left from the clock, the oldest rightmost.
// While a menu is shown every mouse and key event, once the event taps have
// seen it, goes to the program's menu and nowhere else.

#include "platform/appkit/StatusBarBackend.h"
#include "platform/sim/InputEvent.h"

#include <map>
#include <optional>
#include <vector>

namespace sim {

class Desktop;

class MenuServer final : public ns::StatusBarBackend {
public:
    // Room at the right of the menu bar that the clock takes.
    static constexpr double kClockWidth = 150;

    explicit MenuServer(const Desktop& desktop) : desktop_(desktop) {}

    // ---- ns::StatusBarBackend
    void setStatusBarClient(ns::StatusBarClient* client) override { client_ = client; }
    double statusBarThickness() const override;
    ns::StatusItemID addStatusItem() override;
    void removeStatusItem(ns::StatusItemID item) override;
    void setStatusItemLook(ns::StatusItemID item, const ns::StatusItemLook& look) override;
    std::optional<ns::Rect> statusItemFrame(ns::StatusItemID item) const override;
    ns::Rect menuArea(ns::Point global) const override;
    double primaryDisplayHeight() const override;
    ns::MenuWindowID showMenu(const ns::MenuPicture& picture) override;
    void updateMenu(ns::MenuWindowID menu, const ns::MenuPicture& picture) override;
    void hideMenu(ns::MenuWindowID menu) override;

    // ---- What the desktop and its pictures read
    struct ShownItem {
        ns::StatusItemID id = 0;
        ns::StatusItemLook look;
        ns::Rect frame; // global
    };
    // The items shown now, right to left.
    std::vector<ShownItem> shownStatusItems() const;
    // Every item in the bar, shown or not.
    std::size_t statusItemCount() const { return items_.size(); }
    // The menus shown now, bottom to top.
    std::vector<ns::MenuPicture> shownMenus() const;
    bool menuShown() const { return !menus_.empty(); }

    // Takes the event (after the taps) when it is meant for a menu or a
    // status item; false leaves it to the rest of the desktop.
    bool handleInput(const InputEvent& event);

private:
    struct Item {
        ns::StatusItemID id = 0;
        ns::StatusItemLook look;
    };

    const Desktop& desktop_;
    ns::StatusBarClient* client_ = nullptr;
    std::vector<Item> items_; // oldest first
    ns::StatusItemID nextItem_ = 1;
    std::vector<std::pair<ns::MenuWindowID, ns::MenuPicture>> menus_; // bottom to top
    ns::MenuWindowID nextMenu_ = 1;
};

} // namespace sim
