#include "settings/QLNPreferences.h"

#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNSwitchObserver.h"


// Seam: the settings window is not built yet, so there is nothing to load.
QLNPreferences::QLNPreferences() = default;

// Seam: loads and shows the settings window once it exists.
void QLNPreferences::showWindow(const void*) {}

// Seam: makes the settings window key and fronts it once it exists.
void QLNPreferences::makeWindowKeyAndOrderFront() {}

// Seam: centres the settings window on its screen once it exists.
void QLNPreferences::centerWindow() {}

void QLNPreferences::toggleWindowSnappingForCurrentApplication() {
    QLNSwitchObserver* observer = QLNSwitchObserver::current();
    if (!observer || !observer->currentQLNApplication) return;
    const bool disabled = !observer->currentQLNApplication->windowSnappingDisabled;
    observer->currentQLNApplication->windowSnappingDisabled = disabled;
    if (QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared(); delegate && delegate->statusItem)
        delegate->statusItem->setAppearsDisabled(disabled);
    observer->changedApp(nullptr);
}
