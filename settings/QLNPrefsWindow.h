#pragma once
// The settings window. Command-W closes it, Command-H orders it out (the
// window, not the application) and Command-Q quits, unless a shortcut
// recorder has the keyboard: then the keys are the shortcut being recorded.

#include "platform/appkit/Window.h"

class QLNPrefsWindow final : public ns::Window {
public:
    using ns::Window::Window;

    std::string className() const override { return "QLNPrefsWindow"; }
    bool performKeyEquivalent(const ns::Event& event) override;
};
