/*
 * Tracks one popped-up menu at a time in a nested event-tracking loop and reports whether an item
 * was chosen. The shared session holds a stack of open menus, the popped-up one at the front and
 * the deepest submenu at the back, plus the choice and a closed flag. Input moves highlights,
 * opens and closes submenus or sets that flag. Once the loop ends, popUpAtGlobalPoint hides the
 * menus from the deepest up, drops the session and only then performs the chosen action.
 */
#include "platform/appkit/MenuTracking.h"

#include "platform/appkit/KeyCodes.h"
#include "platform/appkit/MenuLayout.h"
#include "platform/appkit/UserBackend.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace ns {

namespace {

// The layout is taken once, when the menu opens. Later redraws read titles and states afresh from
// the items, but rows are neither added nor moved.
struct OpenMenu {
    std::shared_ptr<Menu> menu;
    MenuLayout layout;
    Rect frame; // global
    MenuWindowID window = 0;
    std::shared_ptr<MenuItem> highlighted;
};

// Setting closed only asks the loop to end; the menus stay in open until popUpAtGlobalPoint takes
// them down.
struct Session {
    std::vector<OpenMenu> open; // the tracked menu first
    std::shared_ptr<MenuItem> chosen;
    bool closed = false;
};


struct Tracking {
    std::shared_ptr<Session> session;
};

// Returns the slot itself, so callers can fill or reset it in place; an empty slot means nothing
// is tracked.
std::shared_ptr<Session>& current() { return processState("AppKit").piece<Tracking>().session; }

bool selectable(const MenuItem& item) { return !item.isSeparatorItem() && !item.isHidden() && item.isEnabled(); }

bool choosable(const MenuItem& item) { return selectable(item) && !item.hasSubmenu(); }

MenuPicture pictureOf(const OpenMenu& om) {
    MenuPicture p;
    p.title = om.menu->title();
    p.frame = om.frame;
    for (const auto& row : om.layout.rows) {
        const MenuItem& item = *row.item;
        MenuPictureRow r;
        r.frame = offsetRect(row.frame, om.frame.minX(), om.frame.minY());
        r.separator = item.isSeparatorItem();
        r.title = item.title();
        r.keyEquivalent = MenuLayout::keyEquivalentGlyphs(item);
        r.state = item.state();
        r.image = item.image();
        r.enabled = item.isEnabled();
        r.hasSubmenu = item.hasSubmenu();
        // highlight() can mark a disabled item, so the picture checks again and shows the mark
        // only on a selectable one.
        r.highlighted = om.highlighted.get() == &item && selectable(item);
        p.rows.push_back(std::move(r));
    }
    return p;
}

// The right and bottom edges are corrected first and the left and top last, so a menu larger than
// the area keeps its top-left corner visible. A 900-high frame in an area from 0 to 800 moves to y
// = -100, then back to 0.
Rect fitted(Rect frame, const Rect& area) {
    if (frame.maxX() > area.maxX()) frame.origin.x = area.maxX() - frame.width();
    if (frame.minX() < area.minX()) frame.origin.x = area.minX();
    if (frame.maxY() > area.maxY()) frame.origin.y = area.maxY() - frame.height();
    if (frame.minY() < area.minY()) frame.origin.y = area.minY();
    return frame;
}

void redraw(const OpenMenu& om) { statusBarBackend().updateMenu(om.window, pictureOf(om)); }

// Shows a menu whose top-left corner is wanted at `topLeft`; a submenu
// flips to the left of its parent when it has no room on the right.
void openMenu(Session& s, const std::shared_ptr<Menu>& menu, Point topLeft, const Rect* parentFrame) {
    // The delegate is told before the layout is measured, so items it changes now are laid out as
    // changed.
    if (MenuDelegate* d = menu->delegate()) d->menuWillOpen(*menu);
    auto& backend = statusBarBackend();
    OpenMenu om;
    om.menu = menu;
    om.layout = MenuLayout::of(*menu);
    const Rect area = backend.menuArea(topLeft);
    Rect frame{topLeft, om.layout.size};
    // The 1 added makes the submenu overlap its parent by one unit, as it does on the right. With
    // the parent at x = 700 and a submenu 200 wide, x becomes 501.
    if (parentFrame && frame.maxX() > area.maxX()) frame.origin.x = parentFrame->minX() - frame.width() + 1;
    om.frame = fitted(frame, area);
    om.window = backend.showMenu(pictureOf(om));
    s.open.push_back(std::move(om));
}

// The depth is the index of the last menu that stays, so 0 leaves just the popped-up menu. Each
// entry leaves the stack before its delegate is called, so a delegate that asks for the open menus
// no longer sees it.
void closeDeeperThan(Session& s, std::size_t depth) {
    while (s.open.size() > depth + 1) {
        OpenMenu om = std::move(s.open.back());
        s.open.pop_back();
        statusBarBackend().hideMenu(om.window);
        if (MenuDelegate* d = om.menu->delegate()) d->menuDidClose(*om.menu);
    }
}

// Where the item is shown: the index of its open menu and its row.
std::optional<std::size_t> openIndexOf(const Session& s, const MenuItem& item) {
    for (std::size_t i = 0; i < s.open.size(); ++i)
        if (s.open[i].layout.rowOf(item)) return i;
    return std::nullopt;
}

struct Hit {
    std::size_t menu = 0;
    std::shared_ptr<MenuItem> item; // null between rows
};

std::optional<Hit> hitTest(const Session& s, Point p) {
    // Searches from the deepest menu because a submenu overlaps its parent and must win there. A
    // hit with a null item means the point is in a menu's padding, which differs from no hit at
    // all: a press outside closes the menu, a press on the padding does not.
    for (std::size_t i = s.open.size(); i-- > 0;) {
        const OpenMenu& om = s.open[i];
        if (!pointInRect(p, om.frame)) continue;
        Hit hit{i, nullptr};
        for (const auto& row : om.layout.rows)
            if (pointInRect(p, offsetRect(row.frame, om.frame.minX(), om.frame.minY()))) hit.item = row.item;
        return hit;
    }
    return std::nullopt;
}

bool highlightIn(Session& s, const std::shared_ptr<MenuItem>& item) {
    const auto k = openIndexOf(s, *item);
    if (!k) return false;
    // When the item's submenu is already the next menu on the stack, it and anything below it stay
    // open, so moving the pointer within the row does not close and reopen them.
    const bool submenuOpen = s.open.size() > *k + 1 && s.open[*k + 1].menu == item->submenu();
    if (!submenuOpen) closeDeeperThan(s, *k);
    OpenMenu& om = s.open[*k];
    if (om.highlighted != item) {
        om.highlighted = item;
        redraw(om);
    }
    if (item->hasSubmenu() && selectable(*item) && !submenuOpen) {
        const MenuLayoutRow* row = om.layout.rowOf(*item);
        // Copied because openMenu appends to the stack, which can move its entries and leave om
        // dangling.
        const Rect parent = om.frame;
        // Taking off the padding lines up the submenu's first row with the parent's row. For a row
        // at 27 in a menu at y = 100, the submenu starts at 122 and its first row at 127.
        openMenu(s, item->submenu(), {parent.maxX() - 1, parent.minY() + row->frame.minY() - MenuLayout::kVerticalPadding},
                 &parent);
    }
    return true;
}

void chooseIn(Session& s, const std::shared_ptr<MenuItem>& item) {
    s.chosen = item;
    s.closed = true;
}

// Works on the deepest menu and opens no submenu. With nothing highlighted, a step down starts at
// the first row and a step up at the last.
void moveHighlight(Session& s, int step) {
    OpenMenu& om = s.open.back();
    const auto& rows = om.layout.rows;
    if (rows.empty()) return;
    std::ptrdiff_t at = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].item == om.highlighted) at = static_cast<std::ptrdiff_t>(i);
    const auto n = static_cast<std::ptrdiff_t>(rows.size());
    for (std::ptrdiff_t tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: from row 0 of 4, a step of -1 gives 3.
        // The loop tries each row at most once, so it ends even when none is selectable.
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        if (selectable(*rows[static_cast<std::size_t>(at)].item)) {
            om.highlighted = rows[static_cast<std::size_t>(at)].item;
            redraw(om);
            return;
        }
    }
}

