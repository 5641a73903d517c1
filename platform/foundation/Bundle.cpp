/*
 * Answers questions about the application's bundle, and about bundles at other paths, by asking
 * the system backend on each call. The Bundle object itself holds no data, so nothing is cached
 * here.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/SystemBackend.h"

namespace ns {

Bundle& Bundle::mainBundle() {
    static Bundle bundle;
    return bundle;
}

std::optional<BundleInfo> Bundle::bundleInfoWithPath(const std::string& path) {
    // An empty path is answered without asking the backend.
    if (path.empty()) return std::nullopt;
    return systemBackend().bundleAtPath(path);
}

std::optional<std::string> Bundle::bundleIdentifier() const { return systemBackend().bundleIdentifier(); }

// Identifier and name may be absent and then give none, while the two version keys give a value
// even if its text is empty.
std::optional<Value> Bundle::objectForInfoDictionaryKey(std::string_view key) const {
    if (key == "CFBundleIdentifier") {
        if (auto id = bundleIdentifier()) return Value(*id);
        return std::nullopt;
    }
    if (key == "CFBundleName") {
        if (auto name = systemBackend().bundleName()) return Value(*name);
        return std::nullopt;
    }
    if (key == "CFBundleShortVersionString") return Value(shortVersionString());
    if (key == "CFBundleVersion") return Value(bundleVersion());
    return std::nullopt;
}

std::string Bundle::shortVersionString() const { return systemBackend().bundleShortVersion(); }

std::string Bundle::bundleVersion() const { return systemBackend().bundleBuildVersion(); }
std::string Bundle::bundlePath() const { return systemBackend().bundlePath(); }

// Returns the key itself as the text.
std::string Bundle::localizedStringForKey(std::string_view key) const { return std::string(key); }

} // namespace ns
