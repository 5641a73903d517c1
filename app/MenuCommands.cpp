/*
 * Works the program's menus for scripts, either through the desktop's pointer and button or by
 * calling the window handler and ns::MenuTracking directly. The open menu is the state these
 * functions share: ns::MenuTracking holds it, and choosing, listing and pressing each ask it first
 * whether a menu is tracked and open. A script therefore has to open a menu before it uses one.
 * Items are found by normalised title, and hidden items and separators do not match.
 */
#include "app/MenuCommands.h"

#include "app/KeyChord.h"
#include "app/ScriptRunner.h"
#include "engine/KDMacWinHandler.h"
#include "platform/appkit/MenuTracking.h"
#include "platform/appkit/StatusBar.h"
#include "platform/foundation/RunLoop.h"
#include "shell/QuillaneAppDelegate.h"

#include <cctype>
#include <functional>

namespace quillane {

namespace {

// A run of zero seconds handles what is already due on the main run loop without letting time
// pass.
void serveDue() { ns::RunLoop::main().runFor(0); }

// Titles as a person reads them: blanks at the ends and doubled blanks do
// not count.
std::string normalized(const std::string& title) {
    std::string out;
    bool blank = false;
    // The character is unsigned because std::isspace is undefined for negative values, which the
    // bytes of UTF-8 titles can be where char is signed.
    for (unsigned char c : title) {
        if (std::isspace(c)) {
            blank = true;
            continue;
        }
        // A blank is written only once another character follows it, so trailing blanks drop out,
        // and the test for an empty result drops leading ones. "  Snap   Left " becomes "Snap
        // Left".
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += static_cast<char>(c);
    }
    return out;
}

// Looks at this one level of the menu only. The first of several equal titles wins, and a disabled
// item is returned too, so callers must deal with one that cannot be chosen.
std::shared_ptr<ns::MenuItem> shownItemTitled(const ns::Menu& menu, const std::string& title) {
    const std::string want = normalized(title);
    for (const auto& item : menu.itemArray())
        if (!item->isHidden() && !item->isSeparatorItem() && normalized(item->title()) == want) return item;
    return nullptr;
}

// The items from the menu down to the first item of that title, depth first.
bool pathTo(const ns::Menu& menu, const std::string& title, std::vector<std::shared_ptr<ns::MenuItem>>* path) {
    // The whole level is searched before any submenu, so an item here wins over one of the same
    // title inside a submenu listed above it.
    if (auto item = shownItemTitled(menu, title)) {
        path->push_back(item);
        return true;
    }
    for (const auto& item : menu.itemArray()) {
        if (item->isHidden() || !item->submenu()) continue;
        // The parent goes on the path before the search below it and comes off again if that
        // fails. On success the path holds the parents in order with the item last; on failure it
        // is as the caller passed it.
        path->push_back(item);
        if (pathTo(*item->submenu(), title, path)) return true;
        path->pop_back();
    }
    return false;
}

// Gives a written name to keys that would print as a control character or a blank. Any other key
// comes back unchanged, with its case kept.
std::string keyName(const std::string& key) {
    if (key == "\x1c") return "left";
    if (key == "\x1d") return "right";
    if (key == "\x1e") return "up";
    if (key == "\x1f") return "down";
    if (key == "\r") return "return";
    if (key == "\t") return "tab";
    if (key == "\x1b") return "escape";
    if (key == " ") return "space";
    if (key == "\x7f" || key == "\x08") return "delete";
    return key;
}

void printItems(ScriptRunner& r, const ns::Menu& menu, const std::string& indent) {
    for (const auto& item : menu.itemArray()) {
        if (item->isHidden()) continue;
        if (item->isSeparatorItem()) {
            r.print(indent + "---");
            continue;
        }
        std::string line = indent + ScriptRunner::quoted(item->title());
        const std::string key = keyEquivalentText(item->keyEquivalent(), item->keyEquivalentModifierMask());
        if (!key.empty()) line += " [" + key + "]";
        const ns::ControlStateValue state = item->state();
        // A state other than on or mixed prints as off, so plain commands that are never ticked
        // show "off" as well.
        line += state == ns::kControlStateValueOn ? " on" : state == ns::kControlStateValueMixed ? " mixed" : " off";
        line += item->isEnabled() ? " enabled" : " disabled";
        r.print(line);
        // Submenus are listed whether or not they are open on screen, each level two blanks
        // further in.
        if (item->submenu()) printItems(r, *item->submenu(), indent + "  ");
    }
}

// Moves the pointer to the middle of the frame. The button calls that follow take no position, so
// the click lands wherever this left the pointer.
void centreOf(ScriptRunner& r, const ns::Rect& frame) { r.desktop().moveMouse({frame.midX(), frame.midY()}); }

void menuStatusCommand(ScriptRunner& r, const ScriptArgs&) {
    std::shared_ptr<ns::StatusItem> item;
    // A missing delegate, a missing status item and an item without a frame all end in the one
    // failure below.
    if (QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared()) item = delegate->statusItem;
    const auto frame = item ? item->frame() : std::nullopt;
    if (!frame) {
        r.fail("the status item is not in the menu bar");
        return;
    }
    centreOf(r, *frame);
    r.desktop().mouseDown(sim::MouseButton::Left);
    r.desktop().mouseUp(sim::MouseButton::Left);
    serveDue();
}

void menuOverviewCommand(ScriptRunner& r, const ScriptArgs& a) {
    const ns::Point p{a.number(0), a.number(1)};
    r.desktop().moveMouse(p);
    serveDue();
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    // The handler's menu is compared before and after the call, because showOverviewMenu's outcome
    // is read only from whether theMenu changed. No change is printed as a result and not reported
    // as a failure.
    const auto before = handler.theMenu;
    handler.showOverviewMenu(p);
    if (handler.theMenu == before) r.print("the overview menu did not open");
}

void chooseCommand(ScriptRunner& r, const ScriptArgs& a) {
    auto menu = ns::MenuTracking::trackedMenu();
    if (!menu || !ns::MenuTracking::isOpen()) {
        r.fail("no menu is open");
        return;
    }
    std::vector<std::string> titles;
    std::string path;
    // Optional titles can only be missing at the end, so the first absent one ends the list.
    for (size_t i = 0; i < a.size() && a.has(i); ++i) {
        titles.push_back(a.text(i));
        path += (path.empty() ? "" : " > ") + ScriptRunner::quoted(a.text(i));
    }
    // Kept for the failure message, since menu moves down a level with each title.
    const std::string top = menu->title();
    for (size_t i = 0; i < titles.size(); ++i) {
        auto item = shownItemTitled(*menu, titles[i]);
        const bool last = i + 1 == titles.size();
        // Each title but the last must lead into a submenu. With "A" then "B", an item "A" without
        // a submenu fails here just as a missing "A" does.
        if (!item || (!last && !item->submenu())) {
            std::string titlesThere;
            for (const auto& shown : menu->itemArray())
                if (!shown->isHidden() && !shown->isSeparatorItem())
                    titlesThere += (titlesThere.empty() ? "" : ", ") + ScriptRunner::quoted(shown->title());
            const std::string where = menu->title().empty() ? "the menu" : "menu " + ScriptRunner::quoted(menu->title());
            ns::MenuTracking::cancel();
            r.fail("menu " + ScriptRunner::quoted(top) + " has no item " + path + "; the menu closed (" + where +
                   " has " + (titlesThere.empty() ? std::string("no items") : titlesThere) + ")");
            return;
        }
        if (last) {
            // A refused choice leaves the menu open, so it is cancelled before the failure is
            // reported.
            if (!ns::MenuTracking::choose(item)) {
                ns::MenuTracking::cancel();
                r.fail("the item " + path + " cannot be chosen (disabled or a submenu); the menu closed");
            }
            return;
        }
        ns::MenuTracking::highlight(item);
        menu = item->submenu();
    }
}

void printMenuCommand(ScriptRunner& r, const ScriptArgs&) {
    const auto menu = ns::MenuTracking::trackedMenu();
    if (!menu || !ns::MenuTracking::isOpen()) {
        r.fail("no menu is open");
        return;
    }
    r.print("menu " + ScriptRunner::quoted(menu->title()));
    printItems(r, *menu, "  ");
}

} // namespace

// Flags other than these five are dropped, and an empty key gives empty text whatever the mask
// holds. Control and option with "\x1c" give "ctrl+opt", then "+", then "left".
std::string keyEquivalentText(const std::string& key, std::uint64_t mask) {
    if (key.empty()) return {};
    Modifiers m = 0;
    if (mask & ns::kEventModifierFlagControl) m |= kControl;
    if (mask & ns::kEventModifierFlagOption) m |= kOption;
    if (mask & ns::kEventModifierFlagShift) m |= kShift;
    if (mask & ns::kEventModifierFlagCommand) m |= kCommand;
    if (mask & ns::kEventModifierFlagFunction) m |= kFunction;
    const std::string mods = modifiersText(m);
    return mods.empty() ? keyName(key) : mods + "+" + keyName(key);
}

bool pressMenuItem(ScriptRunner& r, const std::string& title) {
    const auto menu = ns::MenuTracking::trackedMenu();
    if (!menu || !ns::MenuTracking::isOpen()) return false;
    std::vector<std::shared_ptr<ns::MenuItem>> path;
    if (!pathTo(*menu, title, &path)) return false;
    // Through the submenus as a hand would: pointing at each opens it.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // Frames are asked for one step at a time, because a submenu has to be opened by pointing
        // at its parent before its own items have a place on screen. If a frame is missing, the
        // pointer may already have moved.
        const auto frame = ns::MenuTracking::itemFrame(*path[i]);
        if (!frame) return false;
        centreOf(r, *frame);
    }
    const auto frame = ns::MenuTracking::itemFrame(*path.back());
    if (!frame) return false;
    centreOf(r, *frame);
    r.desktop().mouseDown(sim::MouseButton::Left);
    r.desktop().mouseUp(sim::MouseButton::Left);
    // True means that the click was made, not that the item acted on it. The run loop is not
    // served here, so work the click left on it waits for the caller.
    return true;
}

void registerMenuCommands(CommandRegistry& reg) {
    reg.add({"menu status", {}, "click the status item in the menu bar: the status menu opens", menuStatusCommand});
    reg.add({"menu overview",
             {{"X", ArgKind::Number}, {"Y", ArgKind::Number}},
             "open the overview menu at a point, as its shortcut does with the pointer there", menuOverviewCommand});
    // One required and three optional titles let a script reach four levels deep.
    reg.add({"choose",
             {{"TITLE", ArgKind::Text},
              {"SUBTITLE", ArgKind::Text, true},
              {"SUBTITLE", ArgKind::Text, true},
              {"SUBTITLE", ArgKind::Text, true}},
             "choose an item of the open menu, through submenus; with none of that title the menu closes",
             chooseCommand});
    reg.add({"print menu", {}, "list the open menu: title, key equivalent, state, enabled; submenus indented",
             printMenuCommand});
}

} // namespace quillane
