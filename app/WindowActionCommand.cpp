#include "app/WindowActionCommand.h"

#include "app/ScriptRunner.h"
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"

#include <cmath>
#include <limits>

namespace quillane {

namespace {

// Long enough for what an action leaves queued: the menu check after
// 0.1 s, the warning of a move to the next monitor, the position retries.
constexpr double kActionSettle = 0.5;

std::string wholeNumber(const ArgValue& v) {
    const double d = std::get<double>(v);
    if (d != std::floor(d) || d < std::numeric_limits<QLNWindowActionID>::min() ||
        d > std::numeric_limits<QLNWindowActionID>::max())
        return "expected a whole window action id";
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
    reg.add({"action", {{"ID", ArgKind::Number, false, {}, wholeNumber}},
             "run window action ID on the focused window, or layout action 2001-2008 (as the menu does), wait 0.5 s", actionCommand});
}

} // namespace quillane
