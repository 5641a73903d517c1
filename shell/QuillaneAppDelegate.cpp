/*
 * Holds the delegate's registration as the app-wide host, the controllers it owns, the windows it
 * opens and its answers to reopen, wake and quit. Construction publishes the object through one
 * static pointer and three host slots, and destruction withdraws it from them. Controllers are
 * made through overridable factory methods, and the callbacks between them go through the
 * delegate, which looks up its current members at call time. Deferred work goes through two
 * queueing helpers that drop it once the delegate is gone. Quitting stores the observer's state
 * and a pending success stamp before the store decides the reply.
 */
#include "shell/QuillaneAppDelegate.h"

#include "engine/KDMacWinHandler.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/StatusBar.h"
#include "platform/appkit/Workspace.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/coredata/PersistentStoreCoordinator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Task.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/QLNBlubber.h"
#include "settings/QLNPreferences.h"
#include "shell/QLNAccessibilityWarningWC.h"
#include "shell/QLNMakerPages.h"
#include "shell/input/QLNEventListener.h"
#include "shell/input/QLNHotKeyRegistrator.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/QLNDragPointCenter.h"

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so it is null outside the
// delegate's lifetime.
QuillaneAppDelegate* sharedDelegate = nullptr;

// In seconds, the unit performAfterDelay takes.
constexpr double kResetAfterWakeDelay = 2;
// The privacy settings' own tool and what makes it forget every permission
// of one program.
constexpr const char* kPrivacyResetProgram = "/usr/bin/tccutil";

} // namespace

// May return null, so a caller that can run before construction or after destruction has to test
// the result.
QuillaneAppDelegate* QuillaneAppDelegate::shared() { return sharedDelegate; }

// Registers plain pointers, which the destructor has to take back. A second delegate would
// silently replace the first in all four places.
QuillaneAppDelegate::QuillaneAppDelegate() {
    sharedDelegate = this;
    KDMacWinHandler::setHost(this);
    QLNSnapAreaHost::setCurrent(this);
    QLNSettingsHost::setCurrent(this);
}

// The application, the static pointer and the three host slots are cleared only where they still
// name this object. If another delegate has registered itself since, its entries survive the
// destruction of this one.
QuillaneAppDelegate::~QuillaneAppDelegate() {
    // The item's action reaches this delegate; it leaves the bar with it.
    if (statusItem) ns::StatusBar::systemStatusBar().removeStatusItem(statusItem);
    ns::NotificationCenter::workspaceCenter().removeObserver(this);
    if (ns::Application::shared().delegate() == this) ns::Application::shared().setDelegate(nullptr);
    if (sharedDelegate == this) sharedDelegate = nullptr;
    if (KDMacWinHandler::host() == this) KDMacWinHandler::setHost(nullptr);
    if (QLNSnapAreaHost::current() == this) QLNSnapAreaHost::setCurrent(nullptr);
    if (QLNSettingsHost::current() == this) QLNSettingsHost::setCurrent(nullptr);
}

// A borrowed pointer, null while there is no drag point centre. The delegate's shared pointer
// keeps the target alive, so a caller should ask again rather than store the result.
KDSnapAreaDragTarget* QuillaneAppDelegate::snapAreaDragTarget() { return dragPointWC.get(); }

const KDMoveListener* QuillaneAppDelegate::moveListener() const { return mouseListener.get(); }

// Null until the registrator has been created; ownership stays with the delegate.
QLNHotKeyRegistering* QuillaneAppDelegate::hotKeyRegistering() { return hotkeyRegistrator.get(); }

const KDFrontmostApplication* QuillaneAppDelegate::frontmostApplication() const { return switchObserver.get(); }

void QuillaneAppDelegate::setStatusItemAppearsDisabled(bool disabled) {
    if (statusItem) statusItem->setAppearsDisabled(disabled);
}

// The observer stands for the whole set here: when it exists nothing is created, whatever the
// state of the other controllers.
void QuillaneAppDelegate::ensureControllers() {
    if (!switchObserver) createControllersDelayed();
}

// lifetime_ is a shared pointer that the delegate owns and that holds the delegate's own address.
// Queued work keeps a weak reference to it, so locking fails after destruction and the block is
// skipped. A block should use the reference it is handed; capturing this in it would bypass that
// check.
void QuillaneAppDelegate::performAfterDelay(double seconds, std::function<void(QuillaneAppDelegate&)> block) {
    std::weak_ptr<QuillaneAppDelegate*> weak = lifetime_;
    ns::dispatchAfter(seconds, [weak, block = std::move(block)] {
        if (auto self = weak.lock()) block(**self);
    });
}

// The same lifetime check as performAfterDelay, without the delay.
void QuillaneAppDelegate::performOnMain(std::function<void(QuillaneAppDelegate&)> block) {
    std::weak_ptr<QuillaneAppDelegate*> weak = lifetime_;
    ns::dispatchMain([weak, block = std::move(block)] {
        if (auto self = weak.lock()) block(**self);
    });
}

// ---- Controllers ------------------------------------------------------------

