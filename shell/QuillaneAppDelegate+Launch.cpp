// The start-up: the files left by writes cut short, the crash check, the
// launch stamp, the exception guard
// around the steps that make the flags, the defaults and the controllers,
// and the controllers made late after a start-up error.

#include "shell/QuillaneAppDelegate.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/MVLLoginItems.h"
#include "shell/QLNLaunchStamps.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNEventListener.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/panels/PanelSetLevel.h"

namespace {

// How long the launch waits after asking for the privacy reset, so that
// the reset has started before anything asks for a permission.
constexpr double kWaitAfterPrivacyReset = 1.0;
constexpr double kSuccessStampDelay = 4;
// The success stamp's 4 s and 1 s more: the controllers come after
// whatever the launch had queued.
constexpr double kControllersAfterErrorDelay = 5;

// A write takes milliseconds; a temporary file this old belongs to a write
// that was killed, not to one another process is making now.
constexpr std::chrono::seconds kStaleTemporaryAge{60};

bool runningOnCatalinaOrLater() { return ns::ProcessInfo::isOperatingSystemAtLeastVersion({10, 15, 0}); }

} // namespace

void uncaughtExceptionHandler(const ns::Exception& exception) {
    ns::log("uncaught exception occured " + exception.description());
    QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared();
    if (!delegate || !delegate->dragPointWC) return;
    delegate->dragPointWC->makeWindowsIgnoreClicks();
    delegate->dragPointWC->forceEndEditing();
}

void installUncaughtExceptionHandler() { ns::setUncaughtExceptionHandler(&uncaughtExceptionHandler); }

void QuillaneAppDelegate::applicationDidFinishLaunching(const ns::Notification&) {
    PanelSetLevel::install();
    // The settings files and the Snap Area store are written whole through
    // a temporary file beside them, and the store's backup is copied under
    // a temporary name first; a killed write leaves those behind.
    ns::removeStaleTemporaryFiles(ns::preferencesDirectory(), kStaleTemporaryAge);
    ns::removeStaleTemporaryFiles(applicationSupportDirectory(), kStaleTemporaryAge);
    ns::removeStaleTemporaryFiles(applicationSupportDirectory(), kStaleTemporaryAge, kBackupCopyTemporary);
    if (runningOnCatalinaOrLater()) runCrashCheck();
    writeLaunchStamp();
    installUncaughtExceptionHandler();
    // The window engine sets the messaging time-outs it needs per element, so
    // no process-wide time-out is set here: it would also shorten the
    // system's default that QLNWindowSnappingTimeout 0 asks for.
    try {
        runGuardedStartUp();
    } catch (const ns::Exception& exception) {
        ns::log("There was an error while initializing Quillane: " + exception.description());
        performAfterDelay(kControllersAfterErrorDelay, [](QuillaneAppDelegate& self) { self.createControllersDelayed(); });
    }
}

void QuillaneAppDelegate::runCrashCheck() {
    auto& defaults = ns::UserDefaults::standard();
    const QLNLaunchStamps stamps = QLNLaunchStamps::read(defaults);
    if (!stamps.shouldResetPrivacy()) return;
    // Counted before the reset runs, whether it works or not.
    defaults.setInteger_forKey(stamps.didResetTCC + 1, QLNLaunchStamps::kDidResetTCC);
    resetPrivacyPermissions();
    ns::RunLoop::main().runFor(kWaitAfterPrivacyReset);
}

// Written to disk before any controller exists, so that a crash in what
// follows leaves the stamp behind for the next launch's check.
void QuillaneAppDelegate::writeLaunchStamp() {
    auto& defaults = ns::UserDefaults::standard();
    defaults.setDouble_forKey(ns::now(), QLNLaunchStamps::kDidLaunchTime);
    defaults.synchronize();
}

void QuillaneAppDelegate::writeSuccessStamp() {
    successStampPending_ = false;
    ns::UserDefaults::standard().setDouble_forKey(ns::now(), QLNLaunchStamps::kDidSucceedLaunchTime);
}

void QuillaneAppDelegate::runGuardedStartUp() {
    auto& defaults = ns::UserDefaults::standard();

    const ns::OperatingSystemVersion version = ns::ProcessInfo::operatingSystemVersion();
    osFlags = QLNOSVersionFlags::forVersion(version.majorVersion, version.minorVersion);

    const ns::Data borderColor = QLNRegisteredDefaults::previewBorderColor().archivedData();
    const ns::Data backgroundColor = QLNRegisteredDefaults::previewBackgroundColor().archivedData();

    bool firstLaunch = false;
    if (osFlags.runningOnElCapitan && !defaults.boolForKey("QLNDidAlreadyLaunchOnElCapitan")) {
        defaults.setBool_forKey(true, "QLNDidAlreadyLaunchOnElCapitan");
        firstLaunch = true;
    }

    defaults.registerDefaults(QLNRegisteredDefaults::dictionaryWithArchivedColors(borderColor, backgroundColor));
    defaults.synchronize();

    createControllers();

    insertOrRemoveMenubarIcon();

    ns::NotificationCenter::workspaceCenter().addObserver(
        this, "NSWorkspaceDidWakeNotification", nullptr,
        [this](const ns::Notification& note) { workspaceDidWake(note); });

    successStampPending_ = true;
    performAfterDelay(kSuccessStampDelay, [](QuillaneAppDelegate& self) {
        if (self.mouseListener) self.mouseListener->enableMainTap();
        self.writeSuccessStamp();
    });

    dragPointsEnabled = !defaults.boolForKey("QLNDisableSnapAreas");
    if (dragPointsEnabled) dragPointWC = makeDragPointCenter();

    if (!defaults.boolForKey("QLNDontShowNews")) {
        startNewsRequest();
        if (firstLaunch) openPreferences();
        if (!ax::apiEnabled() && !ax::isProcessTrusted()) showAccessibilityConfiguration();
    }

    if (!defaults.boolForKey("synchronizedUpdate18")) {
        MVLLoginItems::synchronizeLoginItem();
        defaults.setBool_forKey(true, "synchronizedUpdate18");
    }

    if (runningOnCatalinaOrLater() && !defaults.boolForKey("MVLDidCheckScreenRecording"))
        performOnMain([](QuillaneAppDelegate& self) { self.showPermissionWindowIfHidden(); });
}

// Each is stored as soon as it is made, so that after an error only the
// ones still missing are made later.
void QuillaneAppDelegate::createControllers() {
    prefController = makePreferences();
    mouseListener = makeEventListener();
    setSwitchObserver(makeSwitchObserver());
    hotkeyRegistrator = makeHotKeyRegistrator();
}
