/*
 * Fetches the layout from the installed backend and turns key codes into text through it.
 */
#include "platform/carbon/KeyboardLayout.h"

#include "platform/carbon/Backend.h"
#include "platform/carbon/HotKeys.h"

namespace carbon {

KeyboardLayoutRef currentKeyboardLayout() { return &backend().currentKeyboardLayout(); }

std::string keyboardLayoutIdentifier(KeyboardLayoutRef layout) { return layout ? layout->identifier() : std::string(); }

OSStatus translateKey(KeyboardLayoutRef layout, std::uint16_t keyCode, std::uint32_t modifiers, std::string* out) {
    // On paramErr the answer is left as it was; a key the layout lacks gives noErr.
    if (!layout || !out) return paramErr;
    *out = layout->characters(keyCode, (modifiers & shiftKey) != 0).value_or(std::string());
    return noErr;
}

} // namespace carbon
