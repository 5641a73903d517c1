// Running applications: launch, activation, hiding, quitting.

#include "platform/sim/Desktop.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <utility>

namespace sim {

// Keeps the simulated applications and decides which one is frontmost through launch, activation,
// hiding and quitting; it also finds applications and bundles by name, path or identifier.
// Activation brings windows forward and moves frontmost_, while hiding and quitting go through
// refocus, which passes the front on by calling activate. Changes are reported to systemEvents_
// when one is attached. Pointers into apps_ may stop being valid once an application is added or
// removed, so a pid is the thing to hold on to.
Pid Desktop::addApplication(const AppSpec& spec) {
    Application app;
    static_cast<AppSpec&>(app) = spec;
    auto taken = [&](Pid pid) {
        return pid <= 0 || std::any_of(apps_.begin(), apps_.end(), [&](const Application& a) { return a.pid == pid; });
    };
    // Pids of 0 or below count as taken, so a spec without a pid gets one here, and without a log
    // line. If 501 is in use and nextPid_ is 600, a spec asking for 501 gets 600 and nextPid_
    // becomes 601.
    if (taken(app.pid)) {
        if (app.pid != 0)
            ns::log("Process " + std::to_string(app.pid) + " exists already; the new application gets another one");
        while (taken(nextPid_)) ++nextPid_;
        app.pid = nextPid_++;
    }
    if (app.name.empty()) app.name = "Application " + std::to_string(app.pid);
    if (app.bundlePath.empty()) app.bundlePath = "/Applications/" + app.name + ".app";
    app.launchDate = ns::now();
    apps_.push_back(app);
    // Sent after the entry is in apps_, so a listener that looks the pid up finds the application.
    if (systemEvents_) systemEvents_->applicationLaunched(app.pid);
    return app.pid;
}

void Desktop::setOwnApplication(const AppSpec& spec) {
    Application* self = application(ownPid_);
    if (!self) return;
    // Saved because the assignment below overwrites it with the spec's pid, while windows and
    // frontmost_ go on referring to the old one.
    const Pid pid = self->pid;
    // The permissions stay with this program when its identifier changes.
    const std::string before = ownBundleKey();
    static_cast<AppSpec&>(*self) = spec;
    self->pid = pid;
    if (const std::string after = ownBundleKey(); after != before) {
        auto grants = privacy_.extract(before);
        // The target key has to be free: insert leaves an existing entry in place and would not
        // store the moved grants. If the old key had none, the new key ends up with none too.
        privacy_.erase(after);
        if (!grants.empty()) {
            grants.key() = after;
            privacy_.insert(std::move(grants));
        }
    }
    if (self->name.empty()) self->name = "Quillane";
    if (self->bundlePath.empty()) self->bundlePath = "/Applications/" + self->name + ".app";
}

const Application* Desktop::application(Pid pid) const {
    for (const auto& a : apps_)
        if (a.pid == pid && !a.terminated) return &a;
    return nullptr;
}

Application* Desktop::application(Pid pid) {
    return const_cast<Application*>(std::as_const(*this).application(pid));
}

std::vector<const Application*> Desktop::applications() const {
    std::vector<const Application*> out;
    for (const auto& a : apps_)
        if (!a.terminated) out.push_back(&a);
    return out;
}

std::optional<Pid> Desktop::findApplication(std::string_view name) const {
    for (const auto& a : apps_)
        if (!a.terminated && a.name == name) return a.pid;
    return std::nullopt;
}

bool Desktop::activate(Pid pid, bool allWindows) {
    Application* app = application(pid);
    if (!app || app->policy == ActivationPolicy::Prohibited) return false;
    if (app->hidden) unhideApplication(pid);
    const std::optional<Pid> before = frontmost_;
    if (allWindows) {
        auto mine = windowsOf(pid);
        // Raised from back to front so that their order among themselves survives: A, B, C from
        // the front are raised as C, B, A. The focused window follows last and ends on top.
        for (auto it = mine.rbegin(); it != mine.rend(); ++it) bringToFront(*it);
        if (auto f = focusedWindow(pid)) bringToFront(*f);
    } else if (auto f = focusedWindow(pid)) {
        bringToFront(*f);
    }
    frontmost_ = pid;
    // Activating the application that is already in front may reorder windows but sends no events.
    if (before != frontmost_) {
        if (before && systemEvents_) systemEvents_->applicationDeactivated(*before);
        if (systemEvents_) systemEvents_->applicationActivated(pid);
        if (before == ownPid_ || pid == ownPid_) noteProgramActivation();
    }
    return true;
}

// When the frontmost application goes away, the owner of the front window
// becomes frontmost, as the system activates the next application.
void Desktop::refocus(Pid leaving) {
    // Hiding or quitting a background application leaves the front as it is.
    if (frontmost_ != leaving) return;
    // Cleared before the search, so nothing is frontmost if no window qualifies. It also means
    // that activate finds no previous application and sends no deactivation for the one leaving,
    // which is why this program's own departure is noted on the next line.
    frontmost_.reset();
    if (leaving == ownPid_) noteProgramActivation();
    for (WindowNumber n : order_) {
        const Window& w = windows_.at(n);
        const Application* owner = application(w.owner);
        if (w.owner != leaving && w.layer == 0 && isOnScreen(n) && owner && owner->policy == ActivationPolicy::Regular) {
            activate(w.owner);
            // The loop must end here, since activate brings windows forward and may reorder order_
            // during the iteration.
            return;
        }
    }
}

bool Desktop::hideApplication(Pid pid) {
    Application* app = application(pid);
    // Hiding a hidden application succeeds without a second event; an unknown pid gives false.
    if (!app || app->hidden) return app != nullptr;
    app->hidden = true;
    if (systemEvents_) systemEvents_->applicationHidden(pid);
    refocus(pid);
    return true;
}

bool Desktop::unhideApplication(Pid pid) {
    Application* app = application(pid);
    if (!app || !app->hidden) return app != nullptr;
    app->hidden = false;
    if (systemEvents_) systemEvents_->applicationUnhidden(pid);
    return true;
}

bool Desktop::terminateApplication(Pid pid) {
    Application* app = application(pid);
    if (!app || pid == ownPid_) return false;
    for (WindowNumber n : windowsOf(pid)) closeWindow(n);
    // Reported while the pid can still be looked up; after the next line application(pid) no
    // longer finds it.
    if (systemEvents_) systemEvents_->applicationTerminated(pid);
    app->terminated = true;
    focused_.erase(pid);
    refocus(pid);
    apps_.erase(std::remove_if(apps_.begin(), apps_.end(), [&](const Application& a) { return a.pid == pid; }),
                apps_.end());
    return true;
}

bool Desktop::setEnhancedUserInterface(Pid pid, bool on) {
    Application* app = application(pid);
    if (!app) return false;
    app->enhancedUserInterface = on;
    return true;
}

} // namespace sim

