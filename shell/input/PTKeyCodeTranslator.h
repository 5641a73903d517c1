#pragma once
// Turns a virtual key code into the character it types on the current
// keyboard layout (without modifiers), for showing a shortcut. One
// translator is kept per layout.

#include "platform/carbon/KeyboardLayout.h"

#include <cstdint>
#include <memory>
#include <string>

class PTKeyCodeTranslator {
public:
    // The translator of the layout in use now.
    static std::shared_ptr<PTKeyCodeTranslator> currentTranslator();

    explicit PTKeyCodeTranslator(carbon::KeyboardLayoutRef layout) : layout_(layout) {}

    // Empty for a key code the layout does not have.
    std::string translateKeyCode(std::int16_t keyCode) const;
    carbon::KeyboardLayoutRef keyboardLayout() const { return layout_; }

private:
    carbon::KeyboardLayoutRef layout_;
};
