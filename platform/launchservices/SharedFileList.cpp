/*
 * Keeps no list of its own: each call asks the backend afresh. A snapshot carries ids alone, and
 * resolving one searches the list as it stands at that moment.
 */
#include "platform/launchservices/SharedFileList.h"

#include "platform/appkit/Backend.h"

#include <string_view>

namespace ls {

std::optional<SharedFileList> SharedFileList::createSessionLoginItems() {
    if (!ns::backend().sessionLoginItems()) return std::nullopt;
    return SharedFileList();
}

// An empty result means either no items or a list that cannot be opened.
std::vector<SharedFileListItem> SharedFileList::copySnapshot() const {
    std::vector<SharedFileListItem> out;
    if (const auto items = ns::backend().sessionLoginItems())
        for (const auto& item : *items) out.push_back({item.id});
    return out;
}

std::optional<std::string> SharedFileList::itemResolve(const SharedFileListItem& item, unsigned) const {
    if (const auto items = ns::backend().sessionLoginItems())
        for (const auto& i : *items)
            if (i.id == item.id) return i.path;
    return std::nullopt;
}

bool SharedFileList::insertItemURLLast(const std::string& fileURL) {
    constexpr std::string_view scheme = "file://";
    std::string path = fileURL;
    if (path.rfind(scheme, 0) == 0) path.erase(0, scheme.size());
    return !path.empty() && ns::backend().appendLoginItem(path);
}

bool SharedFileList::itemRemove(const SharedFileListItem& item) { return ns::backend().removeLoginItem(item.id); }

} // namespace ls
