// The privacy database, this program's bundle, the system's command-line
// programs, and waking from sleep.

#include "platform/sim/Desktop.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <filesystem>

namespace sim {

namespace {

// The names that resetPrivacy accepts besides the one for all services. setPrivacyGranted does not
// check against them.
bool knownService(std::string_view service) {
    return service == Desktop::kServiceAccessibility || service == Desktop::kServiceScreenCapture;
}

// Made for the trace line only. Arguments aren't quoted, so "a b" as one argument looks like two;
// programsRun_ keeps them apart.
std::string joined(const std::string& path, const std::vector<std::string>& arguments) {
    std::string line = path;
    for (const auto& a : arguments) line += " " + a;
    return line;
}

} // namespace

// A program without a bundle identifier still has its entry, under "".
std::string Desktop::ownBundleKey() const {
    const Application* self = application(ownPid_);
    return self && self->bundleIdentifier ? *self->bundleIdentifier : std::string();
}

// Changes the same entry that accessibilityTrusted reads, so a reset through tccutil takes this
// grant away as well.
void Desktop::setAccessibilityTrusted(bool trusted) {
    setPrivacyGranted(ownBundleKey(), kServiceAccessibility, trusted);
}

bool Desktop::accessibilityTrusted() const { return privacyGranted(ownBundleKey(), kServiceAccessibility); }

void Desktop::setScreenRecordingGranted(bool granted) {
    setPrivacyGranted(ownBundleKey(), kServiceScreenCapture, granted);
}

bool Desktop::screenRecordingGranted() const { return privacyGranted(ownBundleKey(), kServiceScreenCapture); }

void Desktop::setPrivacyGranted(std::string_view bundleIdentifier, std::string_view service, bool granted) {
    if (granted) {
        privacy_[std::string(bundleIdentifier)].insert(std::string(service));
        return;
    }
    const auto it = privacy_.find(bundleIdentifier);
    if (it == privacy_.end()) return;
    // Erased through the iterator, as the set can be searched with a string_view but erasing by
    // one needs a newer standard.
    if (const auto s = it->second.find(service); s != it->second.end()) it->second.erase(s);
    // A bundle without grants keeps no entry; resetPrivacy holds to the same rule.
    if (it->second.empty()) privacy_.erase(it);
}

bool Desktop::privacyGranted(std::string_view bundleIdentifier, std::string_view service) const {
    const auto it = privacy_.find(bundleIdentifier);
    return it != privacy_.end() && it->second.find(service) != it->second.end();
}

std::vector<std::string> Desktop::privacyGrants(std::string_view bundleIdentifier) const {
    const auto it = privacy_.find(bundleIdentifier);
    if (it == privacy_.end()) return {};
    return {it->second.begin(), it->second.end()};
}

bool Desktop::resetPrivacy(std::string_view service, const std::optional<std::string>& bundleIdentifier) {
    // Counts every call, including one refused for an unknown service.
    ++privacyResets_;
    const bool all = service == kServiceAll;
    if (!all && !knownService(service)) return false;
    auto forget = [&](std::set<std::string, std::less<>>& grants) {
        if (all) grants.clear();
        else if (const auto s = grants.find(service); s != grants.end()) grants.erase(s);
    };
    for (auto it = privacy_.begin(); it != privacy_.end();) {
        // Without a bundle identifier the reset goes through every bundle.
        if (!bundleIdentifier || it->first == *bundleIdentifier) forget(it->second);
        // erase hands back the next entry; stepping on from an erased iterator would be invalid.
        it = it->second.empty() ? privacy_.erase(it) : std::next(it);
    }
    return true;
}

void Desktop::setBundleVersion(std::string shortVersion, std::string buildVersion) {
    bundleShortVersion_ = std::move(shortVersion);
    bundleBuildVersion_ = std::move(buildVersion);
}

int Desktop::runProgram(const std::string& path, const std::vector<std::string>& arguments) {
    // Recorded before the path is looked at, so unknown programs are listed too. The path goes in
    // front of its arguments.
    programsRun_.push_back(arguments);
    programsRun_.back().insert(programsRun_.back().begin(), path);
    addTrace("TASK " + joined(path, arguments));
    constexpr int kUsage = 64;
    constexpr int kNotFound = 127;
    // The argument count is tested before the first argument is read. "reset" and a service make
    // two and reach every bundle; a third limits it to one.
    if (path == "/usr/bin/tccutil") {
        // tccutil reset SERVICE [BUNDLE-ID]
        if (arguments.size() < 2 || arguments.size() > 3 || arguments[0] != "reset") return kUsage;
        std::optional<std::string> bundle;
        if (arguments.size() == 3) bundle = arguments[2];
        return resetPrivacy(arguments[1], bundle) ? 0 : kUsage;
    }
    ns::log(path + ": no such program");
    return kNotFound;
}

void Desktop::wakeFromSleep() {
    ++wakes_;
    // The wake is counted even when there is no client to tell.
    if (systemEvents_) systemEvents_->systemDidWake();
}

} // namespace sim

namespace sim {

bool Desktop::openFile(const std::string& path) {
    // Paths under /System/ are accepted without a look at the disk, so they open even where the
    // host has no such file.
    const bool systemBundle = path.rfind("/System/", 0) == 0;
    std::error_code error;
    // With an error code exists doesn't throw; a path that can't be checked counts as missing and
    // isn't recorded.
    if (!systemBundle && !std::filesystem::exists(path, error)) return false;
    openedFiles_.push_back(path);
    return true;
}

} // namespace sim
