#pragma once
// What Foundation needs from the system behind it: the operating-system
// version, this program's bundle, and the system's command-line programs.

#include "platform/foundation/BundleInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace ns {

class SystemBackend {
public:
    virtual ~SystemBackend() = default;

    // "14.0", "13.5.1"; as the system reports it, unchecked.
    virtual std::string operatingSystemVersion() const = 0;
    virtual std::optional<std::string> bundleIdentifier() const = 0;
    virtual std::optional<std::string> bundleName() const = 0;
    virtual std::string bundleShortVersion() const = 0; // "CFBundleShortVersionString"
    virtual std::string bundleBuildVersion() const = 0; // "CFBundleVersion"
    virtual std::string bundlePath() const = 0;
    // The bundle at a path of the disk; none where there is no bundle.
    virtual std::optional<BundleInfo> bundleAtPath(const std::string& path) const = 0;
    // Runs a program by its path, each argument as given (no shell reads
    // them); answers its exit status.
    virtual int runProgram(const std::string& path, const std::vector<std::string>& arguments) = 0;
};

// The installed backend; stops the process with a message when there is none.
SystemBackend& systemBackend();
// Null uninstalls.
void installSystemBackend(SystemBackend* backend);

} // namespace ns
