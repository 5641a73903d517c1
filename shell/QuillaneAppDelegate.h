#pragma once
// The application delegate: runs the start-up, owns the app-wide controllers
// and is how every part reaches them and the operating-system flags. One
// delegate exists; the framework makes it and sends it the launch, reopen
// and termination messages.
//
// Its operations are spread over files by concern:
//   QuillaneAppDelegate.cpp          fields, windows it opens, wake, quit, web pages
//   QuillaneAppDelegate+Launch.cpp   the start-up, the crash check, the delayed controllers
//   QuillaneAppDelegate+Menus.cpp    the status item, the status menu and its window submenu
//
// Main thread only. Work it queues holds the delegate weakly and is dropped
// once the delegate is gone.

#include "platform/appkit/Application.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/StatusItem.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/QLNOSVersionFlags.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLNAccessibilityWarningWC;
class QLNBlubber;
class QLNDragPointCenter;
class QLNEventListener;
class QLNHotKeyRegistrator;
class QLNPreferences;
class QLNSwitchObserver;

class QuillaneAppDelegate : public ns::ApplicationDelegate, public ns::MenuDelegate {
public:
    // The delegate the framework made, or nullptr before one exists.
    static QuillaneAppDelegate* shared();

    // The one delegate registers itself for shared() while it lives.
    QuillaneAppDelegate();
    ~QuillaneAppDelegate() override;
    QuillaneAppDelegate(const QuillaneAppDelegate&) = delete;
    QuillaneAppDelegate& operator=(const QuillaneAppDelegate&) = delete;

    // ---- Fields ------------------------------------------------------------
    std::shared_ptr<QLNEventListener> mouseListener;
    std::shared_ptr<QLNPreferences> prefController;
    // Null while Snap Areas are switched off.
    std::shared_ptr<QLNDragPointCenter> dragPointWC;
    std::shared_ptr<QLNSwitchObserver> switchObserver;
    std::shared_ptr<QLNHotKeyRegistrator> hotkeyRegistrator;
    // Snap Areas are in use for this run (QLNDisableSnapAreas was NO at launch).
    bool dragPointsEnabled = false;
    // Set once at launch from the system version.
    QLNOSVersionFlags osFlags;
    // Nothing sets it.
    bool mvlCurrentlyDisabled = false;
    // The last permission window shown.
    std::shared_ptr<QLNAccessibilityWarningWC> accessibilityWarningWC;
    // The menu-bar item; null while the icon is switched off.
    std::shared_ptr<ns::StatusItem> statusItem;

    // ---- The framework's messages --------------------------------------------
    // The start-up.
    void applicationDidFinishLaunching(const ns::Notification& notification) override;
    // Reopening the running program shows the settings window.
    bool applicationShouldHandleReopen_hasVisibleWindows(bool flag) override;
    // Saves the per-application settings and the window records.
    ns::ApplicationTerminateReply applicationShouldTerminate(const void* sender) override;

    // ---- Operations ----------------------------------------------------------
    virtual void openPreferences();
    void openAppSettings();
    void actionQuit(const void* sender);
    void showSnapAreaHelp(const void* sender);
    // Creates whichever of the settings window controller, event listener,
    // frontmost-application observer and shortcut registrator is missing.
    void createControllersDelayed();
    // 2 s after a wake the event taps are made again.
    void workspaceDidWake(const ns::Notification& notification);
    virtual void resetStuff();
    // Shows the permission window while the Accessibility permission is
    // missing (unless MVLDisableAcccessibilityCheck).
    virtual void showAccessibilityConfiguration();
    // Whether the system acts on a title-bar double-click itself.
    bool getMinimizeOnDoubleclick();
    // Asks the system to forget every privacy permission of this program:
    // the fixed reset program with its arguments, never a command line. The
    // program runs on its own; its exit status is ignored.
    void resetPrivacyPermissions();
    // A fixed program with its arguments, never a text for a shell, so that
    // no argument (a bundle identifier, say) can change what runs. Returns at
    // once; output and exit status are ignored.
    void terminalCommand(const std::string& executable, const std::vector<std::string>& arguments);
    void backgroundTerminalCommand(const std::string& executable, const std::vector<std::string>& arguments);

