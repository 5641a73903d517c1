#include "shell/QLNAccessibilityWarningWC.h"

// Seam: picks the interface file for the running system once the window exists.
std::shared_ptr<QLNAccessibilityWarningWC> QLNAccessibilityWarningWC::accessibilityWarningWC() {
    return std::make_shared<QLNAccessibilityWarningWC>();
}

QLNAccessibilityWarningWC::QLNAccessibilityWarningWC() = default;

// Seam: loads and shows the permission window once it exists.
void QLNAccessibilityWarningWC::showWindow(const void*) {}

// Seam: no window is ever shown yet, so none is visible.
bool QLNAccessibilityWarningWC::isWindowVisible() const { return false; }
