#pragma once
// The current keyboard layout and the characters its keys type.

#include "platform/carbon/Status.h"
#include "platform/sim/Keyboard.h"

#include <cstdint>
#include <string>

namespace carbon {

using KeyboardLayoutRef = const sim::KeyboardLayout*;

// Never null.
KeyboardLayoutRef currentKeyboardLayout();
std::string keyboardLayoutIdentifier(KeyboardLayoutRef layout);

// The characters the key types with the given modifiers (Carbon encoding;
// of them only shift changes what the layout types). paramErr without a
// layout or a place for the answer; an empty answer for a key the layout
// does not have.
OSStatus translateKey(KeyboardLayoutRef layout, std::uint16_t keyCode, std::uint32_t modifiers, std::string* out);

} // namespace carbon
