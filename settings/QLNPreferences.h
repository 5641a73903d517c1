#pragma once
// The settings window controller. The application delegate makes one at
// launch, with its window not yet loaded, and shows it from the status menu,
// on reopening, on the first launch and from the permission window.

class QLNPreferences {
public:
    QLNPreferences();
    QLNPreferences(const QLNPreferences&) = delete;
    QLNPreferences& operator=(const QLNPreferences&) = delete;

    // Loads the window when needed and orders it in.
    void showWindow(const void* sender);
    // What the delegate sends the controller's window after showWindow.
    void makeWindowKeyAndOrderFront();
    void centerWindow();
    // Flips snapping for the frontmost application: its record's switch
    // changes, the status item looks disabled exactly while snapping is now
    // off, and the frontmost-application observer takes the record up again.
    void toggleWindowSnappingForCurrentApplication();
};
