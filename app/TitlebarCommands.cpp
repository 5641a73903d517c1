#include "app/TitlebarCommands.h"

#include "app/ScriptRunner.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/SystemDefaults.h"

namespace quillane {

namespace {

// The user picks it in the system's settings: the desktop's windows answer
// a double-click on their title bar that way, and the global domain's
// "AppleActionOnDoubleClick" follows.
void titlebarDoubleClickCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& choice = a.text(0);
    const sim::TitleBarDoubleClick action = choice == "zoom"       ? sim::TitleBarDoubleClick::Zoom
                                            : choice == "minimize" ? sim::TitleBarDoubleClick::Minimize
                                                                   : sim::TitleBarDoubleClick::None;
    sim::setTitleBarDoubleClickAction(r.desktop(), action);
    ns::RunLoop::main().runFor(0);
}

} // namespace

void registerTitlebarCommands(CommandRegistry& reg) {
    reg.add({"titlebar doubleclick",
             {{"ACTION", ArgKind::Choice, false, {"zoom", "minimize", "none"}}},
             "the user sets what a double-click on a title bar does in the system's settings",
             titlebarDoubleClickCommand});
}

} // namespace quillane
