#include "shell/input/QLNSwitchObserver.h"

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/input/QLNRescuedValue.h"

#include <exception>

namespace {

constexpr std::string_view kNoSnappingTitle = "Enable Quillane for current app";
constexpr std::string_view kSnappingTitle = "Disable Quillane for current app";
constexpr std::string_view kInitialTitle = "Enable window snapping for current app";

QLNSwitchObserver* gCurrent = nullptr;
// The snapping state of the record selected at the previous switch, for the
// whole program: a second observer carries on from where the first left the
// shortcuts.
struct LastSnapping {
    bool disabled = false;
};

bool& lastSnappingDisabled() { return ns::processState("shell").piece<LastSnapping>().disabled; }

std::optional<std::string> stringIn(const ns::Dictionary& d, std::string_view key) {
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    return it->second.stringValue();
}

// Whether the active application is this program: compared by bundle
// identifier, so two applications without one are never the same.
bool isThisProgram(const std::optional<std::string>& identifier) {
    const std::optional<std::string> own = ns::RunningApplication::currentApplication().bundleIdentifier();
    return identifier && own && *identifier == *own;
}

std::int64_t activePid() {
    ns::Dictionary active = ns::Workspace::shared().activeApplication();
    auto it = active.find("NSApplicationProcessIdentifier");
    return it == active.end() ? 0 : it->second.integerValue();
}

// The size text of the minimum-size table; anything else, and a negative
// size, is no minimum size.
ns::Size minimumSizeFrom(const ns::Value* v) {
    if (!v || !v->isString()) return {};
    ns::Size s = ns::sizeFromString(*v->asString());
    if (s.width < 0 || s.height < 0) return {};
    return s;
}

} // namespace

QLNSwitchObserver::QLNSwitchObserver() {
    gCurrent = this;
    KDFrontmostApplication::setCurrent(this);
    QLNApp::registerForArchiving();

    // This program may itself be active at launch; it is never the
    // frontmost application the records are about.
    ns::Dictionary active = ns::Workspace::shared().activeApplication();
    auto identifier = stringIn(active, "NSApplicationBundleIdentifier");
    if (!isThisProgram(identifier)) {
        frontmostApp = identifier;
        frontmostAppName = stringIn(active, "NSApplicationName");
        frontmostAppPath = stringIn(active, "NSApplicationPath");
    }

    try {
        registerObservers();
    } catch (const std::exception&) {
        scheduleRegisterObservers();
    }

    readStoredSettings();

    auto& defaults = ns::UserDefaults::standard();
    if (auto stored = defaults.objectForKey(kMinSizeDictKey)) {
        if (const ns::Dictionary* d = stored->asDictionary())
            minSizeDict = *d;
        else
            ns::log("minSizeDict is not a dictionary (found: " + std::string(ns::typeName(stored->type())) +
                    "); no minimum window sizes are known");
    }

    windowSnappingStateString = kInitialTitle;

    changedApp(nullptr);
    // With this program frontmost there is no application to take a record
    // from yet; readers get a first-seen record, used but not stored, until
    // another application comes to the front.
    if (!currentQLNApplication) setAppSpecificWindowPositioning();
    schedulePoll();
}

QLNSwitchObserver::~QLNSwitchObserver() {
    ns::NotificationCenter::workspaceCenter().removeObserver(this);
    if (gCurrent == this) gCurrent = nullptr;
    if (KDFrontmostApplication::current() == this) KDFrontmostApplication::setCurrent(nullptr);
}

QLNSwitchObserver* QLNSwitchObserver::current() { return gCurrent; }

// Unreadable data leaves the observer with no records; the stored value is
// kept as it is until saveState writes the records at quit. Records read
// only in part (a field of the wrong kind, a field this version does not
// know) are used, and the archive as it was is kept aside at quit too, since
// the records written back no longer hold what those fields held.
void QLNSwitchObserver::readStoredSettings() {
    auto stored = ns::UserDefaults::standard().objectForKey(kAppSettingsKey);
    if (!stored) return;
    auto refuse = [&](const std::string& why) {
        ns::log("The per-application settings (QLNAppSettings) cannot be read: " + why +
                "; starting without per-application settings");
        unreadableSettings_ = *stored;
    };
    const ns::Data* data = stored->asData();
    if (!data) {
        refuse(std::string("the value is not data (found: ") + ns::typeName(stored->type()) + ")");
        return;
    }
    ns::DecodeReport report;
    auto decoded = ns::KeyedUnarchiver::unarchivedDictionaryOfObjectsOfClasses(
        ns::ClassSet{std::string(QLNApp::kClassName)}, *data, {}, &report);
    if (!decoded) {
        refuse("the archive does not decode");
        return;
    }
    if (!report.lost.empty()) {
        std::string fields;
        for (const auto& lost : report.lost) fields += (fields.empty() ? "" : "; ") + lost;
        ns::log("The per-application settings (QLNAppSettings) are read in part (" + fields +
                "); the stored archive is kept as it is under " + std::string(kUnreadableAppSettingsKey) +
                " when the records are saved");
        unreadableSettings_ = *stored;
    }
    for (auto& [identifier, object] : *decoded)
        if (auto app = std::dynamic_pointer_cast<QLNApp>(object)) appSettings.emplace(identifier, std::move(app));
}

