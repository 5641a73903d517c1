/*
 * Carries the application through launch, activation and termination, and hands events to the
 * program's windows. terminate puts the question to the delegate, and endNow then runs at once or
 * from a later reply, with terminationPending_ linking the two. With no delegate, termination goes
 * ahead and reopen answers true.
 */
#include "platform/appkit/Application.h"

#include "platform/appkit/Backend.h"
#include "platform/appkit/ProgramWindows.h"

namespace ns {

Application& Application::shared() {
    static Application app;
    return app;
}

void Application::finishLaunching() {
    // Set first, so a delegate that asks isFinishedLaunching from its callback gets true.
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
    // A request made while an answer is pending, or after the end, does not ask the delegate
    // again.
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
    if (!terminationPending_) return;
    // Cleared on a refusal too, so that a later terminate can ask afresh.
    terminationPending_ = false;
    if (shouldTerminate) endNow();
}

void Application::endNow() {
    // Marked before anyone is told, so a terminate called from the delegate's callback or an
    // observer returns at once.
    terminated_ = true;
    const Notification note{kWillTerminateNotification, this, {}};
    if (delegate_) delegate_->applicationWillTerminate(note);
    NotificationCenter::defaultCenter().post(note);
}

void Application::resetForTesting() {
    delegate_ = nullptr;
    launched_ = terminated_ = terminationPending_ = false;
}

} // namespace ns
