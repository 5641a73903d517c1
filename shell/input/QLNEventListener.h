#pragma once
// The event listener: the system-wide mouse event taps and the drag state
// machine. The application delegate makes it at launch; its creation makes
// the four event taps (retrying every 1.5 s while the Accessibility
// permission is missing), 4 s after launch the delegate switches the main
// tap on, and 2 s after each wake from sleep it resets the taps.

class QLNEventListener {
public:
    QLNEventListener();
    QLNEventListener(const QLNEventListener&) = delete;
    QLNEventListener& operator=(const QLNEventListener&) = delete;

    // Re-applies the choice of click tap once launching has settled.
    void enableMainTap();
    // Makes the taps again; the system may have dropped them during sleep.
    void resetEventTaps();
};