    // ---- Status item and menus (+Menus) ------------------------------------
    // The tag of the window submenu's separators.
    static constexpr std::int64_t QLNMenuSeparatorTag = -999;
    // The status item, shown unless showMenubarIcon is NO; showing it again
    // replaces the item shown before.
    void insertOrRemoveMenubarIcon();
    // The status item's action: the status menu, built afresh, beneath it.
    void menuClick(const void* sender);
    // The status menu ("MenubarMenu") highlights the status item while open.
    void menuWillOpen(ns::Menu& menu) override;
    void menuDidClose(ns::Menu& menu) override;
    std::shared_ptr<ns::Menu> createMenu();
    // Null when no switch of the window actions is on.
    std::shared_ptr<ns::Menu> createWindowSnappingSubmenu();
    std::uint64_t getModifierForID_fromDict(std::int64_t actionID, const ns::Dictionary& shortcuts);
    std::optional<std::string> getCharacterForID_fromDict(std::int64_t actionID, const ns::Dictionary& shortcuts);
    // The program's page in the application store; the rating item goes.
    void rateQLN();
    // The news notice requested at launch.
    virtual void startNewsRequest();

    // The maker's pages and the system version, for the settings window.
    void followMeOnTwitter(const void* sender);
    void goToBlog(const void* sender);
    void showUpdateWarning();
    void getSystemVersionMajor_minor_bugFix(unsigned* major, unsigned* minor, unsigned* bugFix);

    // The maker's web pages.
    static constexpr const char* kSnapAreaHelpURL = "https://quillane.example.com/help/snap-areas";
    static constexpr const char* kWebsiteURL = "https://quillane.example.com/";
    static constexpr const char* kSocialMediaURL = "https://social.example.com/quillane";
    static constexpr const char* kAppStoreURL = "macappstore://apps.example.com/app/quillane";

protected:
    // The controllers as the start-up and createControllersDelayed make
    // them, each with its plain initialiser.
    virtual std::shared_ptr<QLNPreferences> makePreferences();
    virtual std::shared_ptr<QLNEventListener> makeEventListener();
    virtual std::shared_ptr<QLNSwitchObserver> makeSwitchObserver();
    virtual std::shared_ptr<QLNHotKeyRegistrator> makeHotKeyRegistrator();
    virtual std::shared_ptr<QLNDragPointCenter> makeDragPointCenter();

private:
    // Start-up steps, in their order.
    void runCrashCheck();
    void writeLaunchStamp();
    void runGuardedStartUp();
    void createControllers();
    void setSwitchObserver(std::shared_ptr<QLNSwitchObserver> observer);
    void writeSuccessStamp();
    void showPermissionWindowIfHidden();

    // Queues work on the main queue that is dropped once the delegate is gone.
    void performAfterDelay(double seconds, std::function<void(QuillaneAppDelegate&)> block);
    void performOnMain(std::function<void(QuillaneAppDelegate&)> block);

    // The success stamp is due (the 4 s block is queued and has not run).
    bool successStampPending_ = false;
    // Per-application settings windows: a new one at every call.
    std::vector<std::shared_ptr<QLNBlubber>> appSettingsControllers_;
    std::shared_ptr<QuillaneAppDelegate*> lifetime_ = std::make_shared<QuillaneAppDelegate*>(this);
};

// Installed at launch: logs the exception and leaves the Snap Area windows
// click-through with editing ended, so that no transparent window blocks
// the screen. The platform's own handling follows.
void uncaughtExceptionHandler(const ns::Exception& exception);
void installUncaughtExceptionHandler();
