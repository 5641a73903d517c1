/*
 * Records or clears the shortcut of a window action through the runner's hot-key registrator. The
 * argument checks are attached to the command's specs, and the handler relies on them: it casts
 * the id and dereferences the parsed chord without a test. After registering, it searches the
 * hot-key center to tell an active shortcut from one that is merely stored.
 */
#include "app/ShortcutCommands.h"

#include "app/ScriptRunner.h"
#include "platform/appkit/Event.h"
#include "platform/foundation/RunLoop.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "shell/input/ShortcutModifierFlags.h"

#include <cmath>
#include <limits>
#include <string>

namespace quillane {

namespace {

// Compared exactly, by the check and the handler alike; "None" would go to the chord parser.
constexpr const char* kNone = "none";

// The flags the settings window's recorder hands over: the Cocoa encoding.
ns::EventModifierFlags cocoaFlags(Modifiers m) {
    ns::EventModifierFlags f = 0;
    if (m & kShift) f |= ns::kEventModifierFlagShift;
    if (m & kControl) f |= ns::kEventModifierFlagControl;
    if (m & kOption) f |= ns::kEventModifierFlagOption;
    if (m & kCommand) f |= ns::kEventModifierFlagCommand;
    if (m & kFunction) f |= ns::kEventModifierFlagFunction;
    return f;
}

// The range test keeps the handler's cast defined, since converting a double that does not fit the
// integer type is undefined. 3 passes, 2.5 fails the floor test.
std::string actionID(const ArgValue& v) {
    const double d = std::get<double>(v);
    if (d != std::floor(d) || d < std::numeric_limits<QLNWindowActionID>::min() ||
        d > std::numeric_limits<QLNWindowActionID>::max())
        return "expected a whole number (a window action id)";
    return "";
}

// What the settings window's recorder takes: a key with at least one of the
// four modifier keys a hot key can hold, never the Escape key.
std::string recordable(const ArgValue& v) {
    const std::string& text = std::get<std::string>(v);
    if (text == kNone) return "";
    std::string why;
    const auto chord = parseKeyChord(text, &why);
    if (!chord) return why + " (or \"none\" to clear the shortcut)";
    // The function key is not in the mask, so a chord with it alone is refused.
    if (!(chord->modifiers & (kShift | kControl | kOption | kCommand)))
        return "a shortcut needs ctrl, opt, cmd or shift";
    if (chord->keyName == "escape" || chord->keyName == "esc") return "the Escape key cannot be a shortcut";
    return "";
}

// The action has to match as well as the combination, so a combination held by another action does
// not count. Hot keys with a managedObjectID are passed over.
bool isRegistered(QLNWindowActionID action, const PTKeyCombo& combo) {
    for (const auto& h : PTHotKeyCenter::sharedCenter().allHotKeys()) {
        const PTKeyCombo& c = h->keyCombo();
        if (!c.managedObjectID() && c.actionID() == action && c.isEqual(combo)) return true;
    }
    return false;
}

void shortcutCommand(ScriptRunner& r, const ScriptArgs& a) {
    const auto action = static_cast<QLNWindowActionID>(a.number(0));
    const std::string& text = a.text(1);
    QLNHotKeyRegistrator& registrator = r.hotKeyRegistrator();
    const std::string prefix = "shortcut " + std::to_string(action) + ": ";
    if (text == kNone) {
        // Key code -1 without modifiers stands for no shortcut.
        registrator.registerNewHotKeyForAction_keyCodes_modifierKeys(action, -1, 0);
        r.print(prefix + "none");
        return;
    }
    const KeyChord chord = *parseKeyChord(text);
    const ns::EventModifierFlags flags = cocoaFlags(chord.modifiers);
    registrator.registerNewHotKeyForAction_keyCodes_modifierKeys(action, chord.keyCode,
                                                                  static_cast<std::int64_t>(flags));
    // The registrator is given Cocoa flags, but the combination compared here is built from Carbon
    // flags, hence the conversion.
    const PTKeyCombo combo(chord.keyCode, shortcut_flags::carbonFromCocoa(flags));
    // The function key is left out of the printed text, as a hot key cannot hold it.
    const std::string shown = modifiersText(chord.modifiers & ~kFunction) + "+" + chord.keyName;
    if (isRegistered(action, combo)) r.print(prefix + shown);
    else r.print(prefix + shown + " (stored, but not active: another shortcut holds the combination)");
    // Serves what the registration queued, without moving the clock, before the runner reports
    // changes.
    ns::RunLoop::main().runFor(0);
}

} // namespace

void registerShortcutCommands(CommandRegistry& reg) {
    reg.add({"shortcut",
             {{"ID", ArgKind::Number, false, {}, actionID}, {"CHORD", ArgKind::Text, false, {}, recordable}},
             "record the shortcut of window action ID as the settings window does (\"none\" clears it)",
             shortcutCommand});
}

} // namespace quillane
