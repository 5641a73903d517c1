// The application that was active before the pointer came onto the copy,
// and bringing it back once the pointer has left.

#include "engine/KDApiAccess.h"
#include "engine/KDFrontmostApplication.h"
#include "engine/KDMacWinHandler.h"
#include "floating/MVLFloatOnTopWC.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/Workspace.h"
#include "platform/carbon/ProcessManager.h"

namespace {

struct ActiveApplication {
    std::int64_t pid = 0;
    std::optional<std::string> bundleIdentifier;
};

// As the frontmost-application observer has it, or as the workspace says
// while there is no observer.
ActiveApplication activeApplication() {
    if (const KDFrontmostApplication* observer = KDFrontmostApplication::current())
        return {observer->activeProcessIdentifier(), observer->frontmostBundleIdentifier()};
    const auto front = ns::Workspace::shared().frontmostApplication();
    if (!front) return {};
    return {front->processIdentifier(), front->bundleIdentifier()};
}

void bringProcessToFront(ns::ProcessIdentifier pid, std::uint32_t options) {
    carbon::ProcessSerialNumber psn;
    if (carbon::getProcessForPID(pid, &psn) == carbon::noErr) carbon::setFrontProcessWithOptions(psn, options);
}

} // namespace

// The focused window is taken afresh with the process at every save, so
// that the window raised later belongs to the application brought back.
void MVLFloatOnTopWC::savePid() {
    const ActiveApplication active = activeApplication();
    if (active.pid == ns::RunningApplication::currentApplication().processIdentifier()) return;
    previousPid = static_cast<std::int32_t>(active.pid);
    lastActiveBundleIdentifier = active.bundleIdentifier;
    lastActiveWindow = KDMacWinHandler::sharedInstance().getCurrentlyFocusedWindowForApp(ax::application(previousPid));
}

void MVLFloatOnTopWC::restorePid() {
    const ActiveApplication active = activeApplication();
    if (lastActiveBundleIdentifier && lastActiveBundleIdentifier != active.bundleIdentifier) {
        for (ns::RunningApplication app : ns::Workspace::shared().runningApplications()) {
            if (app.bundleIdentifier() != lastActiveBundleIdentifier) continue;
            bringProcessToFront(app.processIdentifier(), 0);
            app.activateWithOptions(ns::kApplicationActivateIgnoringOtherApps);
            return;
        }
        return;
    }
    if (previousPid == 0) return;
    bringProcessToFront(previousPid, carbon::kSetFrontProcessFrontWindowOnly);
    if (lastActiveWindow) KDApiAccess::performAction(*lastActiveWindow, "AXRaise");
}