std::shared_ptr<QLNPreferences> QuillaneAppDelegate::makePreferences() { return std::make_shared<QLNPreferences>(); }

std::shared_ptr<QLNEventListener> QuillaneAppDelegate::makeEventListener() {
    return std::make_shared<QLNEventListener>();
}

std::shared_ptr<QLNSwitchObserver> QuillaneAppDelegate::makeSwitchObserver() {
    return std::make_shared<QLNSwitchObserver>();
}

// The lookup captures this without a lifetime check, so a registrator must not call it after the
// delegate is gone, even if someone else still holds a reference to it.
std::shared_ptr<QLNHotKeyRegistrator> QuillaneAppDelegate::makeHotKeyRegistrator() {
    return std::make_shared<QLNHotKeyRegistrator>(
        [this](const std::string& uri) { return lookUpSnapAreaShortcut(uri); });
}

std::shared_ptr<QLNDragPointCenter> QuillaneAppDelegate::makeDragPointCenter() {
    return std::make_shared<QLNDragPointCenter>();
}

// The observer switches the shortcuts off and on with the frontmost
// application's snapping; it goes through the delegate because the
// registrator is made after it (and may be missing after a start-up error).
void QuillaneAppDelegate::setSwitchObserver(std::shared_ptr<QLNSwitchObserver> observer) {
    // Stored before the null test, so passing null drops the current observer.
    switchObserver = std::move(observer);
    if (!switchObserver) return;
    // The lambda reads hotkeyRegistrator when it runs, not now. A registrator created or replaced
    // later is therefore picked up without setting the hooks again.
    switchObserver->registerAllShortcuts = [this] {
        if (hotkeyRegistrator) hotkeyRegistrator->registerAll();
    };
    switchObserver->unregisterAllShortcuts = [this] {
        if (hotkeyRegistrator) hotkeyRegistrator->unregisterAll();
    };
    switchObserver->setStatusItemAppearsDisabled = [this](bool disabled) {
        if (statusItem) statusItem->setAppearsDisabled(disabled);
    };
}

// Safe to repeat: an existing controller is kept and a missing one is filled in. The observer has
// to go through setSwitchObserver, since a plain assignment would leave its three callbacks unset.
void QuillaneAppDelegate::createControllersDelayed() {
    if (!prefController) prefController = makePreferences();
    if (!mouseListener) mouseListener = makeEventListener();
    if (!switchObserver) setSwitchObserver(makeSwitchObserver());
    if (!hotkeyRegistrator) hotkeyRegistrator = makeHotKeyRegistrator();
}

// ---- Windows it opens ---------------------------------------------------------

bool QuillaneAppDelegate::applicationShouldHandleReopen_hasVisibleWindows(bool) {
    // The visible-windows flag is ignored, so the settings window comes up even when another
    // window is already showing.
    openPreferences();
    return true;
}

// Without a settings controller this still brings the program to the front, but shows no window.
void QuillaneAppDelegate::openPreferences() {
    auto& app = ns::Application::shared();
    app.activateIgnoringOtherApps(true);
    if (prefController) {
        prefController->showWindow(this);
        prefController->makeWindowKeyAndOrderFront();
        prefController->centerWindow();
    }
    app.activateIgnoringOtherApps(true);
}

void QuillaneAppDelegate::openAppSettings() {
    auto& app = ns::Application::shared();
    app.activateIgnoringOtherApps(true);
    // Every opening makes a new window; the controllers of closed ones go.
    std::erase_if(appSettingsControllers_,
                  [](const auto& c) { return !c->isWindowLoaded() || !c->window()->isVisible(); });
    auto controller = std::make_shared<QLNBlubber>("QLNAppSettings");
    controller->showWindow(this);
    controller->makeWindowKeyAndOrderFront();
    // This reference keeps the controller alive after the function returns. It is dropped at a
    // later opening that finds the window closed, not at the moment of closing.
    appSettingsControllers_.push_back(std::move(controller));
    app.activateIgnoringOtherApps(true);
}

void QuillaneAppDelegate::showAccessibilityConfiguration() {
    if (ax::isProcessTrustedWithOptions(false)) return;
    if (ns::UserDefaults::standard().boolForKey("MVLDisableAcccessibilityCheck")) return;
    // Queued, so the caller returns before the window appears. Visibility is tested when the block
    // runs, so two calls in quick succession still lead to one window.
    performOnMain([](QuillaneAppDelegate& self) { self.showPermissionWindowIfHidden(); });
}

// One permission window at a time: a new one only while none is visible.
void QuillaneAppDelegate::showPermissionWindowIfHidden() {
    if (accessibilityWarningWC && accessibilityWarningWC->isWindowVisible()) return;
    accessibilityWarningWC = QLNAccessibilityWarningWC::accessibilityWarningWC();
    accessibilityWarningWC->showWindow(nullptr);
    ns::Application::shared().activateIgnoringOtherApps(true);
}

// ---- Wake ---------------------------------------------------------------------

