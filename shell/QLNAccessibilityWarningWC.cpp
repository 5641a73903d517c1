#include "shell/QLNAccessibilityWarningWC.h"

// Picks the interface file for the running system.
std::shared_ptr<QLNAccessibilityWarningWC> QLNAccessibilityWarningWC::accessibilityWarningWC() {
    return std::make_shared<QLNAccessibilityWarningWC>();
}

QLNAccessibilityWarningWC::QLNAccessibilityWarningWC() = default;

// Loads and shows the permission window.
void QLNAccessibilityWarningWC::showWindow(const void*) {}

// Only a window that was shown can be visible.
bool QLNAccessibilityWarningWC::isWindowVisible() const { return false; }