void handleKey(Session& s, const MenuInput& in) {
    // Key equivalents are looked up from the popped-up menu, whichever submenu is open, and come
    // before the navigation keys below.
    if (auto item = s.open.front().menu->itemForKeyEquivalent(in.characters, in.modifierFlags)) {
        chooseIn(s, item);
        return;
    }
    switch (in.keyCode) {
    case keycode::kEscape: s.closed = true; return;
    case keycode::kReturn:
    case keycode::kEnter: {
        const auto item = s.open.back().highlighted;
        if (!item) return;
        if (choosable(*item)) chooseIn(s, item);
        else highlightIn(s, item);
        return;
    }
    case keycode::kDownArrow: moveHighlight(s, 1); return;
    case keycode::kUpArrow: moveHighlight(s, -1); return;
    case keycode::kRightArrow: {
        const auto item = s.open.back().highlighted;
        // The newly opened submenu is at the back of the stack, where moveHighlight works, so this
        // lands on its first selectable row.
        if (item && item->hasSubmenu() && highlightIn(s, item)) moveHighlight(s, 1);
        return;
    }
    case keycode::kLeftArrow:
        // With three menus open the depth is 1, which keeps two. The popped-up menu itself is
        // never closed this way.
        if (s.open.size() > 1) closeDeeperThan(s, s.open.size() - 2);
        return;
    default: return;
    }
}

} // namespace