void QuillaneAppDelegate::workspaceDidWake(const ns::Notification&) {
    // Every wake queues its own reset; two wakes within the delay give two resets.
    performAfterDelay(kResetAfterWakeDelay, [](QuillaneAppDelegate& self) { self.resetStuff(); });
}

void QuillaneAppDelegate::resetStuff() {
    if (mouseListener) mouseListener->resetEventTaps();
}

// ---- Quit ---------------------------------------------------------------------

void QuillaneAppDelegate::actionQuit(const void* sender) { ns::Application::shared().terminate(sender); }

ns::ApplicationTerminateReply QuillaneAppDelegate::applicationShouldTerminate(const void*) {
    // Done before the store is asked, so this state is saved even when the user then cancels the
    // quit.
    if (switchObserver) switchObserver->saveState();
    // A launch that is quit in good order did not die, even within its first
    // seconds; without this the next launch would take it for a crash and
    // have every privacy permission reset.
    if (successStampPending_) writeSuccessStamp();
    // Comes last because it may show an alert and its answer is the final reply.
    return terminateAfterSavingStore();
}

// ---- System facts and the privacy reset ------------------------------------------

bool QuillaneAppDelegate::getMinimizeOnDoubleclick() {
    // Reads the system-wide domain rather than this program's own settings. A missing domain, a
    // missing key or a value that is not a string all count as no.
    const auto global = ns::UserDefaults::standard().persistentDomainForName(ns::UserDefaults::kGlobalDomain);
    if (!global) return false;
    const auto it = global->find("AppleActionOnDoubleClick");
    if (it == global->end() || !it->second.isString()) return false;
    const std::string& action = *it->second.asString();
    // Despite the method's name, "Maximize" gives true as well; any other text, "None" for
    // example, gives false.
    return action == "Minimize" || action == "Maximize";
}

void QuillaneAppDelegate::resetPrivacyPermissions() {
    const auto identifier = ns::Bundle::mainBundle().bundleIdentifier();
    // The identifier limits the reset to this program. Without one, tccutil would reset the
    // permissions of every program, so nothing is run.
    if (!identifier || identifier->empty()) {
        ns::log("No bundle identifier; the privacy permissions are not reset");
        return;
    }
    terminalCommand(kPrivacyResetProgram, {"reset", "All", *identifier});
}

void QuillaneAppDelegate::terminalCommand(const std::string& executable, const std::vector<std::string>& arguments) {
    backgroundTerminalCommand(executable, arguments);
}

// The task runs on its own and the caller does not wait for it: a worker
// thread blocked on it would wait for the main thread, which runs the
// simulated process.
void QuillaneAppDelegate::backgroundTerminalCommand(const std::string& executable,
                                                    const std::vector<std::string>& arguments) {
    ns::Task::launchedTaskWithExecutable_arguments(executable, arguments);
}

// Each pointer may be null when the caller has no use for that part.
void QuillaneAppDelegate::getSystemVersionMajor_minor_bugFix(unsigned* major, unsigned* minor, unsigned* bugFix) {
    const auto v = ns::ProcessInfo::operatingSystemVersion();
    if (major) *major = static_cast<unsigned>(v.majorVersion);
    if (minor) *minor = static_cast<unsigned>(v.minorVersion);
    if (bugFix) *bugFix = static_cast<unsigned>(v.patchVersion);
}

// ---- Web pages --------------------------------------------------------------------

void QuillaneAppDelegate::showSnapAreaHelp(const void*) { maker_pages::open(maker_pages::Page::SnapAreaHelp); }

void QuillaneAppDelegate::followMeOnTwitter(const void*) { maker_pages::openWebAddress(kSocialMediaURL); }

void QuillaneAppDelegate::goToBlog(const void*) { maker_pages::open(maker_pages::Page::Website); }

void QuillaneAppDelegate::showUpdateWarning() {
    // 1 April 2020, 00:00 UTC.
    constexpr ns::AbsoluteTime kLastDay = 607392000;
    auto& defaults = ns::UserDefaults::standard();
    // The limit itself is excluded: from that moment on the notice no longer appears, whether or
    // not it was ever shown.
    if (ns::now() >= kLastDay || defaults.boolForKey("updateWarning2Shown")) return;
    // Marked before the alert runs, so the notice counts as shown whichever button closes it, and
    // also if the program ends while it is open.
    defaults.setBool_forKey(true, "updateWarning2Shown");
    const auto& bundle = ns::Bundle::mainBundle();
    ns::Alert alert;
    alert.setAlertStyle(ns::AlertStyle::Informational);
    alert.setMessageText(bundle.localizedStringForKey("Quillane has been updated"));
    alert.setInformativeText(bundle.localizedStringForKey("Visit the website to see what is new."));
    alert.addButtonWithTitle(bundle.localizedStringForKey("Visit Website"));
    alert.addButtonWithTitle(bundle.localizedStringForKey("OK"));
    // The first button is the one added first, so "Visit Website" has to stay ahead of "OK" for
    // this test to hold.
    if (alert.runModal() == ns::AlertFirstButtonReturn) goToBlog(this);
}
