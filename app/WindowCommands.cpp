/*
 * Lets a script open and close windows on the simulated desktop. Each handler looks up its target
 * by name or title, reports through fail and returns when there is none, and otherwise changes the
 * desktop. Both end with a zero-length run of the main loop, so that work already due is served
 * within the command that caused it.
 */
#include "app/WindowCommands.h"

#include "app/DesktopFile.h"
#include "app/ScriptRunner.h"
#include "platform/foundation/RunLoop.h"

namespace quillane {

namespace {

// The application opens a window in front of its other windows; the
// frontmost application stays what it was.
void openCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& appName = a.text(0);
    const auto pid = r.desktop().findApplication(appName);
    if (!pid) {
        r.fail("no running application " + ScriptRunner::quoted(appName));
        return;
    }
    sim::WindowSpec spec;
    spec.title = a.text(1);
    spec.frame = {a.number(2), a.number(3), a.number(4), a.number(5)};
    if (a.has(6)) spec.document = documentURLFromPath(a.text(6));
    const sim::WindowNumber n = r.desktop().addWindow(*pid, spec);
    // Window number 0 means that no window was made, so there is nothing to raise.
    if (n == 0) {
        r.fail("the application " + ScriptRunner::quoted(appName) + " cannot open a window");
        return;
    }
    r.desktop().raiseWindow(n);
    ns::RunLoop::main().runFor(0);
}

void closeCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto n = r.desktop().findWindow(a.text(0));
    if (!n) {
        r.fail("no window titled " + ScriptRunner::quoted(a.text(0)));
        return;
    }
    // As a click on its close button: the program may answer for its own.
    r.desktop().pressCloseButton(*n);
    ns::RunLoop::main().runFor(0);
}

} // namespace

// The handlers read arguments by position, so the order here is binding: for open, X to H are 2 to
// 5 and the optional DOCUMENT is 6, hence its has check.
void registerWindowCommands(CommandRegistry& reg) {
    reg.add({"open",
             {{"APP", ArgKind::Text},
              {"TITLE", ArgKind::Text},
              {"X", ArgKind::Coordinate},
              {"Y", ArgKind::Coordinate},
              {"W", ArgKind::Length},
              {"H", ArgKind::Length},
              {"DOCUMENT", ArgKind::Text, true}},
             "the application APP opens a window TITLE at X Y W H (global) in front of its others, showing the "
             "document at the path DOCUMENT",
             openCommand});
    reg.add({"close", {{"TITLE", ArgKind::Text}}, "the frontmost window with that title closes", closeCommand});
}

} // namespace quillane
