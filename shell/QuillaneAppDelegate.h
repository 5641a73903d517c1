#pragma once
// The application delegate: runs the start-up, owns the app-wide controllers
// and is how every part reaches them and the operating-system flags. One
// delegate exists; the framework makes it and sends it the launch, reopen
// and termination messages. The window handler, the Snap Areas and the
// settings window stand below this folder and see the delegate only as
// their hosts (KDHandlerHost, QLNSnapAreaHost, QLNSettingsHost), which it
// registers while it lives.
//
// Its operations are spread over files by concern:
//   QuillaneAppDelegate.cpp          fields, windows it opens, wake, quit, web pages
//   QuillaneAppDelegate+Launch.cpp   the start-up, the crash check, the delayed controllers
//   QuillaneAppDelegate+Menus.cpp    the status item, the status menu and its window submenu
//   QuillaneAppDelegate+Store.cpp    the Snap Area store, its context and saving
//   QuillaneAppDelegate+News.cpp     the news notice
//
// Main thread only. Work it queues holds the delegate weakly and is dropped
// once the delegate is gone.

#include "engine/KDHandlerHost.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/StatusItem.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "shell/QLNOSVersionFlags.h"
#include "settings/QLNSettingsHost.h"
#include "snapareas/QLNSnapAreaHost.h"
#include "shell/input/QLNHotKeyRegistrator.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {
class ManagedObjectContext;
class ManagedObjectModel;
class PersistentStoreCoordinator;
} // namespace cd
namespace ns {
class UndoManager;
}

class QLNAccessibilityWarningWC;
class QLNBlubber;
class QLNDragPointCenter;
class QLNEventListener;
class QLNHotKeyRegistrator;
class QLNPreferences;
class QLNSwitchObserver;

