#pragma once
// What the system knows of a bundle on its disk (an application's).

#include <optional>
#include <string>

namespace ns {

struct BundleInfo {
    std::string bundlePath;
    // None when the bundle declares none.
    std::optional<std::string> bundleIdentifier;
    // The bundle's name ("CFBundleName").
    std::string name;
};

} // namespace ns
