#include "shell/QuillaneProcess.h"

#include "engine/KDMacWinHandler.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QuillaneAppDelegate.h"

namespace quillane {

QuillaneProcess::Options QuillaneProcess::Options::noDelegate() {
    Options options;
    options.makeDelegate = [] { return std::unique_ptr<QuillaneAppDelegate>(); };
    options.nameSettingsDomain = false;
    return options;
}

QuillaneProcess::QuillaneProcess(const ns::Backends& backends) : QuillaneProcess(backends, Options{}) {}

QuillaneProcess::QuillaneProcess(const ns::Backends& backends, Options options) : platform_(backends) {
    if (options.nameSettingsDomain)
        ns::UserDefaults::setApplicationDomain(ns::Bundle::mainBundle().bundleIdentifier().value_or(
            std::string(ns::UserDefaults::kDefaultApplicationDomain)));
    delegate_ = options.makeDelegate ? options.makeDelegate() : std::make_unique<QuillaneAppDelegate>();
    ns::Application::shared().setDelegate(delegate_.get());
}

QuillaneProcess::~QuillaneProcess() {
    // The queued work and the handler go first: they may still reach the
    // delegate's controllers. The hot keys, the floating copies, the
    // tracking areas and the rest of the program's state go with the
    // application object, after the delegate.
    ns::RunLoop::main().discardPendingWork();
    KDMacWinHandler::endSharedInstance();
    ns::Application::shared().setDelegate(nullptr);
    delegate_.reset();
}

void QuillaneProcess::launch() {
    ns::Application::shared().finishLaunching();
    ns::RunLoop::main().runFor(0);
}

bool QuillaneProcess::quit() {
    if (!delegate_) return false;
    delegate_->actionQuit(nullptr);
    ns::RunLoop::main().runFor(0);
    return hasQuit();
}

bool QuillaneProcess::hasQuit() const { return ns::Application::shared().isTerminated(); }

} // namespace quillane
