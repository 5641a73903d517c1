#pragma once
// The session's login-items list: the applications the system opens when
// the user logs in. Items are resolved to the paths they name; an item on a
// volume that is not mounted does not resolve (the resolve flags never let
// the system mount one or ask the user).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ls {

inline constexpr unsigned kSharedFileListNoUserInteraction = 1;
inline constexpr unsigned kSharedFileListDoNotMountVolumes = 2;

struct SharedFileListItem {
    std::uint64_t id = 0;
};

class SharedFileList {
public:
    // The session login items; none when the list cannot be opened.
    static std::optional<SharedFileList> createSessionLoginItems();

    std::vector<SharedFileListItem> copySnapshot() const;
    // The item's path; none when it does not resolve.
    std::optional<std::string> itemResolve(const SharedFileListItem& item, unsigned flags) const;
    // At the end of the list (the file URL's path).
    bool insertItemURLLast(const std::string& fileURL);
    bool itemRemove(const SharedFileListItem& item);

private:
    SharedFileList() = default;
};

} // namespace ls
