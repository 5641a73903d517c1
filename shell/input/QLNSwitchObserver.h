#pragma once
// Follows the frontmost application and keeps a settings record (QLNApp) for
// every application that has been frontmost. The window handler and the
// event listener read the current record on every use; the status menu's
// toggle and the per-application settings window change records in memory.
// The records reach the user defaults ("QLNAppSettings") only in saveState,
// at quit.
//
// One observer exists, owned by the application delegate. While it lives it
// is also reachable as QLNSwitchObserver::current(), for the parts that read
// the current record without going through the delegate; the window
// handler, the floating copies and the settings window, which stand below
// this folder, read it as KDFrontmostApplication::current().
//
// Main thread only: the workspace notifications, the 1.5 s poll and the
// retries all run there.

#include "engine/KDFrontmostApplication.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "shell/input/QLNApp.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLNSwitchObserver final : public KDFrontmostApplication {
public:
    using AppSettings = std::map<std::string, std::shared_ptr<QLNApp>, std::less<>>;

    static constexpr std::string_view kAppSettingsKey = "QLNAppSettings";
    static constexpr std::string_view kMinSizeDictKey = "minSizeDict";
    // Where settings data that could not be read is kept when the records
    // are written at quit, so that the user's data is never simply lost.
    static constexpr std::string_view kUnreadableAppSettingsKey = "QLNAppSettingsUnreadable";
    static constexpr std::string_view kUbarBundleIdentifier = "ca.brawer.uBar";
    static constexpr double kPollInterval = 1.5;
    static constexpr double kObserverRetryDelay = 5;

    // Reads the stored records and the minimum sizes, selects the frontmost
    // application's record and starts the poll 1.5 s later.
    QLNSwitchObserver();
    ~QLNSwitchObserver();
    QLNSwitchObserver(const QLNSwitchObserver&) = delete;
    QLNSwitchObserver& operator=(const QLNSwitchObserver&) = delete;

    // The observer made last and still alive; null when there is none.
    static QLNSwitchObserver* current();

    // ---- Properties -----------------------------------------------------
    // The frontmost application other than this program itself.
    std::optional<std::string> frontmostApp;
    std::optional<std::string> frontmostAppName;
    std::optional<std::string> frontmostAppPath;
    // The active application at the last check, this program included.
    std::int64_t currentPid = 0;
    AppSettings appSettings;
    // The record of frontmostApp; never null once the observer is made.
    std::shared_ptr<QLNApp> currentQLNApplication;
    ns::Dictionary minSizeDict;
    std::string windowSnappingStateString;
    bool checkUbar = false;
    // Kept for the interface; nothing reads or writes them.
    ns::Size windowSnappingSize{};
    ns::Point windowSnappingPosition{};
    bool windowSnappingDisabled = false;
    std::shared_ptr<QLNApp> defaultApplication;

    // ---- What the delegate wires in ---------------------------------------
    // The shortcut registrator's registerAll / unregisterAll and the status
    // item button's disabled look. Empty until the delegate sets them (the
    // registrator is made after the observer); an empty one does nothing.
    std::function<void()> registerAllShortcuts;
    std::function<void()> unregisterAllShortcuts;
    std::function<void(bool disabled)> setStatusItemAppearsDisabled;

    // ---- What the window handler reads ----------------------------------
    std::optional<std::string> frontmostBundleIdentifier() const override { return frontmostApp; }
    std::optional<std::string> frontmostApplicationName() const override { return frontmostAppName; }
    std::optional<std::string> frontmostBundlePath() const override { return frontmostAppPath; }
    std::int64_t activeProcessIdentifier() const override { return currentPid; }
    std::shared_ptr<QLNApp> currentApplication() const override { return currentQLNApplication; }
    bool snappingDisabled() const override { return windowSnappingDisabled; }
    bool taskbarRunning() const override { return checkUbar; }

    // ---- Operations -------------------------------------------------------
    // The notification is ignored; the active application is read afresh.
    void changedApp(const ns::Notification* notification = nullptr) override;
    void registerObservers();
    void checkPid();
    bool checkForUbar();
    void setAppSpecificWindowPositioning();
    // The user's minimum size for the frontmost application: its record takes
    // it, and so does the stored minSizeDict the record is filled from each
    // time the application comes to the front, so that the value stays.
    void setMinimumSizeOfCurrentApplication(ns::Size size) override;
    // Archives the records under "QLNAppSettings", then lets the window
    // handler save its window records.
    void saveState();
    // Does nothing: every record starts from the same values.
    void setDefault() {}

private:
    void readStoredSettings();
    void scheduleRegisterObservers();
    void schedulePoll();

    // Blocks queued on the main queue hold this weakly and do nothing once
    // the observer is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The stored "QLNAppSettings" value when it could not be read.
    std::optional<ns::Value> unreadableSettings_;
};
