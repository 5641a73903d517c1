/*
 * Compares the saved setting with the login-items list and makes the one change that closes the
 * gap. Each operation opens the list afresh and does nothing, or answers false, when it cannot be
 * opened.
 */
#include "shell/MVLLoginItems.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/launchservices/SharedFileList.h"

#include <string>

namespace {

// Resolving an item may neither show a dialog nor mount a volume, since this is done for every
// entry in the list.
constexpr unsigned kResolveFlags = ls::kSharedFileListNoUserInteraction | ls::kSharedFileListDoNotMountVolumes;

std::string bundlePath() { return ns::Bundle::mainBundle().bundlePath(); }

} // namespace

void MVLLoginItems::synchronizeLoginItem() {
    removeSameAppDifferentPath();
    const bool want = ns::UserDefaults::standard().boolForKey(kLaunchOnStartupKey);
    const bool present = isLoginItem();
    // An entry already in the wanted state is left alone, so repeated calls add no duplicates.
    if (want == present) return;
    if (present)
        removeAppFromLoginItems();
    else
        addAppAsLoginItem();
}

bool MVLLoginItems::isLoginItem() {
    const auto list = ls::SharedFileList::createSessionLoginItems();
    if (!list) return false;
    const std::string own = bundlePath();
    for (const auto& item : list->copySnapshot())
        if (const auto path = list->itemResolve(item, kResolveFlags); path && *path == own) return true;
    return false;
}

void MVLLoginItems::addAppAsLoginItem() {
    auto list = ls::SharedFileList::createSessionLoginItems();
    if (!list) return;
    list->insertItemURLLast("file://" + bundlePath());
}

void MVLLoginItems::removeAppFromLoginItems() {
    auto list = ls::SharedFileList::createSessionLoginItems();
    if (!list) return;
    const std::string own = bundlePath();
    // The loop runs over a snapshot, so removing items from the list does not disturb it.
    for (const auto& item : list->copySnapshot())
        if (const auto path = list->itemResolve(item, kResolveFlags); path && *path == own) list->itemRemove(item);
}

void MVLLoginItems::removeSameAppDifferentPath() {
    auto list = ls::SharedFileList::createSessionLoginItems();
    if (!list) return;
    const std::string own = bundlePath();
    for (const auto& item : list->copySnapshot()) {
        const auto path = list->itemResolve(item, kResolveFlags);
        // The path test spares the running program even if its own path contains the former name.
        // An entry at /Applications/Marvoline.app is removed when the program runs from elsewhere.
        if (path && *path != own && path->find(kFormerName) != std::string::npos) list->itemRemove(item);
    }
}
