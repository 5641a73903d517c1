#include "app/WindowActionCommand.h"

#include "app/ScriptRunner.h"
#include "engine/KDMacWinHandler.h"
#include "engine/WindowActionTable.h"
#include "platform/foundation/RunLoop.h"

#include <cmath>
#include <limits>

namespace quillane {

namespace {

// Long enough for what an action leaves queued: the menu check after
// 0.1 s, the warning of a move to the next monitor, the position retries.
constexpr double kActionSettle = 0.5;

// The ids there are, as runs: "-10, 0-20, 2001-2008".
std::string knownIds() {
    std::string out;
    const auto table = engine::windowActionTable();
    for (size_t i = 0; i < table.size();) {
        size_t j = i;
        while (j + 1 < table.size() && table[j + 1].id == table[j].id + 1) ++j;
        out += (out.empty() ? "" : ", ") + std::to_string(table[i].id);
        if (j > i) out += "-" + std::to_string(table[j].id);
        i = j + 1;
    }
    return out;
}

std::string knownActionId(const ArgValue& v) {
    const double d = std::get<double>(v);
    if (d != std::floor(d) || d < std::numeric_limits<QLNWindowActionID>::min() ||
        d > std::numeric_limits<QLNWindowActionID>::max())
        return "expected a whole window action id";
    if (!engine::windowActionFacts(static_cast<QLNWindowActionID>(d)))
        return "no window action has id " + std::to_string(static_cast<QLNWindowActionID>(d)) + " (the ids are " +
               knownIds() + ")";
    return "";
}

// The ids from 2001 (layouts, float on top) go to the layout entry, as the
// menus and the shortcuts send them; the others act on the focused window.
void actionCommand(ScriptRunner&, const ScriptArgs& a) {
    const auto action = static_cast<QLNWindowActionID>(a.number(0));
    if (action >= WindowAction::SaveLayout1) KDMacWinHandler::sharedInstance().performWindowLayoutAction(action);
    else KDMacWinHandler::sharedInstance().moveWindow(action);
    ns::RunLoop::main().runFor(kActionSettle);
}

} // namespace

void registerWindowActionCommand(CommandRegistry& reg) {
    reg.add({"action", {{"ID", ArgKind::Number, false, {}, knownActionId}},
             "run window action ID on the focused window, or layout action 2001-2008 (as the menu does), wait 0.5 s", actionCommand});
}

} // namespace quillane
