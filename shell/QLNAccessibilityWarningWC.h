#pragma once
// The permission window controller: asks the user for the Accessibility
// permission and, on macOS 10.15 and later, walks through the Screen
// Recording step. The application delegate keeps the last one shown.

#include <memory>

class QLNAccessibilityWarningWC {
public:
    // A new controller on the interface file that fits the running system.
    static std::shared_ptr<QLNAccessibilityWarningWC> accessibilityWarningWC();

    QLNAccessibilityWarningWC();
    QLNAccessibilityWarningWC(const QLNAccessibilityWarningWC&) = delete;
    QLNAccessibilityWarningWC& operator=(const QLNAccessibilityWarningWC&) = delete;

    void showWindow(const void* sender);
    bool isWindowVisible() const;
};
