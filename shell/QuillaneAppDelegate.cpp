#include "shell/QuillaneAppDelegate.h"

namespace {
QuillaneAppDelegate* sharedDelegate = nullptr;
} // namespace

QuillaneAppDelegate* QuillaneAppDelegate::shared() { return sharedDelegate; }

QuillaneAppDelegate::QuillaneAppDelegate() { sharedDelegate = this; }

QuillaneAppDelegate::~QuillaneAppDelegate() {
    if (sharedDelegate == this) sharedDelegate = nullptr;
}

void QuillaneAppDelegate::showAccessibilityConfiguration() {
    // Seam: the permission window does not exist yet. Once it does, this
    // checks the trust again and the switch that silences the check, then
    // queues the window on the main queue (shown once, while not visible)
    // and activates this application. Until then a missing permission only
    // makes the engine's checks answer NO.
}
