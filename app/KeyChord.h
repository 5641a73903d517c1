#pragma once
// Key chords as scripts write them: modifiers and one key joined by "+"
// ("ctrl+opt+left", "cmd+shift+4", "f12"), read into a US key code.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillane {

// Modifier keys by name; the desktop's own flag encoding is applied when the
// chord is pressed.
enum Modifier : unsigned {
    kShift = 1u << 0,
    kControl = 1u << 1,
    kOption = 1u << 2,
    kCommand = 1u << 3,
    kFunction = 1u << 4,
};
using Modifiers = unsigned;

struct KeyChord {
    Modifiers modifiers = 0;
    std::uint16_t keyCode = 0;
    std::string keyName; // as written, lower case

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// Modifier names: shift, ctrl/control, opt/alt/option, cmd/command, fn.
std::optional<Modifier> modifierFromName(std::string_view name);
// Key names: those of the simulated keyboard (platform/sim/Keyboard.h):
// a-z, 0-9, left/right/up/down, return/enter, space, tab, escape/esc,
// delete/backspace, f1-f12 and a few more.
std::optional<std::uint16_t> keyCodeFromName(std::string_view name);

// On failure `error` says what was wrong with the text.
std::optional<KeyChord> parseKeyChord(std::string_view text, std::string* error = nullptr);
// "cmd+opt": modifiers only; at least one.
std::optional<Modifiers> parseModifiers(std::string_view text, std::string* error = nullptr);

std::string modifiersText(Modifiers m); // "ctrl+opt", "" for none

} // namespace quillane
