#include "app/FloatingCommands.h"

#include "app/ScriptRunner.h"
#include "floating/MVLFloatOnTopManager.h"
#include "floating/MVLFloatOnTopWC.h"
#include "floating/MVLFloatOnTopWindow.h"

namespace quillane {

namespace {

// One line a copy, by the number of the window it copies: that window's
// title (the desktop's, or "(gone)"), the copy's level, its global frame
// (or "closed") and whether its capture runs.
void printFloatingCommand(ScriptRunner& r, const ScriptArgs&) {
    const auto& copies = MVLFloatOnTopManager::sharedInstance().floatingWindows;
    if (copies.empty()) r.print("no floating copies");
    for (const auto& [number, controller] : copies) {
        const sim::Window* real = r.desktop().window(static_cast<sim::WindowNumber>(number));
        std::string line = "copy of " + std::to_string(number) + " " + (real ? ScriptRunner::quoted(real->title) : "(gone)");
        line += " level " + std::to_string(controller->windowLevelToUse);
        const MVLFloatOnTopWindow* w = controller->overlayWindow();
        if (w && !controller->isOverlayClosed())
            line += " frame " + ScriptRunner::frameText(r.desktop().globalFromScreen(w->frame()));
        else
            line += " closed";
        line += std::string(" capturing ") + (controller->isCapturing() ? "yes" : "no");
        r.print(line);
    }
}

} // namespace

void registerFloatingCommands(CommandRegistry& reg) {
    reg.add({"print floating", {},
             "each floating copy: the window it copies (number, title), level, global frame, whether it captures",
             printFloatingCommand});
}

} // namespace quillane
