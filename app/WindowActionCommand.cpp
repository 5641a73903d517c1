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

void actionCommand(ScriptRunner&, const ScriptArgs& a) {
    KDMacWinHandler::sharedInstance().moveWindow(static_cast<QLNWindowActionID>(a.number(0)));
    ns::RunLoop::main().runFor(kActionSettle);
}

} // namespace

void registerWindowActionCommand(CommandRegistry& reg) {
    reg.add({"action", {{"ID", ArgKind::Number, false, {}, wholeNumber}},
             "run window action ID on the focused window (as the menu does), wait 0.5 s", actionCommand});
}

} // namespace quillane
