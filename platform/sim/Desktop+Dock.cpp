// The Dock process and its items.

#include "platform/sim/Desktop.h"

#include <string_view>

namespace sim {

namespace {

// The file URL of a bundle folder, as the Dock's items carry it.
std::string bundleURL(const std::string& path) {
    std::string url = "file://" + path;
    if (!url.ends_with('/')) url += '/';
    return url;
}

} // namespace

std::optional<Pid> Desktop::dockProcess() const {
    for (const Application* app : applications())
        if (app->bundleIdentifier == kDockBundleIdentifier) return app->pid;
    return std::nullopt;
}

Pid Desktop::launchDockProcess() {
    // Calling this again returns the pid already in use, so there is never a second Dock from
    // here.
    if (const auto running = dockProcess()) return *running;
    AppSpec dock;
    dock.name = "Dock";
    dock.bundleIdentifier = kDockBundleIdentifier;
    dock.bundlePath = "/System/Library/CoreServices/Dock.app";
    dock.policy = ActivationPolicy::Accessory;
    return addApplication(dock);
}

// Records and traces the action for every valid item, then carries out only AXPress. A press
// activates the running application whose bundle URL equals the item's; if none runs, nothing is
// launched.
void Desktop::performDockItemAction(std::size_t item, std::string_view action) {
    if (item >= dockItems_.size()) return;
    dockItemActions_.push_back({item, std::string(action)});
    addTrace("Dock " + std::string(action) + " \"" + dockItems_[item].title + "\"");
    if (action != "AXPress" || dockItems_[item].url.empty()) return;
    for (const Application* app : applications())
        if (bundleURL(app->bundlePath) == dockItems_[item].url) {
            activate(app->pid, true);
            // Leaves the loop at once, since one application answers the press.
            return;
        }
}

} // namespace sim
