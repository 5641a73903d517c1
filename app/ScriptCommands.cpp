/*
 * Defines the basic script commands and builds the one table that scripts are parsed against. A
 * command reads its bound arguments, acts on the simulated desktop through the runner and, after
 * most kinds of input, runs the main loop for zero seconds, so that the effects are in place
 * before the next command. Time moves in wait and drag alone. Wrong values are refused by the
 * check functions while parsing; what can be known just at run time goes to the runner's fail or
 * expectation.
 */
#include "app/ScriptCommands.h"

#include "app/ControlCommands.h"
#include "app/DesktopScene.h"
#include "app/DisplayCommands.h"
#include "app/FloatingCommands.h"
#include "app/FurtherCommands.h"
#include "app/InterfaceCommands.h"
#include "app/LifeCycleCommands.h"
#include "app/MenuCommands.h"
#include "app/NetworkCommands.h"
#include "app/ScriptRunner.h"
#include "app/ShortcutCommands.h"
#include "app/TitlebarCommands.h"
#include "app/Snapshot.h"
#include "app/WindowActionCommand.h"
#include "app/WindowCommands.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quillane {

namespace {

// Seconds a drag waits after its release, so that what the release starts
// has run before the next command.
constexpr double kDragSettle = 0.5;
// With the default 10 steps a drag takes 10 times 0.01 s and then the 0.5 s settle, 0.6 s of
// virtual time in all.
constexpr double kDragStepInterval = 0.01;
constexpr int kDefaultDragSteps = 10;

// Translates bit by bit, because the two sets of flags are separate types whose values need not
// agree. A modifier added to one side needs a line here, or it is silently dropped.
sim::EventFlags eventFlags(Modifiers m) {
    sim::EventFlags f = 0;
    if (m & kShift) f |= sim::kFlagShift;
    if (m & kControl) f |= sim::kFlagControl;
    if (m & kOption) f |= sim::kFlagOption;
    if (m & kCommand) f |= sim::kFlagCommand;
    if (m & kFunction) f |= sim::kFlagFunction;
    return f;
}

// Whatever is not "right" or "other" counts as left, which is the default that the help texts of
// down and up promise.
sim::MouseButton button(const ScriptArgs& args, size_t i) {
    const std::string& b = args.text(i);
    if (b == "right") return sim::MouseButton::Right;
    if (b == "other") return sim::MouseButton::Other;
    return sim::MouseButton::Left;
}

// Serves what the input just queued on the main run loop, without moving
// the clock.
void serveDue() { ns::RunLoop::main().runFor(0); }

ArgSpec number(const char* name) { return {name, ArgKind::Number}; }

// The check functions return an empty string to accept a value and the error message to refuse it.
std::string nonNegative(const ArgValue& v) {
    const double d = std::get<double>(v);
    return d < 0 ? "expected 0 or more" : "";
}

// Every timer due in the wait is served, so a longer wait only makes a
// mistyped number look like a hang.
constexpr double kLongestWait = 24 * 60 * 60;

// The limit itself is allowed: 86400 passes and 86401 is refused.
std::string waitSeconds(const ArgValue& v) {
    if (const std::string e = nonNegative(v); !e.empty()) return e;
    return std::get<double>(v) > kLongestWait ? "expected at most 86400 (one day)" : "";
}

// The size test refuses a bare ".png", which has no name before the ending. Case does not matter,
// so "Shot.PNG" passes. The lambda takes an unsigned char because tolower is undefined for
// negative values, which the bytes of a non-ASCII name can be.
std::string pngPath(const ArgValue& v) {
    std::string s = std::get<std::string>(v);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s.size() > 4 && s.ends_with(".png") ? "" : "expected a file name ending in .png";
}

void waitCommand(ScriptRunner&, const ScriptArgs& a) { ns::RunLoop::main().runFor(a.number(0)); }

void moveCommand(ScriptRunner& r, const ScriptArgs& a) {
    r.desktop().moveMouse({a.number(0), a.number(1)});
    serveDue();
}

void downCommand(ScriptRunner& r, const ScriptArgs& a) {
    r.desktop().mouseDown(button(a, 0));
    serveDue();
}

void upCommand(ScriptRunner& r, const ScriptArgs& a) {
    r.desktop().mouseUp(button(a, 0));
    serveDue();
}

// From 100 100 to 200 100 in 4 steps, the pointer visits x = 125, 150, 175 and 200. The press is
// served at the start point before the first move, so it lands on what lies there.
void dragCommand(ScriptRunner& r, const ScriptArgs& a) {
    auto& desk = r.desktop();
    const ns::Point from{a.number(0), a.number(1)}, to{a.number(2), a.number(3)};
    const int steps = a.count(4, kDefaultDragSteps);
    desk.moveMouse(from);
    desk.mouseDown(sim::MouseButton::Left);
    serveDue();
    for (int i = 1; i <= steps; ++i) {
        // The clock moves before each step, so timers due during the drag run between its moves as
        // they would under a real hand.
        ns::RunLoop::main().runFor(kDragStepInterval);
        // Counting from 1 up to steps makes the last t exactly 1, so the drag ends at the target.
        // The cast matters: integer division would give 0 for each step but the last.
        const double t = static_cast<double>(i) / steps;
        r.desktop().moveMouse({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        serveDue();
    }
    r.desktop().mouseUp(sim::MouseButton::Left);
    ns::RunLoop::main().runFor(kDragSettle);
}

void keyCommand(ScriptRunner& r, const ScriptArgs& a) {
    const KeyChord& chord = a.chord(0);
    // The stored shortcuts are registered before the first key goes down, so
    // that a press of one is taken by the hot-key path.
    r.hotKeyRegistrator();
    // Modifiers already held by "hold" stay down afterwards.
    const sim::EventFlags extra = eventFlags(chord.modifiers) & ~r.desktop().modifierFlags();
    if (extra) r.desktop().holdModifiers(extra);
    r.desktop().keyDown(chord.keyCode);
    // The key press is served while the modifiers are still down; released any earlier, they would
    // be missing for code that looks at the current modifier state.
    serveDue();
    r.desktop().keyUp(chord.keyCode);
    if (extra) r.desktop().releaseModifiers(extra);
    serveDue();
}

void holdCommand(ScriptRunner& r, const ScriptArgs& a) {
    r.desktop().holdModifiers(eventFlags(a.modifiers(0)));
    serveDue();
}

void releaseCommand(ScriptRunner& r, const ScriptArgs& a) {
    r.desktop().releaseModifiers(eventFlags(a.modifiers(0)));
    serveDue();
}

// A title two windows share names neither: the script says which by the
// number `print windows` shows.
void focusCommand(ScriptRunner& r, const ScriptArgs& a) {
    // Titles must match exactly. The search covers minimized and hidden windows too, the same set
    // that print windows lists.
    const std::string& title = a.text(0);
    std::vector<sim::WindowSummary> titled;
    for (const auto& w : r.desktop().windowsFrontToBack(false))
        if (w.title == title) titled.push_back(w);
    if (titled.empty()) {
        r.fail("no window titled " + ScriptRunner::quoted(title));
        return;
    }
    std::optional<sim::WindowNumber> chosen;
    // A number counts just among the windows with this title. If it belongs to a window with
    // another title, nothing is chosen and the command fails instead of focusing the wrong window.
    if (a.has(1)) {
        for (const auto& w : titled)
            if (static_cast<double>(w.number) == a.number(1)) chosen = w.number;
    } else if (titled.size() == 1) {
        chosen = titled.front().number;
    }
    // The message lists each candidate with its number, application and frame, so the right number
    // can be copied into the script.
    if (!chosen) {
        std::string list;
        for (const auto& w : titled)
            list += "; window " + std::to_string(w.number) + " " + ScriptRunner::quoted(w.appName) + " " +
                    ScriptRunner::frameText(w.frame);
        r.fail((a.has(1) ? "no window titled " + ScriptRunner::quoted(title) + " has number " +
                               std::to_string(static_cast<long long>(a.number(1)))
                         : std::to_string(titled.size()) + " windows are titled " + ScriptRunner::quoted(title) +
                               ", give the number of one: focus " + ScriptRunner::quoted(title) + " NUMBER") +
               list);
        return;
    }
    r.desktop().focusWindow(*chosen);
    serveDue();
}

void printWindowsCommand(ScriptRunner& r, const ScriptArgs&) {
    for (const auto& w : r.desktop().windowsFrontToBack(false)) {
        std::string line = "window " + std::to_string(w.number) + " " + ScriptRunner::quoted(w.appName) + " " +
                           ScriptRunner::quoted(w.title) + " " + ScriptRunner::frameText(w.frame);
        // A minimized window gets this one mark, even when it is off the screen as well.
        if (w.minimized) line += " (minimized)";
        else if (!w.onScreen) line += " (hidden)";
        r.print(line);
    }
}

void expectWindowCommand(ScriptRunner& r, const ScriptArgs& a) {
    const std::string& title = a.text(0);
    const ns::Rect want{a.number(1), a.number(2), a.number(3), a.number(4)};
    // Looks up by title alone and, unlike focus, takes no number to tell apart windows that share
    // one.
    const auto number = r.desktop().findWindow(title);
    const sim::Window* w = number ? r.desktop().window(*number) : nullptr;
    if (!w) {
        // A missing window is a failed expectation, not a failed command, so it is counted among
        // the expectations in the closing line.
        r.expectation(false, "expected window " + ScriptRunner::quoted(title) + " at " + ScriptRunner::frameText(want) +
                                 ", but there is no window with that title");
        return;
    }
    // The tolerance absorbs rounding in computed frames: x = 100.005 still meets an expected 100.
    r.expectation(ns::nearlyEqual(w->frame, want, 0.01),
                  "expected window " + ScriptRunner::quoted(title) + " at " + ScriptRunner::frameText(want) +
                      ", but it is at " + ScriptRunner::frameText(w->frame));
}

// Has to come before the command that raises the alert, since the answer is stored for later.
// Answers left over are noted at the end of the run.
void answerCommand(ScriptRunner&, const ScriptArgs& a) {
    sim::Desktop::current().user().scriptAlertAnswer(a.text(0));
}

void snapshotCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto path = r.resolvePath(a.text(0));
    // One scene serves both the picture and the printed size, so the two agree.
    const DesktopScene scene = sceneOfCurrentDesktop();
    std::string error;
    if (!Snapshot::writePNG(scene, path.string(), &error)) {
        r.fail("cannot write the picture " + path.string() + ": " + error);
        return;
    }
    const ns::Rect b = Snapshot::bounds(scene);
    r.print("snapshot " + path.string() + " " + ns::formatNumber(b.width()) + " x " + ns::formatNumber(b.height()));
}

} // namespace

// Each row holds the name, the arguments, the help text and the function. An argument is given by
// its name, its kind, whether it may be left out, the allowed words and a check function. The
// functions read arguments by position, so changing the order in a row means changing the indexes
// in its function.
void registerScriptCommands(CommandRegistry& reg) {
    const std::vector<std::string> buttons = {"left", "right", "other"};
    reg.add({"wait", {{"S", ArgKind::Number, false, {}, waitSeconds}}, "let S seconds (at most a day) of virtual time pass",
             waitCommand});
    reg.add({"move", {number("X"), number("Y")}, "move the pointer", moveCommand});
    reg.add({"down", {{"", ArgKind::Choice, true, buttons}}, "press a mouse button (left by default)",
             downCommand});
    reg.add({"up", {{"", ArgKind::Choice, true, buttons}}, "release a mouse button (left by default)", upCommand});
    // STEPS stands last and may be left out; dragCommand then uses its default count.
    reg.add({"drag",
             {number("X1"), number("Y1"), number("X2"), number("Y2"), {"STEPS", ArgKind::Count, true}},
             "press at X1 Y1, move to X2 Y2 in STEPS drag events 10 ms apart, release, wait 0.5 s",
             dragCommand});
    reg.add({"key", {{"CHORD", ArgKind::Chord}},
             "press and release a key with modifiers; a recorded shortcut runs its action", keyCommand});
    reg.add({"hold", {{"MODS", ArgKind::Modifiers}}, "press modifier keys and keep them down", holdCommand});
    reg.add({"release", {{"MODS", ArgKind::Modifiers}}, "release modifier keys", releaseCommand});
    reg.add({"focus", {{"TITLE", ArgKind::Text}, {"NUMBER", ArgKind::Count, true}},
             "bring a window and its application to the front (NUMBER, as print windows shows it, picks one of "
             "windows with the same title)",
             focusCommand});
    reg.add({"print windows", {}, "list the windows front to back", printWindowsCommand});
    reg.add({"expect window",
             {{"TITLE", ArgKind::Text}, number("X"), number("Y"), number("W"), number("H")},
             "check a window's frame (within 0.01)", expectWindowCommand});
    reg.add({"answer", {{"BUTTON", ArgKind::Text}}, "answer the next alert with this button", answerCommand});
    reg.add({"snapshot", {{"FILE", ArgKind::Path, false, {}, pngPath}},
             "write a picture of the desktop (\"~/\" is the home)", snapshotCommand});
    registerWindowActionCommand(reg);
    registerWindowCommands(reg);
    registerLifeCycleCommands(reg);
    registerDisplayCommands(reg);
    registerShortcutCommands(reg);
    registerMenuCommands(reg);
    registerControlCommands(reg);
    registerInterfaceCommands(reg);
    registerTitlebarCommands(reg);
    registerFloatingCommands(reg);
    registerFurtherCommands(reg);
    registerNetworkCommands(reg);
}

// The table is built on the first call and lives until the program ends, so the command pointers
// that parsed scripts keep stay valid. Later calls return the same table.
const CommandRegistry& scriptCommands() {
    static const CommandRegistry table = [] {
        CommandRegistry r;
        registerScriptCommands(r);
        return r;
    }();
    return table;
}

} // namespace quillane
