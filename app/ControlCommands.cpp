/*
 * Carries out the script commands that press controls, type text and answer the colour and open
 * panels. press and type go through the simulated desktop's mouse and keyboard rather than calling
 * the control, and the run loop is served after the input so that the program has reacted before
 * the script goes on. A handler that cannot act reports through the runner's fail and returns
 * before sending any input. The file commands only leave an answer for a later open panel.
 */
#include "app/ControlCommands.h"

#include "app/MenuCommands.h"
#include "app/ScriptRunner.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/Control.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/TextView.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Typing.h"

namespace quillane {

namespace {

// Front to back: later subviews lie on top, so they are searched first.
std::optional<PressTarget> findIn(ns::View& view, const std::string& title) {
    // A hidden view hides its subviews too, so the whole branch is skipped.
    if (view.isHidden()) return std::nullopt;
    const auto& subs = view.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto found = findIn(**it, title)) return found;
    }
    auto* titled = dynamic_cast<ns::PressableTitles*>(&view);
    if (!titled) return std::nullopt;
    // Titles may belong to a view that is no Control, so the enabled test applies only where the
    // cast succeeds. A disabled control gives no result, and the search goes on to views further
    // back.
    auto* control = dynamic_cast<ns::Control*>(&view);
    if (control && !control->isEnabled()) return std::nullopt;
    const auto point = titled->pressPointForTitle(title);
    if (!point) return std::nullopt;
    ns::Window* window = view.window();
    if (!window) return std::nullopt;
    // The point starts in the view's own coordinates; converting to a null view gives window
    // coordinates, which the window then turns into screen ones.
    return PressTarget{&view, window->convertPointToScreen(view.convertPoint_toView(*point, nullptr))};
}

// Zero seconds: handles what is due without waiting for more.
void serveDue() { ns::RunLoop::main().runFor(0); }

void pressCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& title = a.text(0);
    // An open menu takes every click, so its items come first.
    if (pressMenuItem(r, title)) return;
    const auto target = findControlTitled(title);
    if (!target) {
        r.fail("no control titled " + ScriptRunner::quoted(title) + " is shown");
        return;
    }
    auto& desk = r.desktop();
    // The target is in screen coordinates while the mouse takes global ones. The loop is served
    // between move, press and release, so each meets the state the one before it left.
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
    auto* textView = key ? dynamic_cast<ns::TextView*>(key->firstResponder()) : nullptr;
    // With no key window both pointers are null. A focused field that is not editable is refused
    // in the same way.
    if ((!field || !field->isEditable()) && (!textView || !textView->isEditable())) {
        r.fail("no text field or text view of the program has the keyboard focus");
        return;
    }
    // Checked before the first key, so the text is typed whole or not at all.
    if (const std::string bad = sim::untypableCharacters(text); !bad.empty()) {
        r.fail("the keyboard cannot type " + ScriptRunner::quoted(bad));
        return;
    }
    sim::typeText(r.desktop(), text);
    serveDue();
}

void pickColorCommand(ScriptRunner& r, const ScriptArgs& a) {
    // Existence is asked first because in AppKit sharedColorPanel creates the panel when there is
    // none.
    if (!ns::ColorPanel::sharedColorPanelExists() || !ns::ColorPanel::sharedColorPanel().isVisible()) {
        r.fail("the colour panel is not shown");
        return;
    }
    // An omitted fourth component means 1, fully opaque.
    const auto color = ns::ColorObject::calibratedRGB(a.number(0), a.number(1), a.number(2), a.number(3, 1));
    sim::Desktop::current().user().pickColor(color);
    serveDue();
}

void pickFileCommand(ScriptRunner& r, const ScriptArgs& a) {
    sim::Desktop::current().user().scriptPanelAnswer({r.resolvePath(a.text(0)).string()});
}

void pickCancelCommand(ScriptRunner&, const ScriptArgs&) { sim::Desktop::current().user().scriptPanelCancel(); }

// std::get throws unless the value is a double, so this fits only arguments of the numeric kinds.
// Both 0 and 1 pass; bind appends the argument's label to the message.
std::string unitInterval(const ArgValue& v) {
    const double d = std::get<double>(v);
    return d < 0 || d > 1 ? "expected a number from 0 to 1" : "";
}

} // namespace

std::optional<PressTarget> findControlTitled(const std::string& title) {
    for (ns::Window* window : ns::ProgramWindows::shared().orderedWindows()) {
        // A click would pass through a window that ignores the mouse, so its controls cannot be
        // pressed.
        if (!window->isVisible() || window->ignoresMouseEvents() || !window->contentView()) continue;
        if (auto found = findIn(*window->contentView(), title)) return found;
    }
    return std::nullopt;
}

void registerControlCommands(CommandRegistry& reg) {
    reg.add({"press", {{"TITLE", ArgKind::Text}},
             "click the item of the open menu, or else the program's control, with that title where a person would", pressCommand});
    reg.add({"type", {{"TEXT", ArgKind::Text}}, "type the text into the program's focused text field or text view",
             typeCommand});
    const ArgSpec component = {"C", ArgKind::Number, false, {}, unitInterval};
    // Copies one spec under each name, so all components share the range check. Only the last is
    // optional, as optional arguments must trail.
    auto named = [component](const char* name, bool optional = false) {
        ArgSpec s = component;
        s.name = name;
        s.optional = optional;
        return s;
    };
    reg.add({"pick color", {named("R"), named("G"), named("B"), named("A", true)},
             "pick a colour (components 0 to 1) in the shown colour panel", pickColorCommand});
    reg.add({"pick file", {{"PATH", ArgKind::Path}}, "the next open panel chooses this path", pickFileCommand});
    reg.add({"pick cancel", {}, "the next open panel is cancelled", pickCancelCommand});
}

} // namespace quillane
