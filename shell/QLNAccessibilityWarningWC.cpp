#include "shell/QLNAccessibilityWarningWC.h"

#include "engine/KDMacWinHandler.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/TabView.h"
#include "platform/appkit/WindowLevel.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "shell/QLNMakerPages.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/DisplayServices.h"
#include "platform/quartz/DisplayStream.h"
#include "shell/QuillaneAppDelegate.h"

namespace {

constexpr const char* kDidCheckKey = "MVLDidCheckScreenRecording";

// macOS asks for Screen Recording from 10.15 on; on earlier systems that page is skipped.
bool catalinaOrLater() { return ns::ProcessInfo::isOperatingSystemAtLeastVersion({10, 15, 0}); }

std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

} // namespace

// The name picked here also selects the wording that loadWindow uses.
std::shared_ptr<QLNAccessibilityWarningWC> QLNAccessibilityWarningWC::accessibilityWarningWC() {
    const bool from13 = ns::ProcessInfo::isOperatingSystemAtLeastVersion({13, 0, 0});
    return std::make_shared<QLNAccessibilityWarningWC>(from13 ? "QLNAccessibilityWarningWC13"
                                                              : "QLNAccessibilityWarningWC");
}

QLNAccessibilityWarningWC::QLNAccessibilityWarningWC(std::string windowNibName)
    : ns::WindowController(std::move(windowNibName)) {}

QLNAccessibilityWarningWC::~QLNAccessibilityWarningWC() {
    stopWatching();
    // The loaded test comes first because window() would otherwise load a window during
    // destruction. The delegate is cleared only if it is still this object, so a window that lives
    // on keeps no dangling pointer and a newer delegate is kept.
    if (isWindowLoaded() && window()->delegate() == this) window()->setDelegate(nullptr);
}

// Can run twice, on closing and again on destruction; the second time there is no timer left to
// invalidate.
void QLNAccessibilityWarningWC::stopWatching() {
    if (accessibilityTimer) accessibilityTimer->invalidate();
    accessibilityTimer.reset();
    ns::NotificationCenter::distributedCenter().removeObserver(this);
}

// Asks whether the window is loaded first, so that a mere question does not load it.
bool QLNAccessibilityWarningWC::isWindowVisible() { return isWindowLoaded() && window()->isVisible(); }

std::string QLNAccessibilityWarningWC::selectedPage() const {
    const auto item = tabView ? tabView->selectedTabViewItem() : nullptr;
    return item ? item->identifier() : std::string();
}

void QLNAccessibilityWarningWC::selectPage(const std::string& identifier) {
    if (tabView) tabView->selectTabViewItemWithIdentifier(identifier);
}

void QLNAccessibilityWarningWC::windowDidLoad() {
    auto& w = *window();
    w.setLevel(ns::kFloatingWindowLevel);
    w.setDelegate(this);
    // The close button asks through closeWindowWithMessage instead of closing directly, since
    // closing without the permission means quitting.
    w.setCloseButtonAction([this] { closeWindowWithMessage(nullptr); });
    if (catalinaOrLater() && ax::isProcessTrustedWithOptions(false)) accessibilityEnabled = true;

    // Done before the timer is set up, so the right page shows at once rather than after the first
    // interval.
    accessibilityChanged();
    // The timer's callback holds a weak token and does nothing once the controller is gone. The
    // observer below has no such test and depends on stopWatching to remove it.
    std::weak_ptr<int> alive = alive_;
    accessibilityTimer = ns::Timer::scheduledTimer(kPollInterval, true, [this, alive](ns::Timer&) {
        if (alive.lock()) accessibilityChanged();
    });
    ns::NotificationCenter::distributedCenter().addObserver(this, kAccessibilityNotification, nullptr,
                                                           [this](const ns::Notification&) { accessibilityChanged(); });
    w.center();
}

void QLNAccessibilityWarningWC::accessibilityChanged() {
    if (!ax::isProcessTrustedWithOptions(false)) {
        // Cleared on every failed check, so a permission withdrawn and granted again counts as
        // newly granted.
        accessibilityEnabled = false;
        selectPage("1");
        return;
    }
    // Just granted: back to where the window stood before it moved aside for
    // the system settings, if it moved; a window that never moved stays.
    if (!accessibilityEnabled && originalPosition && isWindowLoaded()) {
        ns::Rect frame = window()->frame();
        frame.origin = *originalPosition;
        window()->setFrame_display_animate(frame, true, true);
        // Forgotten once used, so the window goes back only once for each move aside.
        originalPosition.reset();
    }
    accessibilityEnabled = true;
    // didAskForScreenRecording keeps the final page up after Continue. Without it, the next check
    // would return the user to the Screen Recording page for as long as canRecordScreen stays
    // false.
    if (catalinaOrLater() && !KDMacWinHandler::sharedInstance().canRecordScreen && !didAskForScreenRecording) {
        goToScreenRecordingPermission();
        return;
    }
    ns::UserDefaults::standard().setBool_forKey(true, kDidCheckKey);
    selectPage("2");
}

