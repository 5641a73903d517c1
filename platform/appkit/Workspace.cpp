#include "platform/appkit/Workspace.h"

#include "platform/carbon/ProcessManager.h"
#include "platform/sim/Desktop.h"

namespace ns {

namespace {
sim::Desktop& desk() { return sim::Desktop::current(); }
} // namespace

RunningApplication::RunningApplication(sim::Pid pid) : pid_(pid) {
    if (const sim::Application* app = desk().application(pid)) {
        bundleIdentifier_ = app->bundleIdentifier;
        localizedName_ = app->name;
        bundlePath_ = app->bundlePath;
        launchDate_ = app->launchDate;
        policy_ = app->policy;
    }
}

std::optional<RunningApplication> RunningApplication::withProcessIdentifier(sim::Pid pid) {
    if (!desk().application(pid)) return std::nullopt;
    return RunningApplication(pid);
}

RunningApplication RunningApplication::currentApplication() { return RunningApplication(desk().ownPid()); }

bool RunningApplication::isActive() const { return desk().frontmostPid() == pid_; }

bool RunningApplication::isHidden() const {
    const sim::Application* app = desk().application(pid_);
    return app && app->hidden;
}

bool RunningApplication::isTerminated() const { return desk().application(pid_) == nullptr; }

ApplicationActivationPolicy RunningApplication::activationPolicy() const {
    const sim::Application* app = desk().application(pid_);
    return app ? app->policy : policy_;
}

bool RunningApplication::activateWithOptions(ApplicationActivationOptions options) {
    return desk().activate(pid_, (options & kApplicationActivateAllWindows) != 0);
}

bool RunningApplication::hide() { return desk().hideApplication(pid_); }
bool RunningApplication::unhide() { return desk().unhideApplication(pid_); }
bool RunningApplication::terminate() { return desk().terminateApplication(pid_); }
bool RunningApplication::forceTerminate() { return desk().terminateApplication(pid_); }

Workspace& Workspace::shared() {
    static Workspace workspace;
    return workspace;
}

std::vector<RunningApplication> Workspace::runningApplications() const {
    std::vector<RunningApplication> out;
    for (const sim::Application* app : desk().applications())
        if (auto r = RunningApplication::withProcessIdentifier(app->pid)) out.push_back(*r);
    return out;
}

std::optional<RunningApplication> Workspace::frontmostApplication() const {
    auto pid = desk().frontmostPid();
    return pid ? RunningApplication::withProcessIdentifier(*pid) : std::nullopt;
}

std::optional<RunningApplication> Workspace::menuBarOwningApplication() const { return frontmostApplication(); }

Dictionary Workspace::activeApplication() const {
    Dictionary info;
    auto pid = desk().frontmostPid();
    const sim::Application* app = pid ? desk().application(*pid) : nullptr;
    if (!app) return info;
    carbon::ProcessSerialNumber psn;
    carbon::getProcessForPID(app->pid, &psn);
    info["NSApplicationName"] = Value(app->name);
    info["NSApplicationPath"] = Value(app->bundlePath);
    if (app->bundleIdentifier) info["NSApplicationBundleIdentifier"] = Value(*app->bundleIdentifier);
    info["NSApplicationProcessIdentifier"] = Value(static_cast<std::int64_t>(app->pid));
    info["NSApplicationProcessSerialNumberHigh"] = Value(static_cast<std::int64_t>(psn.highLongOfPSN));
    info["NSApplicationProcessSerialNumberLow"] = Value(static_cast<std::int64_t>(psn.lowLongOfPSN));
    return info;
}

bool Workspace::openURL(const std::string& url) const {
    if (url.empty()) return false;
    sim::Desktop::current().noteURLOpened(url);
    return true;
}

} // namespace ns