void QLNSwitchObserver::registerObservers() {
    auto& center = ns::NotificationCenter::workspaceCenter();
    for (const char* name :
         {"NSWorkspaceDidActivateApplicationNotification", "NSWorkspaceDidLaunchApplicationNotification"}) {
        center.removeObserver(this, name);
        center.addObserver(this, name, nullptr, [this](const ns::Notification& note) { changedApp(&note); });
    }
}

void QLNSwitchObserver::scheduleRegisterObservers() {
    std::weak_ptr<int> alive = alive_;
    ns::dispatchAfter(kObserverRetryDelay, [this, alive] {
        if (alive.expired()) return;
        try {
            registerObservers();
        } catch (const std::exception&) {
            scheduleRegisterObservers();
        }
    });
}

void QLNSwitchObserver::changedApp(const ns::Notification*) {
    ns::Dictionary active = ns::Workspace::shared().activeApplication();
    auto pid = active.find("NSApplicationProcessIdentifier");
    currentPid = pid == active.end() ? 0 : pid->second.integerValue();

    auto identifier = stringIn(active, "NSApplicationBundleIdentifier");
    // This program coming to the front keeps the application the user came
    // from, so that its menus act on that application's windows.
    if (!isThisProgram(identifier)) {
        frontmostApp = identifier;
        frontmostAppName = stringIn(active, "NSApplicationName");
        frontmostAppPath = stringIn(active, "NSApplicationPath");
        setAppSpecificWindowPositioning();
    }

    checkForUbar();

    // Stands for the application-defined event the framework posts to its
    // own queue: it wakes the main loop so that menus and the status item
    // redraw with the new record.
    ns::RunLoop::main().performInModes([] {}, {ns::RunLoopMode::Common});
}

void QLNSwitchObserver::checkPid() {
    if (activePid() != currentPid) changedApp(nullptr);
    schedulePoll();
}

void QLNSwitchObserver::schedulePoll() {
    std::weak_ptr<int> alive = alive_;
    ns::dispatchAfter(kPollInterval, [this, alive] {
        if (!alive.expired()) checkPid();
    });
}

bool QLNSwitchObserver::checkForUbar() {
    checkUbar = false;
    for (const auto& app : ns::Workspace::shared().runningApplications())
        if (app.bundleIdentifier() == kUbarBundleIdentifier) {
            checkUbar = true;
            break;
        }
    return checkUbar;
}

void QLNSwitchObserver::setAppSpecificWindowPositioning() {
    std::shared_ptr<QLNApp> record;
    if (frontmostApp)
        if (auto it = appSettings.find(*frontmostApp); it != appSettings.end()) record = it->second;
    if (!record) {
        record = QLNApp::initWithBundleIdentifier_windowSnappingEnabled(frontmostApp, true);
        record->leftSnapSize = record->rightSnapSize = 0.5;
        record->topLeftSnapSize = record->topRightSnapSize = 0.5;
        record->bottomLeftSnapSize = record->bottomRightSnapSize = 0.5;
        // Without a bundle identifier there is nothing to file the record
        // under: it serves while the application is frontmost.
        if (frontmostApp) appSettings.emplace(*frontmostApp, record);
    }
    currentQLNApplication = record;
    if (!record->appIdentifier) record->appIdentifier = frontmostApp;

    const ns::Value* listed = nullptr;
    if (record->appIdentifier)
        if (auto it = minSizeDict.find(*record->appIdentifier); it != minSizeDict.end()) listed = &it->second;
    record->minSize = minimumSizeFrom(listed);

    const bool disabled = record->windowSnappingDisabled;
    if (disabled != lastSnappingDisabled()) {
        if (!ns::UserDefaults::standard().boolForKey("QLNDontDisableHotKeysWhenQLNIsDisabled")) {
            const auto& hook = disabled ? unregisterAllShortcuts : registerAllShortcuts;
            if (hook) hook();
        }
        windowSnappingStateString = disabled ? kNoSnappingTitle : kSnappingTitle;
    }
    lastSnappingDisabled() = disabled;

    if (setStatusItemAppearsDisabled) setStatusItemAppearsDisabled(disabled);
}

void QLNSwitchObserver::setMinimumSizeOfCurrentApplication(ns::Size size) {
    if (!currentQLNApplication) return;
    currentQLNApplication->minSize = size;
    if (!currentQLNApplication->appIdentifier) return;
    minSizeDict[*currentQLNApplication->appIdentifier] = ns::Value(ns::stringFromSize(size));
    ns::UserDefaults::standard().setObject_forKey(ns::Value(minSizeDict), kMinSizeDictKey);
}

void QLNSwitchObserver::saveState() {
    auto& defaults = ns::UserDefaults::standard();
    if (unreadableSettings_) {
        if (const auto kept = keepUnreadableValue(defaults, kUnreadableAppSettingsKey, *unreadableSettings_)) {
            ns::log("The unreadable per-application settings are kept under " + *kept);
            unreadableSettings_.reset();
        }
    }
    // Written over before it is kept, the unread value would be lost.
    if (!unreadableSettings_)
        defaults.setObject_forKey(ns::Value(ns::KeyedArchiver::archivedDataWithRootObject(appSettings)), kAppSettingsKey);
    KDMacWinHandler::sharedInstance().saveWindowList();
}
