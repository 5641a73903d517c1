#pragma once
// The permission window controller: walks the user through granting the
// Accessibility permission and, on macOS 10.15 and later, the Screen
// Recording step. Its window has a tab view with three pages: "1" (the
// Accessibility permission is missing), "Screenrecording" and "2" (done).
// It watches the permission by a 0.5 s poll and by the system's
// notification and turns the pages by itself as the user grants access in
// the system settings. The application delegate keeps the last one shown.
//
// The window is built in code from the interface file's description:
// "QLNAccessibilityWarningWC13" on macOS 13 and later (the system's
// settings are "System Settings" there), "QLNAccessibilityWarningWC" before.
//
// Main thread only.

#include "platform/appkit/WindowController.h"
#include "platform/appkit/WindowDelegate.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Timer.h"

#include <memory>
#include <optional>
#include <string>

namespace ns {
class TabView;
}
namespace cg {
class DisplayStream;
}

class QLNAccessibilityWarningWC : public ns::WindowController, public ns::WindowDelegate {
public:
    static constexpr double kPollInterval = 0.5;
    static constexpr double kScreenRecordingProbeDelay = 0.2;
    static constexpr const char* kAccessibilityNotification = "com.apple.accessibility.api";
    static constexpr const char* kAccessibilityPaneURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
    static constexpr const char* kScreenRecordingPaneURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture";
    static constexpr const char* kUniversalAccessPane = "/System/Library/PreferencePanes/UniversalAccessPref.prefPane";

    // A new controller on the interface file for the running system.
    static std::shared_ptr<QLNAccessibilityWarningWC> accessibilityWarningWC();

    explicit QLNAccessibilityWarningWC(std::string windowNibName);
    // The timer and the observation go with the controller.
    ~QLNAccessibilityWarningWC() override;

    // ---- Outlets and state -----------------------------------------------
    std::shared_ptr<ns::TabView> tabView;
    std::shared_ptr<ns::Timer> accessibilityTimer;
    // Where the window stood before it moved aside for the system settings;
    // none while it has not moved.
    std::optional<ns::Point> originalPosition;
    bool accessibilityEnabled = false;
    bool didAskForScreenRecording = false;

    // ---- Window --------------------------------------------------------------
    void loadWindow() override;
    // Floating level, the close button asks before it closes, the first state
    // check, the poll and the notification, the window centred.
    void windowDidLoad() override;
    bool isWindowVisible();
    // The identifier of the page shown.
    std::string selectedPage() const;

    // ---- The state check -------------------------------------------------------
    void accessibilityChanged();
    void goToScreenRecordingPermission();
    void catalinaScreenRecordingCheck();

    // ---- Actions ------------------------------------------------------------------
    void openAccessibilityPane(const void* sender);
    void openScreenRecordingSettings(const void* sender);
    void screenRecordingContinue(const void* sender);
    void startUsingMVL(const void* sender);
    void showAccessibilityDocumentation(const void* sender);
    void enableAccessibilityPreMavericks(const void* sender);
    void closeWindowWithMessage(const void* sender);

    void windowWillClose(const ns::Notification& notification) override;

private:
    void stopWatching();
    void selectPage(const std::string& identifier);

    std::shared_ptr<cg::DisplayStream> screenRecordingProbe_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