class QuillaneAppDelegate : public ns::ApplicationDelegate, public ns::MenuDelegate, public KDHandlerHost,
                            public QLNSnapAreaHost,
                            public QLNSettingsHost {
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
    void openAppSettings() override;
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
    void showAccessibilityConfiguration() override;

    // ---- What the window handler asks ------------------------------------------
    KDSnapAreaDragTarget* snapAreaDragTarget() override;
    // Also what the Snap Areas ask.
    const KDMoveListener* moveListener() const override;
    // The status menu, as the status item shows it.
    std::shared_ptr<ns::Menu> preferencesMenu() override { return createMenu(); }
    // The controllers, unless the start-up has made them.
    void ensureControllers() override;

    // ---- What the Snap Areas ask -----------------------------------------------
    std::shared_ptr<QLNDragPointCenter> dragPointCenter() const override { return dragPointWC; }
    // Also what the settings window asks.
    QLNHotKeyRegistering* hotKeyRegistering() override;

    // ---- What the settings window asks -----------------------------------------
    void setStatusItemAppearsDisabled(bool disabled) override;
    const KDFrontmostApplication* frontmostApplication() const override;
    bool runningOn_10_15() const override { return osFlags.runningOn_10_15; }
    // Whether the system acts on a title-bar double-click itself.
    bool getMinimizeOnDoubleclick() override;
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
    void insertOrRemoveMenubarIcon() override;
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
    // The news notice requested at launch (+News), at most once per process.
    virtual void startNewsRequest();

    // The maker's pages and the system version, for the settings window.
    void followMeOnTwitter(const void* sender);
    void goToBlog(const void* sender);
    void showUpdateWarning();
    void getSystemVersionMajor_minor_bugFix(unsigned* major, unsigned* minor, unsigned* bugFix);

    // The maker's web pages.
    static constexpr const char* kSocialMediaURL = "https://social.example.com/quillane";
    static constexpr const char* kAppStoreURL = "macappstore://apps.example.com/app/quillane";

    // ---- The news notice (+News) ---------------------------------------------
    // The news document lies at kNewsPath on the news host over HTTPS; the
    // host is the setting QLNNewsHost, kDefaultNewsHost when that is unset
    // or not a host name.
    static constexpr const char* kDefaultNewsHost = "news.quillane.example.com";
    static constexpr const char* kNewsPath = "/newsAvailable3.html";
    static constexpr const char* kNewsHostKey = "QLNNewsHost";
    static constexpr const char* kNewsWebsiteButton = "Open Quillane Website For More Information";
    static constexpr const char* kNewsIconName = "littleqlnicon";
    // A notice with a seen-key is marked as shown under this prefix and the
    // key, never under a name the document chose alone.
    static constexpr const char* kNewsSeenKeyPrefix = "QLNNewsNoticeSeen.";
    std::string newsURL();
    // The download's blocks: the completion hands the data on (through the
    // global queue back to the main queue, to newsParseAndFilterBlock); a
    // failure gives no notice until the next launch.
    std::function<void(const ns::Data&)> newsRequestCompletionBlock();
    std::function<void(const ns::Error&)> newsRequestErrorBlock();
    // Main thread: the notice of the document, when it is one for this
    // system, is queued for newsAlertBlock.
    void newsParseAndFilterBlock(const ns::Data& data);
    // The alert, unless the notice's seen-key marks it as shown already.
    void newsAlertBlock(const std::vector<std::string>& fields);
    // Whether the notice of a seen-key was shown (by this version or, under
    // the key itself, by an earlier one).
    static bool newsNoticeSeen(const std::string& seenKey);

    // ---- The Snap Area store (+Store) ----------------------------------------
    // Opened on first use and kept until the process ends.
    static constexpr const char* kStoreFileName = "storedata";
    // The store's backup copy is made under this temporary name (a UUID
    // after the mark), then linked to its own.
    static constexpr ns::TemporaryName kBackupCopyTemporary{".copy-", 36};
    // The store's folder: "Quillane" in the user's Application Support folder.
    // Empty when the user has no Application Support folder: there is no
    // store then.
    std::string applicationSupportDirectory();
    // The store folder as the user's alerts name it, home as "~".
    std::string storeFolderForDisplay();
    // Loaded on first call and kept; null when there is none.
    std::shared_ptr<const cd::ManagedObjectModel> managedObjectModel();
    // A new random UUID text, upper case.
    std::string uuid();
    // Copies the file into the store's folder under its own name with the
    // extension appended; never over an existing file.
    bool createCopyOfFileAtPath_withExtension(const std::string& path, const std::string& extension);
    // The first run of a newer version keeps a copy of the store.
    void backupOldDatabase();
    // Null when the store cannot be opened (a store that fails to open is
    // moved aside once per process; the next call opens an empty one).
    std::shared_ptr<cd::PersistentStoreCoordinator> persistentStoreCoordinator();
    // The one context of the store, built on first use; null (with the
    // error presented) while the store cannot be opened.
    cd::ManagedObjectContext* managedObjectContext() override;
    // Whether the context was built, without building it.
    bool hasManagedObjectContext() const override;
    ns::UndoManager* windowWillReturnUndoManager(const void* window);
    // Commits pending edits and saves; a failure is presented.
    void saveAction(const void* sender) override;
    // What the store says of a Snap Area shortcut's key: registered only
    // while a coordinator exists and the area's display is connected.
    QLNHotKeyRegistrator::SnapAreaLookup lookUpSnapAreaShortcut(const std::string& uri);
    // Whether a version text is later than another, component by component
    // ("4.10" after "4.9"); a missing component counts as 0.
    static bool isNewerVersion(std::string_view bundleVersion, std::string_view storedVersion);

protected:
    virtual std::shared_ptr<const cd::ManagedObjectModel> loadManagedObjectModel();
    // Moves a file within its folder, never over another file.
    virtual bool moveItemAtPath_toPath(const std::string& from, const std::string& to, std::string* error);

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

    void showCorruptStoreAlert(bool backupMade);
    // The store's part of the quit: save, or ask whether to quit anyway.
    ns::ApplicationTerminateReply terminateAfterSavingStore();

    std::shared_ptr<const cd::ManagedObjectModel> managedObjectModel_;
    std::shared_ptr<cd::PersistentStoreCoordinator> persistentStoreCoordinator_;
    std::unique_ptr<cd::ManagedObjectContext> managedObjectContext_;
    std::recursive_mutex storeLock_;

    // The success stamp is due (the 4 s block is queued and has not run).
    bool successStampPending_ = false;
    // Per-application settings windows: a new one at every call.
    std::vector<std::shared_ptr<QLNBlubber>> appSettingsControllers_;
    std::shared_ptr<QuillaneAppDelegate*> lifetime_ = std::make_shared<QuillaneAppDelegate*>(this);

    // (+News) The hop of the downloaded data on the global queue.
    static void newsDataToMainQueueBlock(std::weak_ptr<QuillaneAppDelegate*> delegate, ns::Data data);
    bool newsRequested_ = false;
};

// Installed at launch: logs the exception and leaves the Snap Area windows
// click-through with editing ended, so that no transparent window blocks
// the screen. The platform's own handling follows.
void uncaughtExceptionHandler(const ns::Exception& exception);
void installUncaughtExceptionHandler();
