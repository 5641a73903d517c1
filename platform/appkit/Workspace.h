#pragma once
// The workspace and its running applications.
//
// A running application is a handle on a process. Its identity (bundle
// identifier, name, path) is taken when the handle is made and stays
// readable after the process ends; its state (active, hidden, terminated) is
// read from the desktop at each call.

#include "platform/foundation/Clock.h"
#include "platform/foundation/PropertyList.h"
#include "platform/appkit/ApplicationActivationPolicy.h"
#include "platform/foundation/ProcessIdentifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ns {

class Image;

using ApplicationActivationOptions = std::uint32_t;
inline constexpr ApplicationActivationOptions kApplicationActivateAllWindows = 1 << 0;
inline constexpr ApplicationActivationOptions kApplicationActivateIgnoringOtherApps = 1 << 1;

class RunningApplication {
public:
    // None when no such process runs.
    static std::optional<RunningApplication> withProcessIdentifier(ProcessIdentifier pid);
    static RunningApplication currentApplication();

    ProcessIdentifier processIdentifier() const { return pid_; }
    const std::optional<std::string>& bundleIdentifier() const { return bundleIdentifier_; }
    const std::optional<std::string>& localizedName() const { return localizedName_; }
    const std::optional<std::string>& bundlePath() const { return bundlePath_; } // of the bundle URL
    std::optional<AbsoluteTime> launchDate() const { return launchDate_; }

    bool isActive() const;
    bool isHidden() const;
    bool isTerminated() const;
    bool isFinishedLaunching() const { return !isTerminated(); }
    ApplicationActivationPolicy activationPolicy() const;
    bool ownsMenuBar() const { return isActive(); }

    bool activateWithOptions(ApplicationActivationOptions options);
    bool hide();
    bool unhide();
    bool terminate();
    bool forceTerminate();

    friend bool operator==(const RunningApplication& a, const RunningApplication& b) { return a.pid_ == b.pid_; }

private:
    explicit RunningApplication(ProcessIdentifier pid);

    ProcessIdentifier pid_ = 0;
    std::optional<std::string> bundleIdentifier_;
    std::optional<std::string> localizedName_;
    std::optional<std::string> bundlePath_;
    std::optional<AbsoluteTime> launchDate_;
    ApplicationActivationPolicy policy_ = ApplicationActivationPolicy::Regular;
};

class Workspace {
public:
    static Workspace& shared();

    std::vector<RunningApplication> runningApplications() const; // launch order
    std::optional<RunningApplication> frontmostApplication() const;
    std::optional<RunningApplication> menuBarOwningApplication() const;
    // The legacy description of the active application: "NSApplicationName",
    // "NSApplicationPath", "NSApplicationBundleIdentifier",
    // "NSApplicationProcessIdentifier", "NSApplicationProcessSerialNumberHigh"
    // and "NSApplicationProcessSerialNumberLow". Empty when none is active.
    Dictionary activeApplication() const;

    // Opens a web address in the default browser; false for an empty one.
    bool openURL(const std::string& url) const;
    // Opens the file or bundle at the path; false when there is none.
    bool openFile(const std::string& path) const;
    // Launches the application of that name, or brings it forward.
    bool launchApplication(const std::string& name) const;

    // The path of the application with that bundle identifier; none when
    // the system knows no such application.
    std::optional<std::string> absolutePathForAppBundleWithIdentifier(const std::string& identifier) const;
    // The icon the system shows for a file or bundle: a stand-in picture
    // named after the file (its name without the extension), 32 points.
    std::shared_ptr<Image> iconForFile(const std::string& path) const;
};

} // namespace ns
