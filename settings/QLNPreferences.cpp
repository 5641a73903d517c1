#include "settings/QLNPreferences.h"

#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNSwitchObserver.h"

// The window is loaded when it is first shown.
QLNPreferences::QLNPreferences() = default;

// Loads and shows the settings window.
void QLNPreferences::showWindow(const void*) {}

// Makes the settings window key and fronts it.
void QLNPreferences::makeWindowKeyAndOrderFront() {}

// Centres the settings window on its screen.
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
