#pragma once
// What the system tells the program of its own accord: applications that
// launch, end, come forward, go back, hide and show again, the machine
// waking, the screens changing and the menu bar's hiding. The backend calls
// the client the application object registers, which posts each event as
// the system's notification into the program's centres (Workspace.cpp):
// the workspace centre for applications and waking, the default centre for
// the screens, the distributed centre for the menu bar.

#include "platform/foundation/ProcessIdentifier.h"

namespace ns {

// The user-info keys of the workspace's application notifications: the
// application as a property list can hold it.
inline constexpr const char* kApplicationProcessIdentifierKey = "NSApplicationProcessIdentifier";
inline constexpr const char* kApplicationNameKey = "NSApplicationName";
inline constexpr const char* kApplicationPathKey = "NSApplicationPath";
inline constexpr const char* kApplicationBundleIdentifierKey = "NSApplicationBundleIdentifier";

class SystemEventClient {
public:
    virtual ~SystemEventClient() = default;

    // Each while the application still runs, so that it can be asked about.
    virtual void applicationLaunched(ProcessIdentifier pid) = 0;
    virtual void applicationTerminated(ProcessIdentifier pid) = 0;
    virtual void applicationActivated(ProcessIdentifier pid) = 0;
    virtual void applicationDeactivated(ProcessIdentifier pid) = 0;
    virtual void applicationHidden(ProcessIdentifier pid) = 0;
    virtual void applicationUnhidden(ProcessIdentifier pid) = 0;

    virtual void systemDidWake() = 0;
    virtual void screenParametersChanged() = 0;
    virtual void menuBarHidingChanged() = 0;
};

// The program's client: posts what it is told into the program's centres.
SystemEventClient& programSystemEvents();

} // namespace ns
