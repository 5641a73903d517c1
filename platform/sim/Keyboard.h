#pragma once
#include "SimulatorOnly.h"
// The simulated keyboard: a US layout. Keys have a name as scripts and
// tests write it ("a", "left", "return", "f12"), the virtual key code the
// keyboard sends for it, and the characters it types with and without shift.
// Keys that print nothing type a control character, as the platform's
// layouts have them: return "\r", escape 0x1B, the arrows 0x1C to 0x1F, the
// function keys 0x10.

#include "platform/carbon/KeyboardLayout.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sim {

using KeyCode = std::uint16_t;

struct KeyInfo {
    std::string_view name;   // lower case; the one name keyNameForCode answers
    KeyCode code = 0;
    std::string_view plain;   // what the key types alone
    std::string_view shifted; // what it types with shift
};

// Every key of the layout in key-code order.
std::span<const KeyInfo> usKeyboard();

// Names are read without regard to case; a few keys answer to a second
// name as well ("enter", "esc", "backspace").
std::optional<KeyCode> keyCodeForName(std::string_view name);
std::optional<std::string_view> keyNameForCode(KeyCode code);
const KeyInfo* keyInfo(KeyCode code);

// The layout of the simulated keyboard, as the text input system reports it.
class KeyboardLayout : public carbon::KeyboardLayout {
public:
    explicit KeyboardLayout(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier() const override { return identifier_; }
    std::optional<std::string> characters(KeyCode code, bool shift) const override;

private:
    std::string identifier_;
};

// The layout the simulated keyboard uses.
const KeyboardLayout& currentKeyboardLayout();

} // namespace sim
