#include "app/InterfaceCommands.h"

#include "app/ScriptRunner.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/View.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace quillane {

namespace {

// The gap between the two clicks of a double click, well inside the
// double-click interval.
constexpr double kDoubleClickGap = 0.1;

void serveDue() { ns::RunLoop::main().runFor(0); }

// One click as a hand makes it: the pointer moves there, the button goes
// down and up. The event path decides who gets it: taps, then the
// program's windows, then the applications.
void click(ScriptRunner& r, ns::Point at, sim::MouseButton button) {
    r.desktop().moveMouse(at);
    serveDue();
    r.desktop().mouseDown(button);
    serveDue();
    r.desktop().mouseUp(button);
    serveDue();
}

void clickCommand(ScriptRunner& r, const ScriptArgs& a) { click(r, {a.number(0), a.number(1)}, sim::MouseButton::Left); }

void rightClickCommand(ScriptRunner& r, const ScriptArgs& a) {
    click(r, {a.number(0), a.number(1)}, sim::MouseButton::Right);
}

void doubleClickCommand(ScriptRunner& r, const ScriptArgs& a) {
    const ns::Point at{a.number(0), a.number(1)};
    click(r, at, sim::MouseButton::Left);
    ns::RunLoop::main().runFor(kDoubleClickGap);
    click(r, at, sim::MouseButton::Left);
}

std::string yesNo(bool b) { return b ? "yes" : "no"; }

void printView(ScriptRunner& r, const ns::View& v, int depth) {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += v.className() + " " + ScriptRunner::frameText(v.frame());
    const std::string summary = v.uiSummary();
    if (!summary.empty()) line += " " + summary;
    if (v.isHidden()) line += " (hidden)";
    r.print(line);
    for (const std::string& detail : v.uiDetailLines())
        r.print(std::string(static_cast<std::size_t>(depth + 1) * 2, ' ') + detail);
    for (const auto& sub : v.subviews()) printView(r, *sub, depth + 1);
}

// Window frames are global (as "print windows" and "click" use them);
// views' frames are in their superview's coordinates.
void printUICommand(ScriptRunner& r, const ScriptArgs&) {
    const auto windows = ns::ProgramWindows::shared().windows();
    if (windows.empty()) r.print("no program windows");
    for (const ns::Window* w : windows) {
        const ns::Rect global = r.desktop().globalFromScreen(w->frame());
        r.print(w->className() + " " + ScriptRunner::quoted(w->title()) + " level " + std::to_string(w->level()) +
                " frame " + ScriptRunner::frameText(global) + " alpha " + ns::formatNumber(w->alphaValue()) +
                " visible " + yesNo(w->isVisible()) + (w->isKeyWindow() ? " key" : ""));
        if (w->contentView()) printView(r, *w->contentView(), 1);
    }
}

void grantAccessibilityCommand(ScriptRunner& r, const ScriptArgs&) {
    r.desktop().setAccessibilityTrusted(true);
    // The system tells everyone that the Accessibility permissions changed.
    ns::NotificationCenter::distributedCenter().post("com.apple.accessibility.api");
    serveDue();
}

void grantScreenRecordingCommand(ScriptRunner& r, const ScriptArgs&) {
    r.desktop().setScreenRecordingGranted(true);
    serveDue();
}

} // namespace

void registerInterfaceCommands(CommandRegistry& reg) {
    auto number = [](const char* name) { return ArgSpec{name, ArgKind::Number}; };
    reg.add({"click", {number("X"), number("Y")}, "click the left button at a global point", clickCommand});
    reg.add({"doubleclick", {number("X"), number("Y")}, "double-click the left button at a global point",
             doubleClickCommand});
    reg.add({"rightclick", {number("X"), number("Y")}, "click the right button at a global point", rightClickCommand});
    reg.add({"print ui", {}, "list the program's windows and their views", printUICommand});
    reg.add({"grant accessibility", {}, "the user grants the Accessibility permission in the system's settings",
             grantAccessibilityCommand});
    reg.add({"grant screen-recording", {}, "the user grants the Screen Recording permission in the system's settings",
             grantScreenRecordingCommand});
}

} // namespace quillane