void QLNAccessibilityWarningWC::goToScreenRecordingPermission() {
    // A floating window would stay on top of the system's settings and hide what the user has to
    // do there.
    if (isWindowLoaded()) window()->setLevel(ns::kNormalWindowLevel);
    selectPage("Screenrecording");
}

void QLNAccessibilityWarningWC::catalinaScreenRecordingCheck() {
    ns::UserDefaults::standard().setBool_forKey(true, kDidCheckKey);
    if (isWindowLoaded()) window()->setLevel(ns::kNormalWindowLevel);
    openScreenRecordingSettings(nullptr);
    didAskForScreenRecording = true;
    std::weak_ptr<int> alive = alive_;
    // Closing the window does not cancel this; only the end of the controller does, through the
    // token.
    ns::dispatchAfter(kScreenRecordingProbeDelay, [this, alive] {
        if (!alive.lock()) return;
        // Never started: making it is what has the system ask the user and
        // list the program in the settings pane.
        cg::DisplayStream::Properties properties;
        // One point of the screen is the least that can be asked for, and the frame handler is
        // empty because no picture is wanted.
        properties.sourceRect = ns::Rect{0, 0, 1, 1};
        screenRecordingProbe_ =
            cg::DisplayStream::create(cg::mainDisplayID(), 1, 1, cg::kPixelFormat420f, properties, [] {});
    });
}

// ---- Actions --------------------------------------------------------------------------

void QLNAccessibilityWarningWC::openAccessibilityPane(const void*) {
    ns::Workspace::shared().openURL(kAccessibilityPaneURL);
    if (!isWindowLoaded()) return;
    auto& w = *window();
    ns::Rect frame = w.frame();
    // Kept for accessibilityChanged, which moves the window back here once the permission is
    // granted.
    originalPosition = frame.origin;
    if (const auto screen = w.screen()) {
        const ns::Rect s = screen->frame();
        // Puts the window near the top left of its screen, with y counted from the bottom. On a
        // 900-point-high screen at the origin, a frame 278 high gets y 900 - 278 - 50 = 572, so
        // its top is 50 below the screen's.
        frame.origin = {s.minX() + 30, s.minY() + s.height() - frame.height() - 50};
    }
    w.setFrame_display_animate(frame, true, true);
}

void QLNAccessibilityWarningWC::openScreenRecordingSettings(const void*) {
    ns::Workspace::shared().openURL(kScreenRecordingPaneURL);
}

void QLNAccessibilityWarningWC::screenRecordingContinue(const void*) {
    // Has to come before the page change: it sets the flag that keeps the next check from undoing
    // it.
    catalinaScreenRecordingCheck();
    selectPage("2");
}

void QLNAccessibilityWarningWC::startUsingMVL(const void*) {
    if (QuillaneAppDelegate* delegate = QuillaneAppDelegate::shared()) delegate->openPreferences();
    close();
}

void QLNAccessibilityWarningWC::showAccessibilityDocumentation(const void*) {
    maker_pages::open(maker_pages::Page::AccessibilityHelp);
}

void QLNAccessibilityWarningWC::enableAccessibilityPreMavericks(const void*) {
    ns::Workspace::shared().openURL(std::string("file://") + kUniversalAccessPane);
}

void QLNAccessibilityWarningWC::closeWindowWithMessage(const void*) {
    // Either answer is enough to close without asking, as the program can then go on running.
    if (ax::isProcessTrustedWithOptions(false) || ax::apiEnabled()) {
        close();
        return;
    }
    ns::Alert alert;
    alert.setAlertStyle(ns::AlertStyle::Informational);
    alert.setMessageText(localized("Quit Quillane"));
    alert.setInformativeText(localized(
        "Quillane can't work without the permissions. Closing this window will quit Quillane. Do you want to continue?"));
    alert.addButtonWithTitle(localized("Yes, Quit Quillane"));
    alert.addButtonWithTitle(localized("Cancel"));
    // Only the first button quits. Cancel leaves the window open with the timer still checking.
    if (alert.runModal() == ns::AlertFirstButtonReturn) ns::Application::shared().terminate(this);
}

void QLNAccessibilityWarningWC::windowWillClose(const ns::Notification&) { stopWatching(); }
