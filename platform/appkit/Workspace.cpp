/*
 * Answers questions about running applications from the backend and turns the system's events into
 * notifications. A handle copies an application's identity once, when it is made, while its state
 * and its actions go back to the backend by process identifier at each call. The workspace builds
 * such handles from the identifiers the backend lists or reports as frontmost. Events travel the
 * other way: the system event client turns each one into a named notification and posts it to one
 * of three notification centers.
 */
#include "platform/appkit/Workspace.h"

#include "platform/appkit/Backend.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/SystemEvents.h"
#include "platform/carbon/ProcessManager.h"
#include "platform/foundation/NotificationCenter.h"

#include <filesystem>

namespace ns {

// When the backend doesn't know the process, the handle still has its pid, but its identity stays
// empty and its policy stays Regular.
RunningApplication::RunningApplication(ProcessIdentifier pid) : pid_(pid) {
    if (const auto app = backend().application(pid)) {
        bundleIdentifier_ = app->bundleIdentifier;
        localizedName_ = app->localizedName;
        bundlePath_ = app->bundlePath;
        launchDate_ = app->launchDate;
        policy_ = app->activationPolicy;
    }
}

// This lookup only decides between none and a handle; the constructor looks the process up again
// to copy its identity.
std::optional<RunningApplication> RunningApplication::withProcessIdentifier(ProcessIdentifier pid) {
    if (!backend().application(pid)) return std::nullopt;
    return RunningApplication(pid);
}

RunningApplication RunningApplication::currentApplication() { return RunningApplication(backend().ownProcess()); }

// With no frontmost application the optional is empty, which never equals a pid, so the answer is
// false.
bool RunningApplication::isActive() const { return backend().frontmostApplication() == pid_; }

bool RunningApplication::isHidden() const {
    const auto app = backend().application(pid_);
    return app && app->hidden;
}

bool RunningApplication::isTerminated() const { return !backend().application(pid_); }

ApplicationActivationPolicy RunningApplication::activationPolicy() const {
    const auto app = backend().application(pid_);
    // Once the process is gone, the policy copied at construction answers instead.
    return app ? app->activationPolicy : policy_;
}

bool RunningApplication::activateWithOptions(ApplicationActivationOptions options) {
    // Only the all-windows bit is passed on: options 3 gives 3 & 1 = 1, so true; options 2 gives 2
    // & 1 = 0, so false.
    return backend().activate(pid_, (options & kApplicationActivateAllWindows) != 0);
}

bool RunningApplication::hide() { return backend().hide(pid_); }
bool RunningApplication::unhide() { return backend().unhide(pid_); }
bool RunningApplication::terminate() { return backend().terminate(pid_); }
bool RunningApplication::forceTerminate() { return backend().terminate(pid_); }

Workspace& Workspace::shared() {
    static Workspace workspace;
    return workspace;
}

std::vector<RunningApplication> Workspace::runningApplications() const {
    std::vector<RunningApplication> out;
    // The backend's order is kept; a process that can no longer be looked up is left out.
    for (ProcessIdentifier pid : backend().runningApplications())
        if (auto r = RunningApplication::withProcessIdentifier(pid)) out.push_back(*r);
    return out;
}

std::optional<RunningApplication> Workspace::frontmostApplication() const {
    auto pid = backend().frontmostApplication();
    return pid ? RunningApplication::withProcessIdentifier(*pid) : std::nullopt;
}

// Agrees with ownsMenuBar, which likewise takes the active application as the owner of the menu
// bar.
std::optional<RunningApplication> Workspace::menuBarOwningApplication() const { return frontmostApplication(); }

Dictionary Workspace::activeApplication() const {
    Dictionary info;
    auto pid = backend().frontmostApplication();
    // Empty both when nothing is frontmost and when the frontmost pid has no application record,
    // so one test below covers the two cases.
    const auto app = pid ? backend().application(*pid) : std::nullopt;
    if (!app) return info;
    carbon::ProcessSerialNumber psn;
    carbon::getProcessForPID(app->pid, &psn);
    info["NSApplicationName"] = Value(app->localizedName);
    info["NSApplicationPath"] = Value(app->bundlePath);
    // An application without a bundle identifier gets no entry, so readers must allow for the
    // missing key.
    if (app->bundleIdentifier) info["NSApplicationBundleIdentifier"] = Value(*app->bundleIdentifier);
    info["NSApplicationProcessIdentifier"] = Value(static_cast<std::int64_t>(app->pid));
    info["NSApplicationProcessSerialNumberHigh"] = Value(static_cast<std::int64_t>(psn.highLongOfPSN));
    info["NSApplicationProcessSerialNumberLow"] = Value(static_cast<std::int64_t>(psn.lowLongOfPSN));
    return info;
}

// True means the address was not empty and was handed to the backend; it doesn't say that a
// browser opened it.
bool Workspace::openURL(const std::string& url) const {
    if (url.empty()) return false;
    backend().openURL(url);
    return true;
}

bool Workspace::openFile(const std::string& path) const { return !path.empty() && backend().openFile(path); }

bool Workspace::launchApplication(const std::string& name) const {
    return !name.empty() && backend().launchApplication(name);
}

std::optional<std::string> Workspace::absolutePathForAppBundleWithIdentifier(const std::string& identifier) const {
    if (identifier.empty()) return std::nullopt;
    return backend().applicationPathForBundleIdentifier(identifier);
}

std::shared_ptr<Image> Workspace::iconForFile(const std::string& path) const {
    std::filesystem::path p(path);
    // "/Apps/Foo.app/" has an empty file name; its parent path is "/Apps/Foo.app", whose stem
    // "Foo" names the picture. An empty path or "/" still leaves an empty stem and falls back to
    // "document".
    if (!p.has_filename()) p = p.parent_path(); // a bundle given with its trailing "/"
    const std::string name = p.stem().string();
    return Image::standInImageNamed(name.empty() ? "document" : name, {32, 32});
}

namespace {

// Application events and waking go to the workspace center, screen changes to the default center
// and menu bar hiding to the distributed one, so an observer must register with the matching
// center.
class ProgramSystemEvents final : public SystemEventClient {
public:
    void applicationLaunched(ProcessIdentifier pid) override {
        post("NSWorkspaceDidLaunchApplicationNotification", pid);
    }
    void applicationTerminated(ProcessIdentifier pid) override {
        post("NSWorkspaceDidTerminateApplicationNotification", pid);
    }
    void applicationActivated(ProcessIdentifier pid) override {
        post("NSWorkspaceDidActivateApplicationNotification", pid);
    }
    void applicationDeactivated(ProcessIdentifier pid) override {
        post("NSWorkspaceDidDeactivateApplicationNotification", pid);
    }
    void applicationHidden(ProcessIdentifier pid) override { post("NSWorkspaceDidHideApplicationNotification", pid); }
    void applicationUnhidden(ProcessIdentifier pid) override {
        post("NSWorkspaceDidUnhideApplicationNotification", pid);
    }
    void systemDidWake() override { NotificationCenter::workspaceCenter().post("NSWorkspaceDidWakeNotification"); }
    void screenParametersChanged() override {
        NotificationCenter::defaultCenter().post("NSApplicationDidChangeScreenParametersNotification");
    }
    void menuBarHidingChanged() override {
        NotificationCenter::distributedCenter().post("AppleInterfaceMenuBarHidingChangedNotification");
    }

private:
    // The pid is put in before the lookup, so a notification about a process the backend no longer
    // knows, as may happen on termination, still tells which one it was. Name, path and bundle
    // identifier are added only when the lookup succeeds.
    static void post(const char* name, ProcessIdentifier pid) {
        Dictionary info;
        info[kApplicationProcessIdentifierKey] = Value(static_cast<std::int64_t>(pid));
        if (const auto app = backend().application(pid)) {
            info[kApplicationNameKey] = Value(app->localizedName);
            info[kApplicationPathKey] = Value(app->bundlePath);
            if (app->bundleIdentifier) info[kApplicationBundleIdentifierKey] = Value(*app->bundleIdentifier);
        }
        NotificationCenter::workspaceCenter().post(name, nullptr, std::move(info));
    }
};

} // namespace

SystemEventClient& programSystemEvents() {
    // Made on the first call and shared by every later one; callers get a reference and must not
    // delete it.
    static ProgramSystemEvents events;
    return events;
}

} // namespace ns
