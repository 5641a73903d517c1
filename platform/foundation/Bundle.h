#pragma once
// The application's own bundle: its identifier, the entries of its
// information list and its string table. Other bundles on the disk are
// looked up by path (bundleInfoWithPath).

#include "platform/foundation/BundleInfo.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

class Bundle {
public:
    static Bundle& mainBundle();
    // The bundle at a path (an application's ".app"); none where the disk
    // has no bundle.
    static std::optional<BundleInfo> bundleInfoWithPath(const std::string& path);

    // The bundle identifier; none when the bundle declares none.
    std::optional<std::string> bundleIdentifier() const;
    // "CFBundleIdentifier", "CFBundleName", "CFBundleShortVersionString",
    // "CFBundleVersion"; none for other keys.
    std::optional<Value> objectForInfoDictionaryKey(std::string_view key) const;
    std::string shortVersionString() const; // "CFBundleShortVersionString"
    std::string bundleVersion() const;      // "CFBundleVersion"
    // Where the bundle lies ("/Applications/Quillane.app").
    std::string bundlePath() const;

    // The translation of an English text; the text itself when the string
    // table has none, which is always the case for English.
    std::string localizedStringForKey(std::string_view key) const;

    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

private:
    Bundle() = default;
};

} // namespace ns
