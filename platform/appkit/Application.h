#pragma once
// The application object: the one running application of this process, its
// delegate, launching, activation, reopening and termination.
//
// It is made with the system behind it and owns the program's process state
// (ProcessState.h): the run loop's queue, the notification centres and
// defaults, the hot keys, the program's windows, the status bar, the caches.
// One lives at a time; when it is destroyed nothing of the program is left,
// and the next one starts as a fresh launch would.
//
// Termination asks the delegate first; only a delegate that answers "now"
// (at once or later through replyToApplicationShouldTerminate) ends the
// application. The simulated process does not exit: it is marked as ended,
// and what runs it (the quillane program, a test) stops driving it.

#include "platform/appkit/Backends.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessState.h"

#include <optional>

namespace ns {

class Event;

enum class ApplicationTerminateReply { TerminateCancel, TerminateNow, TerminateLater };

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual void applicationDidFinishLaunching(const Notification&) {}
    // The user opened the running application again (Finder, Dock).
    virtual bool applicationShouldHandleReopen_hasVisibleWindows(bool) { return true; }
    virtual ApplicationTerminateReply applicationShouldTerminate(const void*) {
        return ApplicationTerminateReply::TerminateNow;
    }
    virtual void applicationWillTerminate(const Notification&) {}
};

class Application {
public:
    static constexpr const char* kDidFinishLaunchingNotification = "NSApplicationDidFinishLaunchingNotification";
    static constexpr const char* kWillTerminateNotification = "NSApplicationWillTerminateNotification";

    // Installs the backends and starts with empty process state. A second
    // application while one lives stops the process.
    explicit Application(const Backends& backends);
    // Waits for work in flight, drops what is queued, closes the program's
    // windows and status items, then the state.
    ~Application();

    // The live application; stops the process when none runs.
    static Application& shared();
    static bool exists();

    const Backends& backends() const { return backends_; }

    // Held weakly: the delegate outlives the application or removes itself.
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* delegate() const { return delegate_; }

    // Launching has finished: the delegate hears it, then the default centre.
    void finishLaunching();
    bool isFinishedLaunching() const { return launched_; }

    // Brings this application to the front.
    void activateIgnoringOtherApps(bool ignoreOtherApps);
    bool isActive() const;

    // The user reopens the running application; answers the delegate's reply.
    bool reopen();

    // Dispatches an event to the program's windows as if it had just come in.
    void sendEvent(const Event& event);

    // Asks the delegate and ends the application when it agrees.
    void terminate(const void* sender);
    // The answer to a TerminateLater.
    void replyToApplicationShouldTerminate(bool shouldTerminate);
    bool isTerminated() const { return terminated_; }

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

private:
    void endNow();

    Backends backends_;
    std::optional<ProcessState> state_;

    ApplicationDelegate* delegate_ = nullptr;
    bool launched_ = false;
    bool terminated_ = false;
    bool terminationPending_ = false;
};

} // namespace ns