bool MenuTracking::popUp(const std::shared_ptr<Menu>& menu, const std::shared_ptr<MenuItem>& positioningItem,
                         Point screenLocation) {
    if (!menu) return false;
    // Screen coordinates grow upwards from the bottom of the primary display, global ones
    // downwards from its top: on a 900-high display, y = 700 becomes 200.
    Point topLeft{screenLocation.x, statusBarBackend().primaryDisplayHeight() - screenLocation.y};
    if (positioningItem) {
        const MenuLayout layout = MenuLayout::of(*menu);
        // Moves the menu up by the item's offset, so that the item's row rather than the menu's
        // top is wanted at the location. An item without a row changes nothing.
        if (const MenuLayoutRow* row = layout.rowOf(*positioningItem)) topLeft.y -= row->frame.minY();
    }
    return popUpAtGlobalPoint(menu, topLeft);
}

bool MenuTracking::popUpAtGlobalPoint(const std::shared_ptr<Menu>& menu, Point globalTopLeft) {
    if (!menu) return false;
    if (current()) {
        log("Menu \"" + menu->title() + "\" did not open: menu \"" + current()->open.front().menu->title() +
            "\" is open");
        return false;
    }
    auto session = std::make_shared<Session>();
    current() = session;
    openMenu(*session, menu, globalTopLeft, nullptr);

    struct Pass {
        bool handled = false;
    };
    // Shared by the queued block and the loop's end condition, so it lives as long as either needs
    // it.
    auto pass = std::make_shared<Pass>();
    auto& loop = RunLoop::main();
    loop.performInModes(
        [pass, menu] {
            userBackend().menuShown(*menu);
            pass->handled = true;
        },
        {RunLoopMode::EventTracking});
    // Ends when the user backend is done with the menu or when something sets closed. In the first
    // case nothing may have been chosen, and the pop-up then returns false.
    loop.runMode(RunLoopMode::EventTracking, [pass, session] { return pass->handled || session->closed; }, 0);

    closeDeeperThan(*session, 0);
    if (!session->open.empty()) {
        // closeDeeperThan always leaves one menu, so the last is taken down here. The stack is
        // cleared before the delegate hears of it, so trackedMenu() is already null by then.
        OpenMenu root = std::move(session->open.front());
        session->open.clear();
        statusBarBackend().hideMenu(root.window);
        if (MenuDelegate* d = root.menu->delegate()) d->menuDidClose(*root.menu);
    }
    session->closed = true;
    // The slot is freed before the action runs, so an action can pop up a menu of its own.
    if (current() == session) current().reset();
    if (!session->chosen) return false;
    session->chosen->performAction();
    return true;
}

