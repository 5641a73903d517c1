/*
 * Turns text into key presses on the desktop. The text is cut into characters, each is looked up
 * in the US keyboard table as a key code plus a shift flag, and typeText plays the strokes in
 * order. It first runs the same lookup over the whole text, so text is typed completely or not at
 * all.
 */
#include "platform/sim/Typing.h"

#include "platform/foundation/UTF8.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"

#include <optional>

namespace sim {

namespace {

struct Stroke {
    KeyCode code = 0;
    bool shift = false;
};

std::optional<Stroke> strokeFor(std::string_view character) {
    if (character == "\n" || character == "\r") return Stroke{*keyCodeForName("return"), false};
    if (character == "\t") return Stroke{*keyCodeForName("tab"), false};
    for (const KeyInfo& key : usKeyboard()) {
        // Only keys that print: control characters come from named keys.
        if (key.plain.size() == 1 && static_cast<unsigned char>(key.plain[0]) < 0x20) continue;
        // The plain match comes first, so a character that a key gives both ways is typed without
        // shift; "A" matches as shifted and yields shift true.
        if (key.plain == character) return Stroke{key.code, false};
        if (key.shifted == character) return Stroke{key.code, true};
    }
    return std::nullopt;
}

// The pieces are views into text and stay valid only as long as its storage does.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = ns::nextCharacterIndex(text, i);
        out.push_back(text.substr(i, next - i));
        i = next;
    }
    return out;
}

} // namespace

std::string untypableCharacters(std::string_view text) {
    std::string bad;
    for (auto c : characters(text)) {
        if (!strokeFor(c)) bad += c;
    }
    return bad;
}

bool typeText(Desktop& desktop, std::string_view text) {
    if (!untypableCharacters(text).empty()) return false;
    for (auto c : characters(text)) {
        const Stroke s = *strokeFor(c);
        // Shift that is already down is neither pressed nor released here, so it is still held
        // when typing ends.
        const bool shiftHeld = (desktop.modifierFlags() & kFlagShift) != 0;
        if (s.shift && !shiftHeld) desktop.holdModifiers(kFlagShift);
        desktop.keyDown(s.code);
        desktop.keyUp(s.code);
        if (s.shift && !shiftHeld) desktop.releaseModifiers(kFlagShift);
    }
    return true;
}

} // namespace sim
