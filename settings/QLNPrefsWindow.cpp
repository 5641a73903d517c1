/*
 * Handles three Command shortcuts for the window itself, so they work without a menu item to carry
 * them. The focus is checked first: with a recorder as first responder the event goes straight to
 * the base class, whose dispatch can reach the recorder.
 */
#include "settings/QLNPrefsWindow.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Event.h"
#include "settings/ShortcutRecorderControl.h"

bool QLNPrefsWindow::performKeyEquivalent(const ns::Event& event) {
    if (dynamic_cast<ShortcutRecorderControl*>(firstResponder())) return ns::Window::performKeyEquivalent(event);
    // Caps Lock, the keypad and fn are masked out so that they cannot spoil the exact comparison
    // below. Shift, Control and Option stay in, so Command-Shift-W does not match.
    const auto flags = event.eventModifierFlags() & ns::kEventModifierFlagDeviceIndependentFlagsMask &
                       ~ns::kEventModifierFlagCapsLock & ~ns::kEventModifierFlagNumericPad &
                       ~ns::kEventModifierFlagFunction;
    if (flags == ns::kEventModifierFlagCommand) {
        const std::string& chars = event.characters();
        if (chars == "w")
            performClose();
        else if (chars == "h")
            orderOut();
        else if (chars == "q")
            ns::Application::shared().terminate(nullptr);
    }
    return ns::Window::performKeyEquivalent(event);
}