bool MenuTracking::isTracking() { return static_cast<bool>(current()); }

bool MenuTracking::isOpen() {
    const auto& s = current();
    // Between the request to close and the end of the teardown this is false while isTracking() is
    // still true.
    return s && !s->closed;
}

std::shared_ptr<Menu> MenuTracking::trackedMenu() {
    const auto& s = current();
    return s && !s->open.empty() ? s->open.front().menu : nullptr;
}

std::vector<std::shared_ptr<Menu>> MenuTracking::openMenus() {
    std::vector<std::shared_ptr<Menu>> out;
    if (const auto& s = current())
        for (const auto& om : s->open) out.push_back(om.menu);
    return out;
}

std::optional<Rect> MenuTracking::menuFrame(const Menu& menu) {
    if (const auto& s = current())
        for (const auto& om : s->open)
            if (om.menu.get() == &menu) return om.frame;
    return std::nullopt;
}

std::optional<Rect> MenuTracking::itemFrame(const MenuItem& item) {
    if (const auto& s = current())
        for (const auto& om : s->open)
            if (const MenuLayoutRow* row = om.layout.rowOf(item))
                return offsetRect(row->frame, om.frame.minX(), om.frame.minY());
    return std::nullopt;
}

std::shared_ptr<MenuItem> MenuTracking::highlightedItem() {
    const auto& s = current();
    if (!s || s->open.empty()) return nullptr;
    // The deepest highlight wins; a parent's highlighted item is returned only while no deeper
    // menu has one.
    for (auto it = s->open.rbegin(); it != s->open.rend(); ++it)
        if (it->highlighted) return it->highlighted;
    return nullptr;
}

bool MenuTracking::highlight(const std::shared_ptr<MenuItem>& item) {
    // A copy rather than a reference, so the session outlives a delegate call that leads to the
    // slot being reset.
    const auto s = current();
    if (!s || s->closed || !item) return false;
    return highlightIn(*s, item);
}

bool MenuTracking::choose(const std::shared_ptr<MenuItem>& item) {
    const auto s = current();
    if (!s || s->closed || !item || !openIndexOf(*s, *item) || !choosable(*item)) return false;
    chooseIn(*s, item);
    return true;
}

void MenuTracking::cancel() {
    if (const auto& s = current()) s->closed = true;
}

void MenuTracking::handleInput(const MenuInput& in) {
    const auto s = current();
    if (!s || s->closed || s->open.empty()) return;
    switch (in.type) {
    case MenuInputType::MouseMoved:
        if (const auto hit = hitTest(*s, in.location); hit && hit->item) {
            if (selectable(*hit->item)) highlightIn(*s, hit->item);
        }
        return;
    case MenuInputType::MouseDown: {
        const auto hit = hitTest(*s, in.location);
        if (!hit) s->closed = true;
        else if (hit->item && selectable(*hit->item)) highlightIn(*s, hit->item);
        return;
    }
    case MenuInputType::MouseUp: {
        const auto hit = hitTest(*s, in.location);
        // A release outside the menus, or on an item with a submenu, leaves everything open.
        if (hit && hit->item && choosable(*hit->item)) chooseIn(*s, hit->item);
        return;
    }
    case MenuInputType::KeyDown: handleKey(*s, in); return;
    }
}

} // namespace ns