namespace sim {

bool Desktop::launchApplicationNamed(const std::string& name) {
    if (name.empty()) return false;
    std::optional<Pid> pid = findApplication(name);
    if (!pid) {
        AppSpec spec;
        spec.name = name;
        pid = addApplication(spec);
    }
    return activate(*pid);
}

void Desktop::installApplication(InstalledApplication app) {
    if (app.bundlePath.empty()) app.bundlePath = "/Applications/" + app.name + ".app";
    installed_.push_back(std::move(app));
}

namespace {

// Makes "/Applications/X.app/" and "/Applications/X.app" compare equal. A lone "/" is kept, and
// the size test also keeps back() away from an empty path.
std::string_view withoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

} // namespace

// Running applications are tried before installed ones and this program's own bundle path comes
// last; the first match wins.
std::optional<Desktop::InstalledApplication> Desktop::bundleAtPath(std::string_view path) const {
    path = withoutTrailingSlash(path);
    if (path.empty()) return std::nullopt;
    for (const Application* app : applications())
        if (withoutTrailingSlash(app->bundlePath) == path) return InstalledApplication{app->name, app->bundleIdentifier, app->bundlePath};
    for (const InstalledApplication& app : installed_)
        if (withoutTrailingSlash(app.bundlePath) == path) return app;
    if (withoutTrailingSlash(programBundlePath_) == path) {
        const Application* self = application(ownPid_);
        return InstalledApplication{self ? self->name : "Quillane", self ? self->bundleIdentifier : std::nullopt,
                                    programBundlePath_};
    }
    return std::nullopt;
}

std::optional<std::string> Desktop::applicationPathForBundleIdentifier(std::string_view identifier) const {
    if (identifier.empty()) return std::nullopt;
    // This program is skipped here so that another application with the same identifier is found
    // first. Its own turn comes last, and the answer is then programBundlePath_ and not the path
    // in its entry.
    for (const Application* app : applications())
        if (app->bundleIdentifier == identifier && app->pid != ownPid_) return app->bundlePath;
    for (const InstalledApplication& app : installed_)
        if (app.bundleIdentifier == identifier) return app.bundlePath;
    if (const Application* self = application(ownPid_); self && self->bundleIdentifier == identifier)
        return programBundlePath_;
    return std::nullopt;
}

void Desktop::noteBeep() {
    ++beeps_;
    ns::log("beep");
}

} // namespace sim
