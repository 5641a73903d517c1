#pragma once
// What the status bar and the menus need from the system behind them: room
// for the program's items in the menu bar, menus shown above every window,
// and the input meant for either.
//
// Frames are global: origin at the top-left of the primary display,
// y downwards.

#include "platform/appkit/MenuItem.h"
#include "platform/appkit/NamedImage.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ns {

using StatusItemID = std::uint32_t; // never 0 for an item that exists
using MenuWindowID = std::uint32_t;

struct StatusItemLook {
    double width = 22; // points taken in the bar
    std::optional<NamedImage> image;
    std::string title;
    std::string toolTip;
    bool highlighted = false;
    bool appearsDisabled = false;
    bool visible = true;
};

// A shown menu as the system draws it.
struct MenuPictureRow {
    Rect frame; // global
    std::string title;
    std::string keyEquivalent; // as shown: "⌃⌥←"
    ControlStateValue state = kControlStateValueOff;
    std::optional<NamedImage> image;
    bool enabled = true;
    bool separator = false;
    bool hasSubmenu = false;
    bool highlighted = false;
};

struct MenuPicture {
    std::string title;
    Rect frame; // global
    std::vector<MenuPictureRow> rows;
};

enum class MenuInputType { MouseMoved, MouseDown, MouseUp, KeyDown };

struct MenuInput {
    MenuInputType type = MenuInputType::MouseMoved;
    Point location;   // global
    int button = 0;   // 0 left, 1 right, 2 other
    int keyCode = -1;
    std::string characters; // what the key types, without modifiers
    EventModifierFlags modifierFlags = 0;
};

// The program's side, told by the system.
class StatusBarClient {
public:
    virtual ~StatusBarClient() = default;
    // A mouse button went down or up on one of the program's status items.
    virtual void statusItemInput(StatusItemID item, const MenuInput& input) = 0;
    // While a menu is shown, every mouse and key event comes here (after the
    // event taps) and goes nowhere else.
    virtual void menuInput(const MenuInput& input) = 0;
};

class StatusBarBackend {
public:
    virtual ~StatusBarBackend() = default;

    virtual void setStatusBarClient(StatusBarClient* client) = 0;

    // Height of the menu bar the items stand in.
    virtual double statusBarThickness() const = 0;
    // New items stand left of the older ones.
    virtual StatusItemID addStatusItem() = 0;
    virtual void removeStatusItem(StatusItemID item) = 0;
    virtual void setStatusItemLook(StatusItemID item, const StatusItemLook& look) = 0;
    // None while the item is not shown (no menu bar, hidden, removed).
    virtual std::optional<Rect> statusItemFrame(StatusItemID item) const = 0;

    // Where a menu may stand around a point: the frame of the display
    // holding it (the primary's when none) below its menu bar.
    virtual Rect menuArea(Point global) const = 0;
    virtual double primaryDisplayHeight() const = 0;
    // Shown above every window until hidden.
    virtual MenuWindowID showMenu(const MenuPicture& picture) = 0;
    virtual void updateMenu(MenuWindowID menu, const MenuPicture& picture) = 0;
    virtual void hideMenu(MenuWindowID menu) = 0;
};

// The backend in force; stops the process with a message when there is none.
StatusBarBackend& statusBarBackend();
// Null uninstalls. The program's client is handed to every backend installed.
void installStatusBarBackend(StatusBarBackend* backend);

} // namespace ns
