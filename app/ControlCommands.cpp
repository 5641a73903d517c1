#include "app/ControlCommands.h"

#include "app/ScriptRunner.h"
#include "platform/appkit/Control.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Typing.h"

namespace quillane {

namespace {

// Front to back: later subviews lie on top, so they are searched first.
std::optional<PressTarget> findIn(ns::View& view, const std::string& title) {
    if (view.isHidden()) return std::nullopt;
    const auto& subs = view.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto found = findIn(**it, title)) return found;
    }
    auto* control = dynamic_cast<ns::Control*>(&view);
    if (!control || !control->isEnabled()) return std::nullopt;
    const auto point = control->pressPointForTitle(title);
    if (!point) return std::nullopt;
    ns::Window* window = control->window();
    if (!window) return std::nullopt;
    return PressTarget{control, window->convertPointToScreen(control->convertPoint_toView(*point, nullptr))};
}

void serveDue() { ns::RunLoop::main().runFor(0); }

void pressCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& title = a.text(0);
    const auto target = findControlTitled(title);
    if (!target) {
        r.fail("no control titled " + ScriptRunner::quoted(title) + " is shown");
        return;
    }
    auto& desk = r.desktop();
    desk.moveMouse(desk.globalFromScreen(target->screenPoint));
    serveDue();
    desk.mouseDown(sim::MouseButton::Left);
    serveDue();
    desk.mouseUp(sim::MouseButton::Left);
    serveDue();
}

void typeCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& text = a.text(0);
    ns::Window* key = ns::ProgramWindows::shared().keyWindow();
    auto* field = key ? dynamic_cast<ns::TextField*>(key->firstResponder()) : nullptr;
    if (!field || !field->isEditable()) {
        r.fail("no text field of the program has the keyboard focus");
        return;
    }
    if (const std::string bad = sim::untypableCharacters(text); !bad.empty()) {
        r.fail("the keyboard cannot type " + ScriptRunner::quoted(bad));
        return;
    }
    sim::typeText(r.desktop(), text);
    serveDue();
}

} // namespace

std::optional<PressTarget> findControlTitled(const std::string& title) {
    for (ns::Window* window : ns::ProgramWindows::shared().orderedWindows()) {
        if (!window->isVisible() || window->ignoresMouseEvents() || !window->contentView()) continue;
        if (auto found = findIn(*window->contentView(), title)) return found;
    }
    return std::nullopt;
}

void registerControlCommands(CommandRegistry& reg) {
    reg.add({"press", {{"TITLE", ArgKind::Text}},
             "click the program's control with that title, at its place on the screen", pressCommand});
    reg.add({"type", {{"TEXT", ArgKind::Text}}, "type the text into the program's focused text field",
             typeCommand});
}

} // namespace quillane
