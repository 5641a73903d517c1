/*
 * Keeps one translator per layout identifier in a process-wide map and asks the Carbon layer for
 * the character a key code types.
 */
#include "shell/input/PTKeyCodeTranslator.h"

#include <map>

std::shared_ptr<PTKeyCodeTranslator> PTKeyCodeTranslator::currentTranslator() {
    static std::map<std::string, std::shared_ptr<PTKeyCodeTranslator>> byLayout;
    const carbon::KeyboardLayoutRef layout = carbon::currentKeyboardLayout();
    auto& translator = byLayout[carbon::keyboardLayoutIdentifier(layout)];
    // An identifier that now comes with another layout reference gets a new translator in place of
    // the old.
    if (!translator || translator->keyboardLayout() != layout) translator = std::make_shared<PTKeyCodeTranslator>(layout);
    return translator;
}

std::string PTKeyCodeTranslator::translateKeyCode(std::int16_t keyCode) const {
    if (keyCode < 0) return {};
    std::string characters;
    if (carbon::translateKey(layout_, static_cast<std::uint16_t>(keyCode), 0, &characters) != carbon::noErr) return {};
    return characters;
}
