#include "app/QuillaneProcess.h"

#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopManager.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNSwitchObserver.h"

namespace quillane {

void QuillaneProcess::forgetProcessState() {
    // Copies do not survive their process.
    MVLFloatOnTopManager::resetForTesting();
    KDMacWinHandler::resetSharedInstanceForTesting();
    PTHotKeyCenter::resetSharedCenterForTesting();
    QLNSwitchObserver::resetForTesting();
    QuillaneAppDelegate::resetStoreStateForTesting();
}

QuillaneProcess::QuillaneProcess(const ns::Backends& backends) : platform_(backends) {
    forgetProcessState();
    ns::UserDefaults::setApplicationDomain(
        ns::Bundle::mainBundle().bundleIdentifier().value_or(std::string(ns::UserDefaults::kDefaultApplicationDomain)));
    delegate_ = std::make_unique<QuillaneAppDelegate>();
    ns::Application::shared().setDelegate(delegate_.get());
}

QuillaneProcess::~QuillaneProcess() {
    // The queued work and the singletons go first: they may still reach the
    // delegate's controllers. Work queued before the process started is the
    // caller's and stays.
    ns::RunLoop::main().discardPendingWork();
    KDMacWinHandler::resetSharedInstanceForTesting();
    delegate_.reset();
    forgetProcessState();
}

void QuillaneProcess::launch() {
    ns::Application::shared().finishLaunching();
    ns::RunLoop::main().runFor(0);
}

bool QuillaneProcess::quit() {
    delegate_->actionQuit(nullptr);
    // Quitting may queue work, so that is served before asking whether the application ended.
    // False means it is still running.
    ns::RunLoop::main().runFor(0);
    return hasQuit();
}

// The answer comes from the shared application, so a quit made by other means than quit() counts
// as well.
bool QuillaneProcess::hasQuit() const { return ns::Application::shared().isTerminated(); }

} // namespace quillane
