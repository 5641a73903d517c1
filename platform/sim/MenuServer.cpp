/*
 * Keeps the program's status items and open menus and decides which input events belong to them.
 * Item frames aren't stored: shownStatusItems lays the bar out anew from the items' looks and the
 * primary display, and both statusItemFrame and handleInput rely on that layout, so what is hit
 * agrees with what is reported. Open menus take precedence over the items in handleInput. Events
 * are turned into menu input and passed to the client, if one is set.
 */
#include "platform/sim/MenuServer.h"

#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"

#include <algorithm>

namespace sim {

double MenuServer::statusBarThickness() const {
    const Display* primary = desktop_.primaryDisplay();
    return primary ? desktop_.menuBarHeight(primary->id) : 0;
}

ns::StatusItemID MenuServer::addStatusItem() {
    // Numbers start at 1 and count up without reuse, so a removed item's number doesn't come to
    // mean a later item. Setting the look of an unknown number changes nothing.
    const ns::StatusItemID id = nextItem_++;
    items_.push_back({id, {}});
    return id;
}

void MenuServer::removeStatusItem(ns::StatusItemID id) {
    items_.erase(std::remove_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; }),
                 items_.end());
}

void MenuServer::setStatusItemLook(ns::StatusItemID id, const ns::StatusItemLook& look) {
    for (auto& item : items_)
        if (item.id == id) item.look = look;
}

// With a primary display 1440 wide at x 0, the first item's right edge is at 1440 - 150 = 1290.
// Widths of 30 and then 40 give frames from 1260 to 1290 and from 1220 to 1260. No primary
// display, or one without a menu bar, shows no items.
std::vector<MenuServer::ShownItem> MenuServer::shownStatusItems() const {
    std::vector<ShownItem> out;
    const Display* primary = desktop_.primaryDisplay();
    const double bar = statusBarThickness();
    if (!primary || bar <= 0) return out;
    double right = primary->frame.maxX() - kClockWidth;
    for (const auto& item : items_) {
        // A hidden item takes no room, so the younger ones close up to the right.
        if (!item.look.visible) continue;
        const double width = std::max(0.0, item.look.width);
        const ns::Rect frame{right - width, primary->frame.minY(), width, bar};
        // The first item that doesn't fit ends the layout: younger items are left out too, even if
        // a narrower one would fit.
        if (frame.minX() < primary->frame.minX()) break; // no room left in the bar
        out.push_back({item.id, item.look, frame});
        right -= width;
    }
    return out;
}

std::optional<ns::Rect> MenuServer::statusItemFrame(ns::StatusItemID id) const {
    for (const auto& shown : shownStatusItems())
        if (shown.id == id) return shown.frame;
    return std::nullopt;
}

// The area is the display under the point less its menu bar: 900 high with a bar of 25 gives y 25
// and height 875. A point on no display falls back to the primary one; with no display at all the
// result is an empty rectangle at the point.
ns::Rect MenuServer::menuArea(ns::Point global) const {
    const auto id = desktop_.displayAt(global);
    const Display* d = id ? desktop_.display(*id) : desktop_.primaryDisplay();
    if (!d) return {global, {0, 0}};
    const double bar = desktop_.menuBarHeight(d->id);
    return {d->frame.minX(), d->frame.minY() + bar, d->frame.width(), d->frame.height() - bar};
}

double MenuServer::primaryDisplayHeight() const { return desktop_.primaryHeight(); }

ns::MenuWindowID MenuServer::showMenu(const ns::MenuPicture& picture) {
    const ns::MenuWindowID id = nextMenu_++;
    // Appending puts the new menu on top, as menus_ runs from bottom to top.
    menus_.emplace_back(id, picture);
    return id;
}

void MenuServer::updateMenu(ns::MenuWindowID id, const ns::MenuPicture& picture) {
    for (auto& [shown, p] : menus_)
        if (shown == id) p = picture;
}

void MenuServer::hideMenu(ns::MenuWindowID id) {
    menus_.erase(std::remove_if(menus_.begin(), menus_.end(), [id](const auto& m) { return m.first == id; }),
                 menus_.end());
}

std::vector<ns::MenuPicture> MenuServer::shownMenus() const {
    std::vector<ns::MenuPicture> out;
    for (const auto& [id, p] : menus_) out.push_back(p);
    return out;
}

namespace {

// Drags count as moves, whichever button is down. Key events and other types give nullopt, which
// is why handleInput builds key input itself.
std::optional<ns::MenuInput> mouseInput(const InputEvent& e) {
    ns::MenuInput in;
    in.location = e.location;
    in.button = e.buttonNumber;
    in.modifierFlags = e.flags;
    switch (e.type) {
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDragged: in.type = ns::MenuInputType::MouseMoved; break;
    case EventType::LeftMouseDown:
    case EventType::RightMouseDown:
    case EventType::OtherMouseDown: in.type = ns::MenuInputType::MouseDown; break;
    case EventType::LeftMouseUp:
    case EventType::RightMouseUp:
    case EventType::OtherMouseUp: in.type = ns::MenuInputType::MouseUp; break;
    default: return std::nullopt;
    }
    return in;
}

} // namespace

bool MenuServer::handleInput(const InputEvent& e) {
    if (menuShown()) {
        // Modifier changes go on to the rest of the desktop even while a menu is open.
        if (e.type == EventType::FlagsChanged) return false;
        std::optional<ns::MenuInput> in = mouseInput(e);
        if (e.type == EventType::KeyDown) {
            in = ns::MenuInput{};
            in->type = ns::MenuInputType::KeyDown;
            in->location = e.location;
            in->keyCode = e.keyCode;
            in->modifierFlags = e.flags;
            // A negative code would wrap in the cast to KeyCode, -1 becoming 65535, so it is
            // passed on with no characters.
            if (e.keyCode >= 0)
                in->characters = currentKeyboardLayout()
                                     .characters(static_cast<KeyCode>(e.keyCode), (e.flags & kFlagShift) != 0)
                                     .value_or("");
        }
        if (in && client_) client_->menuInput(*in);
        // Taken even when nothing was sent, as for a key-up or when no client is set, so the event
        // doesn't reach the windows behind the menu.
        return true;
    }
    const auto in = mouseInput(e);
    if (!in || in->type == ns::MenuInputType::MouseMoved) return false;
    // The loop runs over a fresh copy of the layout, so the client may add or remove items while
    // it handles the press.
    for (const auto& shown : shownStatusItems())
        if (ns::pointInRect(e.location, shown.frame)) {
            if (client_) client_->statusItemInput(shown.id, *in);
            return true;
        }
    return false;
}

} // namespace sim
