#pragma once
// The current keyboard layout and the characters its keys type.

#include "platform/carbon/Status.h"

#include <cstdint>
#include <optional>
#include <string>

namespace carbon {

// A keyboard layout as the text input system reports it: an identifier and
// the characters of its keys. The system owns the layouts it hands out.
class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;
    virtual std::string identifier() const = 0;
    // What the key types, control characters included (return "\r", the
    // arrows the function-key characters 0x1C to 0x1F); none for a key the
    // layout does not have.
    virtual std::optional<std::string> characters(std::uint16_t keyCode, bool shift) const = 0;
};

using KeyboardLayoutRef = const KeyboardLayout*;

// Never null.
KeyboardLayoutRef currentKeyboardLayout();
std::string keyboardLayoutIdentifier(KeyboardLayoutRef layout);

// The characters the key types with the given modifiers (Carbon encoding;
// of them only shift changes what the layout types). paramErr without a
// layout or a place for the answer; an empty answer for a key the layout
// does not have.
OSStatus translateKey(KeyboardLayoutRef layout, std::uint16_t keyCode, std::uint32_t modifiers, std::string* out);

} // namespace carbon
