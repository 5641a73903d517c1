/*
 * Runs window handler operations by name, adds items to the simulated Dock and lists the actions
 * performed on each item. Two tables map operation names to member functions; the choices offered
 * at registration and the dispatch in handlerCommand both read them, so a new row is enough to add
 * an operation. The Dock's items and the record of actions stay in the runner's desktop.
 */
#include "app/FurtherCommands.h"

#include "app/ScriptRunner.h"
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"

#include <map>

namespace quillane {

namespace {

// Long enough for what a window action leaves queued (see "action").
constexpr double kOperationSettle = 0.5;

using Operation = void (KDMacWinHandler::*)();
using URLOperation = void (KDMacWinHandler::*)(const std::string&);

// Built on the first call and shared by reference afterwards. A name here must not also stand in
// urlOperations: handlerCommand looks there first and would then demand a URL.
const std::map<std::string, Operation>& operations() {
    static const std::map<std::string, Operation> table = {
        {"sideBySideTwoLastWindows", &KDMacWinHandler::sideBySideTwoLastWindows},
        {"sideBySideTwoLastWindowsLastRight", &KDMacWinHandler::sideBySideTwoLastWindowsLastRight},
        {"sideBySideThreeLastWindows", &KDMacWinHandler::sideBySideThreeLastWindows},
        {"sideBySideThreeLastWindowsLastRight", &KDMacWinHandler::sideBySideThreeLastWindowsLastRight},
        {"sideBySideFourLastWindows", &KDMacWinHandler::sideBySideFourLastWindows},
        {"sideBySideFourLastWindowsLastBottomRight", &KDMacWinHandler::sideBySideFourLastWindowsLastBottomRight},
        {"saveActiveWindow", &KDMacWinHandler::saveActiveWindow},
        {"restoreActiveWindow", &KDMacWinHandler::restoreActiveWindow},
        {"moveAllWindowsToMouseMonitor", &KDMacWinHandler::moveAllWindowsToMouseMonitor},
        {"minimizeWindowUnderCursor", &KDMacWinHandler::minimizeWindowUnderCursor},
        {"closeWindowUnderCursor", &KDMacWinHandler::closeWindowUnderCursor},
        {"hideAppUnderCursor", &KDMacWinHandler::hideAppUnderCursor},
        {"quitAppUnderCursor", &KDMacWinHandler::quitAppUnderCursor},
    };
    return table;
}

const std::map<std::string, URLOperation>& urlOperations() {
    static const std::map<std::string, URLOperation> table = {
        {"pressDockItemWithURL", &KDMacWinHandler::pressDockItemWithURL},
        {"showDockExposeForItemWithURL", &KDMacWinHandler::showDockExposeForItemWithURL},
    };
    return table;
}

std::vector<std::string> operationNames() {
    std::vector<std::string> names;
    for (const auto& [name, op] : operations()) names.push_back(name);
    for (const auto& [name, op] : urlOperations()) names.push_back(name);
    return names;
}

void handlerCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& name = a.text(0);
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    if (const auto it = urlOperations().find(name); it != urlOperations().end()) {
        if (!a.has(1)) {
            r.fail(name + " needs the URL of a Dock item");
            return;
        }
        (handler.*(it->second))(a.text(1));
    } else {
        // The lookup below uses at(), which throws for a name in neither table, so the choices
        // given at registration are built from these same two tables.
        if (a.has(1)) {
            r.fail(name + " takes no URL");
            return;
        }
        (handler.*(operations().at(name)))();
    }
    // Reached only after an operation was called, since both failures return earlier. The
    // command's help text repeats the 0.5 s and has to change with the constant.
    ns::RunLoop::main().runFor(kOperationSettle);
}

void dockItemCommand(ScriptRunner& r, const ScriptArgs& a) {
    // Works on a copy, which then replaces the whole list. The new item goes last, so earlier
    // items keep their positions.
    auto items = r.desktop().dockItems();
    items.push_back({a.text(0), a.text(1)});
    r.desktop().setDockItems(std::move(items));
    r.desktop().launchDockProcess();
}

void printDockCommand(ScriptRunner& r, const ScriptArgs&) {
    const auto& items = r.desktop().dockItems();
    if (items.empty()) r.print("no dock items");
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string line = "dock item " + ScriptRunner::quoted(items[i].title) + " " + ScriptRunner::quoted(items[i].url);
        // Actions refer to an item by position, not by title or URL: with two equal items, an
        // action recorded for index 1 appears on the second line only.
        for (const auto& done : r.desktop().dockItemActions())
            if (done.item == i) line += " " + done.action;
        r.print(line);
    }
}

} // namespace

void registerFurtherCommands(CommandRegistry& reg) {
    reg.add({"handler", {{"OPERATION", ArgKind::Choice, false, operationNames()}, {"URL", ArgKind::Text, true}},
             "run one of the window handler's further operations (a Dock operation with the item's URL), wait 0.5 s",
             handlerCommand});
    reg.add({"dock item", {{"TITLE", ArgKind::Text}, {"URL", ArgKind::Text}},
             "add an item to the end of the Dock (the Dock process starts when it is not running)", dockItemCommand});
    reg.add({"print dock", {}, "each Dock item: title, URL and the actions performed on it", printDockCommand});
}

} // namespace quillane
