#pragma once
// What a window tells its delegate. Every message has an empty default.

#include "platform/foundation/NotificationCenter.h"

namespace ns {

class Window;

class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowDidMove(const Notification&) {}
    virtual void windowDidResize(const Notification&) {}
    virtual void windowDidEndLiveResize(const Notification&) {}
    virtual void windowDidBecomeKey(const Notification&) {}
    virtual void windowDidResignKey(const Notification&) {}
    virtual void windowDidBecomeMain(const Notification&) {}
    virtual void windowDidResignMain(const Notification&) {}
    virtual void windowDidUpdate(const Notification&) {}
    virtual void windowDidMiniaturize(const Notification&) {}
    virtual void windowDidDeminiaturize(const Notification&) {}
    // The close button or performClose asks first; false keeps the window.
    virtual bool windowShouldClose(Window&) { return true; }
    virtual void windowWillClose(const Notification&) {}
};

} // namespace ns
