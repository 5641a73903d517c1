/*
 * Sets up and takes down the one application of the process. The constructor publishes the process
 * state and then installs the backends; the destructor empties the program while both still stand,
 * and only then removes them. In between, activation and events are passed to the backend and the
 * program's windows, while launching and termination go to the delegate first and the notification
 * centre second.
 */
#include "platform/appkit/Application.h"

#include "platform/appkit/Backend.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/StatusBar.h"
#include "platform/appkit/StatusBarBackend.h"
#include "platform/appkit/SystemEvents.h"
#include "platform/appkit/UserBackend.h"
#include "platform/appkit/WindowServerBackend.h"
#include "platform/accessibility/Backend.h"
#include "platform/capture/Backend.h"
#include "platform/carbon/Backend.h"
#include "platform/foundation/MissingBackend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SystemBackend.h"
#include "platform/foundation/URLLoadingBackend.h"
#include "platform/quartz/Backend.h"

#include <cstdio>
#include <cstdlib>

namespace ns {

namespace {
// Set early in the constructor and cleared last in the destructor, so shared() still works while
// windows close.
Application* gLive = nullptr;
} // namespace

Application::Application(const Backends& backends) : backends_(backends) {
    if (gLive) {
        std::fprintf(stderr, "fatal: a second application object was made while one runs\n");
        std::abort();
    }
    gLive = this;
    state_.emplace();
    detail::setProcessState(&*state_);
    ax::installBackend(&backends.accessibility);
    installBackend(&backends.appKit);
    carbon::installBackend(&backends.carbon);
    cg::installBackend(&backends.quartz);
    sc::installBackend(&backends.capture);
    installSystemBackend(&backends.system);
    installURLLoadingBackend(&backends.network);
    installWindowServerBackend(&backends.windowServer);
    installStatusBarBackend(&backends.statusBar);
    installUserBackend(&backends.user);
    backends.appKit.setSystemEventClient(&programSystemEvents());
}

Application::~Application() {
    // Queued blocks and timers may still hold windows and controllers, so
    // they go before the windows; the windows before the state they use.
    backends_.appKit.setSystemEventClient(nullptr);
    RunLoop::main().discardPendingWork();
    // Asks for a piece that is already there, so nothing is made just to be closed.
    if (auto* windows = state_->existingPiece<ProgramWindows>()) windows->closeAll();
    if (auto* bar = state_->existingPiece<StatusBar>()) bar->removeAllStatusItems();
    // A second pass, for work queued by the closing itself.
    RunLoop::main().discardPendingWork();
    // The pieces are destroyed while the state pointer and the backends are still set, as their
    // destructors may use them.
    state_.reset();
    detail::setProcessState(nullptr);
    // The backends go in the reverse of the order in which they were installed.
    installUserBackend(nullptr);
    installStatusBarBackend(nullptr);
    installWindowServerBackend(nullptr);
    installURLLoadingBackend(nullptr);
    installSystemBackend(nullptr);
    sc::installBackend(nullptr);
    cg::installBackend(nullptr);
    carbon::installBackend(nullptr);
    installBackend(nullptr);
    ax::installBackend(nullptr);
    gLive = nullptr;
}

Application& Application::shared() {
    if (!gLive) missingBackend("AppKit");
    return *gLive;
}

bool Application::exists() { return gLive != nullptr; }

void Application::finishLaunching() {
    // Set first, so that the delegate already sees isFinishedLaunching() as true.
    launched_ = true;
    const Notification note{kDidFinishLaunchingNotification, this, {}};
    if (delegate_) delegate_->applicationDidFinishLaunching(note);
    NotificationCenter::defaultCenter().post(note);
}

void Application::activateIgnoringOtherApps(bool) {
    backend().activate(backend().ownProcess(), false);
}

bool Application::isActive() const {
    return backend().frontmostApplication() == backend().ownProcess();
}

bool Application::reopen() {
    return delegate_ ? delegate_->applicationShouldHandleReopen_hasVisibleWindows(false) : true;
}

void Application::sendEvent(const Event& event) { ProgramWindows::shared().sendEvent(event); }

void Application::terminate(const void* sender) {
    // A second request is ignored while an answer is pending or after the end. A cancelled one
    // leaves both flags false, so the user can ask again.
    if (terminated_ || terminationPending_) return;
    const auto reply = delegate_ ? delegate_->applicationShouldTerminate(sender)
                                 : ApplicationTerminateReply::TerminateNow;
    switch (reply) {
    case ApplicationTerminateReply::TerminateNow: endNow(); break;
    case ApplicationTerminateReply::TerminateLater: terminationPending_ = true; break;
    case ApplicationTerminateReply::TerminateCancel: break;
    }
}

void Application::replyToApplicationShouldTerminate(bool shouldTerminate) {
    // An answer that nobody is waiting for is dropped. Clearing the flag lets a refusal be
    // followed by a new terminate().
    if (!terminationPending_) return;
    terminationPending_ = false;
    if (shouldTerminate) endNow();
}

void Application::endNow() {
    // Set before the delegate is told, so a terminate() from its handler returns at once.
    terminated_ = true;
    const Notification note{kWillTerminateNotification, this, {}};
    if (delegate_) delegate_->applicationWillTerminate(note);
    NotificationCenter::defaultCenter().post(note);
}

} // namespace ns
