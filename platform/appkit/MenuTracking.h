#pragma once
// The open menu. Popping a menu up shows it above every window and runs a
// nested loop in the event-tracking mode until it closes: timers and
// sources of the common modes keep running, those of the default mode wait.
// Mouse and key input still passes through the system's event path (the
// event taps see it) and then comes here: pointing highlights an item and
// opens its submenu, a release on an item chooses it, a press outside every
// open menu or Escape closes it, Return chooses the highlighted item, the
// arrow keys move through the menus and an item's key equivalent chooses it.
// The chosen item's action is sent once the menu has closed.
//
// Once the menu is shown the person at the desktop (the user backend) works
// it inside the tracking loop; when they are done with the menu still open,
// it closes without a choice, as Escape would close it.
//
// One menu is tracked at a time; a pop-up while one is open does not open.

#include "platform/appkit/Menu.h"
#include "platform/appkit/StatusBarBackend.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ns {

class MenuTracking {
public:
    // Shows the menu with its top-left corner (or the positioning item's)
    // at the location, screen coordinates, and tracks it. True when an item
    // was chosen; its action has run by then.
    static bool popUp(const std::shared_ptr<Menu>& menu, const std::shared_ptr<MenuItem>& positioningItem,
                      Point screenLocation);
    // The same with the menu's top-left corner at a global point.
    static bool popUpAtGlobalPoint(const std::shared_ptr<Menu>& menu, Point globalTopLeft);

    // A menu is being tracked (until its chosen item's action has been sent).
    static bool isTracking();
    // A menu is shown and has not closed yet.
    static bool isOpen();
    // The menu popped up; null while none is open.
    static std::shared_ptr<Menu> trackedMenu();
    // The menus shown now: the tracked one, then each submenu opened from it.
    static std::vector<std::shared_ptr<Menu>> openMenus();
    static std::optional<Rect> menuFrame(const Menu& menu); // global
    // Where a shown item stands; none for an item not on screen.
    static std::optional<Rect> itemFrame(const MenuItem& item);
    static std::shared_ptr<MenuItem> highlightedItem();

    // As pointing at the item would: it is highlighted and, when it has a
    // submenu, that opens (submenus opened from deeper menus close). False
    // for an item not on screen.
    static bool highlight(const std::shared_ptr<MenuItem>& item);
    // Chooses an item shown in an open menu: the menu closes, and its action
    // is sent once tracking ends. False (and nothing closes) for an item
    // that is not shown, is disabled or opens a submenu.
    static bool choose(const std::shared_ptr<MenuItem>& item);
    // Closes the menu without a choice.
    static void cancel();

    // The system's input while a menu is shown.
    static void handleInput(const MenuInput& input);

};

} // namespace ns
