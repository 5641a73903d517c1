#include "shell/QuillaneProcess.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QuillaneAppDelegate.h"

namespace quillane {

QuillaneProcess::QuillaneProcess(const ns::Backends& backends) : platform_(backends) {
    ns::UserDefaults::setApplicationDomain(
        ns::Bundle::mainBundle().bundleIdentifier().value_or(std::string(ns::UserDefaults::kDefaultApplicationDomain)));
    delegate_ = std::make_unique<QuillaneAppDelegate>();
    ns::Application::shared().setDelegate(delegate_.get());
}

QuillaneProcess::~QuillaneProcess() {
    // The queued work goes first: it may still reach the delegate's
    // controllers. The handler, the hot keys, the floating copies and the
    // rest of the program's state go with the application object, after the
    // delegate.
    ns::RunLoop::main().discardPendingWork();
    ns::Application::shared().setDelegate(nullptr);
    delegate_.reset();
}

void QuillaneProcess::launch() {
    ns::Application::shared().finishLaunching();
    ns::RunLoop::main().runFor(0);
}

bool QuillaneProcess::quit() {
    delegate_->actionQuit(nullptr);
    ns::RunLoop::main().runFor(0);
    return hasQuit();
}

bool QuillaneProcess::hasQuit() const { return ns::Application::shared().isTerminated(); }

} // namespace quillane
