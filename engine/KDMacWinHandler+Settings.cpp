// The handler's set-up, its settings reader, and what it observes: changes
// of the user defaults, the menu bar's hiding and the system's wake.

#include "engine/KDMacWinHandler.h"

#include "engine/OSVersion.h"
#include "floating/MVLFloatOnTopManager.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/MenuBarState.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "engine/KDFrontmostApplication.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Brings the handler to its starting state and then keeps its fields in step with the stored
// defaults. setUp fills in built-in values first, lets stored ones override them, and registers
// for notifications last. From then on each change of the defaults runs userDefaultsChanged again,
// which copies the values into settings and some fields of the handler. Two heights are shared by
// these paths: systemMenubarHeight holds what was measured, menubarHeight what is in force, 0
// while the bar is set to hide. The notification callbacks hold a bare pointer to the handler, so
// the destructor has to unregister them.
constexpr double kRemoveTimerTolerance = 1000;
constexpr const char* kMenuBarHidingNotification = "AppleInterfaceMenuBarHidingChangedNotification";
constexpr const char* kWakeNotification = "NSWorkspaceDidWakeNotification";
constexpr std::string_view kHideMenuBarKey = "_HIHideMenuBar";
constexpr std::string_view kShowedHideMenuBarWarningKey = "SHOWEDHIDEMENUBARWARNING";
constexpr std::string_view kSystemSettingsIdentifier = "com.apple.systempreferences";

// Applications whose window titles change with their content, so that a
// window is matched by the start of its title.
const char* const kChromeLikeApps[] = {"com.bookry.wavebox",     "com.google.Chrome",
                                       "com.brave.Browser",      "com.microsoft.edgemac",
                                       "com.microsoft.teams",    "com.tinyspeck.slackmacgap"};
constexpr const char* kDefaultIgnorePattern = ".*-Window$";

const ns::Rect kDefaultCursorRect{9, 9, 20, 20};

ns::UserDefaults& defaults() { return ns::UserDefaults::standard(); }

// The global domain's own value, not one this program's domain may shadow.
std::optional<bool> hideMenuBarSetting() {
    const auto global = defaults().persistentDomainForName(ns::UserDefaults::kGlobalDomain);
    if (!global) return std::nullopt;
    const auto it = global->find(kHideMenuBarKey);
    // No entry is kept apart from an entry that says false, because the callers differ:
    // userDefaultsChanged then leaves the menu bar height alone, while testtest takes the bar as
    // shown.
    if (it == global->end()) return std::nullopt;
    return it->second.boolValue();
}

// An array of texts; a value of another kind counts as absent and entries
// that are not texts are left out, each with a log line.
std::optional<std::vector<std::string>> stringArraySetting(std::string_view key) {
    const auto value = defaults().objectForKey(key);
    if (!value) return std::nullopt;
    const ns::Array* array = value->asArray();
    if (!array) {
        ns::log(std::string(key) + " is " + ns::typeName(value->type()) + ", not an array; it is ignored");
        return std::nullopt;
    }
    // An empty stored array gives an empty list, not an absent one. For
    // MVLWindowSwitcherIgnoreList that means the built-in pattern is replaced by nothing.
    std::vector<std::string> out;
    for (const ns::Value& item : *array) {
        if (const std::string* text = item.asString()) out.push_back(*text);
        else ns::log(std::string(key) + " holds " + ns::typeName(item.type()) + ", not a text; the entry is ignored");
    }
    return out;
}

// Absent data leaves the colour; data that does not decode leaves none.
void readPreviewColor(std::string_view key, std::optional<ns::ColorObject>& colour) {
    const auto value = defaults().objectForKey(key);
    if (!value) return;
    const ns::Data* data = value->asData();
    if (!data) {
        ns::log(std::string(key) + " is " + ns::typeName(value->type()) +
                ", not an archived colour; the preview colour stays as it is");
        return;
    }
    // The colour is replaced even when decoding fails, so whoever draws with it must cope with an
    // empty optional.
    colour = ns::ColorObject::unarchivedColor(*data);
}

// Missing: the arrow-sized rectangle. A value that is not a rectangle text
// is logged and gives the same.
ns::Rect cursorRectSetting() {
    const auto value = defaults().objectForKey("QLNCurrentCursorRect");
    if (!value) return kDefaultCursorRect;
    const std::string* text = value->asString();
    // A rectangle text such as "{{9, 9}, {20, 20}}" has three opening braces: the outer one, the
    // origin's and the size's. "{9, 9}" has one and is refused. Just the braces are counted here;
    // the numbers between them are left to rectFromString.
    if (!text || std::count(text->begin(), text->end(), '{') != 3) {
        ns::log("QLNCurrentCursorRect is not a rectangle text; the standard cursor rectangle is used");
        return kDefaultCursorRect;
    }
    return ns::rectFromString(*text);
}

// A number setting edited by hand can overflow a single-precision value (or
// say "nan"); it would reach window frames as an infinite or undefined
// size. Such a value is taken as the registered one, with a log line.
float finiteFloat(std::string_view key) {
    // A stored 1e39 is beyond the single-precision limit of about 3.4e38 and arrives as infinity.
    // If 5 is registered for the key, 5 is returned in its place.
    const float value = defaults().floatForKey(key);
    if (std::isfinite(value)) return value;
    // The registered values have to be asked for directly, since an ordinary read would find the
    // same bad stored value again.
    const ns::Dictionary registered = defaults().registeredDefaults();
    const auto it = registered.find(key);
    float fallback = it != registered.end() ? it->second.floatValue() : 0.0f;
    // The registered value goes through the same conversion, so it is tested as well; 0 is the
    // last resort and keeps the result finite in every case.
    if (!std::isfinite(fallback)) fallback = 0;
    ns::log(std::string(key) + " is not a finite number; " + ns::formatNumber(fallback) + " is used");
    return fallback;
}

} // namespace

// ---- Creation -------------------------------------------------------------------

void KDMacWinHandler::setUp() {
    // Comes before userDefaultsChanged below, which may copy systemMenubarHeight into
    // menubarHeight and needs the measured value by then.
    measureMenubar();

    dockStatusCheckTime = -1;
    previousHighlightWindows.clear();

    // assign starts the list afresh, so entries from an earlier set-up do not pile up. The user's
    // entries are added behind the built-in ones and cannot remove them.
    chromeLikeApps.assign(std::begin(kChromeLikeApps), std::end(kChromeLikeApps));
    if (auto extra = stringArraySetting("MVLChromeLikeApps"))
        chromeLikeApps.insert(chromeLikeApps.end(), extra->begin(), extra->end());

    // Unlike the list above, a stored ignore list takes the place of the default instead of
    // extending it.
    windowSwitcherIgnoreList = {kDefaultIgnorePattern};
    if (auto patterns = stringArraySetting("MVLWindowSwitcherIgnoreList")) windowSwitcherIgnoreList = std::move(*patterns);

    _dragPointStuffAvailable = true;

    // The built-in colours must be in place before the two reads below, because readPreviewColor
    // leaves its argument untouched when nothing is stored.
    backgroundColorP = ns::ColorObject::calibratedRGB(0.466, 0.562, 0.728, 0.38);
    borderColorP = ns::ColorObject::whiteColor();
    stageManagerSnappingIncrease = 0;
    stageManagerLeftGap = 0;
    settings.MVLStageManagerLeaveGap = false;
    readPreviewColor("previewWindowBackgroundColor", backgroundColorP);
    readPreviewColor("previewWindowBorderColor", borderColorP);

    windowList.clear();
    removeClosedWindowsFromList();
    startRemoveTimer();

    // Registering as an observer reports later changes alone, so the values already stored need
    // this one direct reading.
    userDefaultsChanged();
    observeNotifications();

    relativeMovingActive = false;
    firstRelativeMove = true;
    movingWindowRaised = false;
    firstRelativeResize = true;
    // checkTitlebarOnce compares the present time with this one to stop a repeated quit. Zero lies
    // so far back that the first quit goes through.
    lastQuitTime = 0;

    systemWide = ax::systemWide();
    watching = true;

    // Decided once: the permission takes effect for a process only when it
    // starts again.
    canRecordScreen = engine::runningOnAtLeast(10, 15) ? hasScreenRecordingPermissions() : true;
}

// All three centres are cleared, as each holds a callback with the bare handler pointer; one left
// behind would call into a destroyed object. The timer is invalidated because the run loop keeps a
// scheduled repeating timer alive on its own.
KDMacWinHandler::~KDMacWinHandler() {
    ns::NotificationCenter::defaultCenter().removeObserver(this);
    ns::NotificationCenter::distributedCenter().removeObserver(this);
    ns::NotificationCenter::workspaceCenter().removeObserver(this);
    if (removeTimer) removeTimer->invalidate();
}

void KDMacWinHandler::measureMenubar() {
    const double height = ns::mainMenuBarHeight();
    char line[64];
    std::snprintf(line, sizeof line, "menubar height %f", height);
    ns::log(line);
    // A height of 0 counts as no measurement and leaves both fields as they were. The cast cuts
    // off fractions, so 24.5 becomes 24.
    if (height > 0) systemMenubarHeight = menubarHeight = static_cast<int>(height);
}

void KDMacWinHandler::startRemoveTimer() {
    // The timer callback reaches the handler through this weak pointer rather than through "this".
    // A tick that comes after the handler's end fails to lock it and does nothing.
    std::weak_ptr<KDMacWinHandler*> weak = lifetime_;
    removeTimer = ns::Timer::scheduledTimer(kRemoveClosedWindowsInterval, true, [weak](ns::Timer&) {
        if (auto self = weak.lock()) (*self)->removeClosedWindowsFromList();
    });
    if (engine::runningOnAtLeast(10, 10)) removeTimer->setTolerance(kRemoveTimerTolerance);
}

void KDMacWinHandler::observeNotifications() {
    // Each kind of notice has its own centre: the defaults change comes from inside the process,
    // the menu bar change from another process, and the wake from the workspace. All three are
    // registered under "this", the token by which the destructor removes them, so a new observer
    // should use it too.
    ns::NotificationCenter::defaultCenter().addObserver(this, std::string(ns::UserDefaults::kDidChangeNotification),
                                                        nullptr,
                                                        [this](const ns::Notification&) { userDefaultsChanged(); });
    ns::NotificationCenter::distributedCenter().addObserver(
        this, kMenuBarHidingNotification, nullptr, [this](const ns::Notification& note) { testtest(note); });
    ns::NotificationCenter::workspaceCenter().addObserver(
        this, kWakeNotification, nullptr, [this](const ns::Notification& note) { workspaceDidWake(note); });
}

// ---- The settings reader ----------------------------------------------------------

void KDMacWinHandler::userDefaultsChanged() {
    // The notification does not say which key changed, so every setting is read again each time.
    // The method must therefore stay repeatable: running it twice with the same stored values has
    // to end in the same state.
    auto& d = defaults();
    KDSettings& s = settings;

    s.QLNDisableEnhancementCheck = d.boolForKey("QLNDisableEnhancementCheck");
    s.QLNDoNotSnapTabs = d.boolForKey("QLNDoNotSnapTabs");
    s.MVLStageManagerHighlightGap = d.boolForKey("MVLStageManagerHighlightGap");
    s.QLNDisableEnhancementRestore = d.boolForKey("QLNDisableEnhancementRestore");
    // Numbers go through finiteFloat, not floatForKey, so that no infinite or undefined value gets
    // into the settings.
    s.QLNWindowSnappingTimeout = finiteFloat("QLNWindowSnappingTimeout");
    s.QLNBrokenAPICheckDelay = finiteFloat("QLNBrokenAPICheckDelay");
    s.QLNBrokenAPICheckEnabled = d.boolForKey("QLNBrokenAPICheckEnabled");
    s.QLNMoveTreshold = finiteFloat("QLNMoveTreshold");
    s.MVLStageManagerSnapOnlyAtEdge = d.boolForKey("MVLStageManagerSnapOnlyAtEdge");

    readPreviewColor("previewWindowBackgroundColor", backgroundColorP);
    readPreviewColor("previewWindowBorderColor", borderColorP);
    // The previews are kept per display only in the high-performance mode.
    if (!d.boolForKey("MVLWindowSnappingHighPerformanceMode")) previousHighlightWindows.clear();

    s.MVLStageManagerIncrease = false;
    s.MVLStageManagerLeaveGap = false;
    // The gap flag is cleared above and set again here, so a key that was switched off or removed
    // does not leave an old true behind.
    if (d.boolForKey("MVLStageManagerLeaveGap")) s.MVLStageManagerLeaveGap = true;
    s.MVLStageManagerLeftGapAbsolute = d.boolForKey("MVLStageManagerLeftGapAbsolute");
    s.MVLStageManagerLeaveGapEvenIfHiding = d.boolForKey("MVLStageManagerLeaveGapEvenIfHiding");
    // Just one of the two gap fields is refreshed, by the flag read above; the other keeps its
    // earlier value. Code using the gap has to look at MVLStageManagerLeftGapAbsolute first to
    // know which one is current.
    if (s.MVLStageManagerLeftGapAbsolute)
        s.MVLStageManagerLeftGap = finiteFloat("MVLStageManagerLeftGap");
    else
        s.MVLStageManagerLeftGapPercentage = finiteFloat("MVLStageManagerLeftGapPercentage");
    // While this key is off, the fields inside the block are not read and may hold old values.
    // They count only when MVLStageManagerIncrease is true.
    if (d.boolForKey("MVLStageManagerIncrease")) {
        s.MVLStageManagerIncrease = true;
        s.MVLStageManagerIncreaseEvenIfHiding = d.boolForKey("MVLStageManagerIncreaseEvenIfHiding");
        s.MVLStageManagerSnappingIncreaseAbsolute = d.boolForKey("MVLStageManagerSnappingIncreaseAbsolute");
        // The same choice as for the gap: either the absolute increase or the percentage is
        // refreshed, and the flag tells which.
        if (s.MVLStageManagerSnappingIncreaseAbsolute)
            s.MVLStageManagerLeftSnappingAreaIncrease = finiteFloat("MVLStageManagerLeftSnappingAreaIncrease");
        else
            s.MVLStageManagerLeftSnappingAreaIncreasePercentage =
                finiteFloat("MVLStageManagerLeftSnappingAreaIncreasePercentage");
    }

    s.QLNBottomScreenGapEnabled = d.boolForKey("QLNBottomScreenGapEnabled");
    s.QLNBottomScreenGapEnabledEvenIfDockIsVisible = d.boolForKey("QLNBottomScreenGapEnabledEvenIfDockIsVisible");
    s.QLNBottomScreenGap = finiteFloat("QLNBottomScreenGap");
    s.QLNDontShowSnapAreasWhileModMoving = d.boolForKey("QLNDontShowSnapAreasWhileModMoving");
    s.QLNAllowMicrosoftSnap = d.boolForKey("QLNAllowMicrosoftSnap");
    s.QLNCurrentCursorRect = cursorRectSetting();
    s.QLNLeaveGapAboveDock = d.boolForKey("QLNLeaveGapAboveDock");
    s.QLNGapAboveDock = finiteFloat("QLNGapAboveDock");
    // The misspelt key is the one older versions wrote; either one on turns
    // the behaviour on.
    s.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide = d.boolForKey("QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide");
    // Needs the line above to have run. If just the misspelt key is on, this field is true and the
    // correctly spelt one stays false, so a test meant to honour both keys has to use this field.
    s.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide =
        d.boolForKey("QLNLeaveFourPixelsFreeIfDockIsHiddenOnLefSide") ||
        s.QLNLeaveFourPixelsFreeIfDockIsHiddenOnLeftSide;
    s.QLNDuplicateMenubarMenu = d.boolForKey("QLNDuplicateMenubarMenu");
    s.recognitionArea = d.integerForKey("recognitionArea");
    s.QLNIncreaseSnappingArea = d.boolForKey("QLNIncreaseSnappingArea");
    s.QLNDelayEnabled = d.boolForKey("QLNDelayEnabled");
    s.QLNDelay = finiteFloat("QLNDelay");
    s.QLNDontOverlap = d.boolForKey("QLNDontOverlap");
    s.doubleclickTitlebarRestore = d.boolForKey("doubleclickTitlebarRestore");
    // insert_or_assign overwrites the value of the previous reading; a plain insert would keep the
    // first one for good.
    for (std::string_view key : KDSettings::kMenuSwitchKeys) s.menuSwitches.insert_or_assign(std::string(key), d.boolForKey(key));
    s.noPaddingForMaximize = d.boolForKey("noPaddingForMaximize");
    borderWidthP = finiteFloat("previewBorderWidth");
    animationDuration = finiteFloat("previewAnimationDuration");
    s.padding = finiteFloat("padding");
    s.cornerArea = finiteFloat("cornerArea");
    s.roundCorners = d.boolForKey("roundCorners");
    s.maximizedDontRestore = d.boolForKey("maximizedDontRestore");
    s.altDontRestore = d.boolForKey("altDontRestore");
    s.snapRight = d.boolForKey("snapRight");
    s.snapLeft = d.boolForKey("snapLeft");
    s.snapTop = d.boolForKey("snapTop");
    s.snapBack = d.boolForKey("snapBack");
    animatePreviewWindow = d.boolForKey("previewAnimated");
    s.windowActionOnMouseMonitor = d.boolForKey("windowActionOnMouseMonitor");
    cornerSnapTopLeft = d.boolForKey("snapTopLeft");
    cornerSnapTopRight = d.boolForKey("snapTopRight");
    cornerSnapBottomLeft = d.boolForKey("snapBottomLeft");
    cornerSnapBottomRight = d.boolForKey("snapBottomRight");
    s.bringMovingWindowToFront = d.boolForKey("bringMovingWindowToFront");
    // Read where they act in older versions; every write of the defaults
    // runs this reader, so reading them here gives the same values.
    s.windowToMove = d.integerForKey("windowToMove");
    s.cycle_quarters = d.boolForKey("cycle_quarters");
    s.nextMonitorMoveWarningShowed = d.boolForKey("nextMonitorMoveWarningShowed");

    // With a measured height of 24, a stored true gives 0 and a stored false gives 24; without an
    // entry the height stays as it is. checkTitlebarOnce uses the same field as the depth of a
    // title bar, so a change here also moves that limit.
    if (const auto hidden = hideMenuBarSetting()) menubarHeight = *hidden ? 0 : systemMenubarHeight;
}

// ---- Menu bar, wake, floating copies ------------------------------------------------

void KDMacWinHandler::testtest(const ns::Notification&) {
    const bool hidden = hideMenuBarSetting().value_or(false);
    // Taken before the height is overwritten, since the old value is what tells a real switch from
    // a repeated notice.
    const int before = menubarHeight;
    if (hidden) {
        menubarHeight = 0;
        // The new height is already stored when this returns; an earlier height below
        // kLegacyMenubarHeight ends the method without an alert.
        if (before < kLegacyMenubarHeight) return;
    } else {
        menubarHeight = systemMenubarHeight;
        // With a measured height of 24, going from 0 to 24 is the bar coming back and carries on
        // to the alert. Going from 24 to 24 is no change and ends here.
        if (before != 0) return;
    }
    if (defaults().boolForKey(kShowedHideMenuBarWarningKey)) return;
    const KDFrontmostApplication* observer = KDFrontmostApplication::current();
    // The alert is meant for a switch made while the system's settings application is in front.
    // Without a frontmost observer that cannot be told, and no alert is shown.
    if (!observer || observer->frontmostBundleIdentifier() != kSystemSettingsIdentifier) return;
    // The alert runs modally, so it is put off until this notification callback has returned.
    performAfterDelay(0, [](KDMacWinHandler& self) { self.showMenubarRestartAlert(); });
}

// Shown once for the life of the settings, also when the bar was switched
// twice before this got its turn.
void KDMacWinHandler::showMenubarRestartAlert() {
    auto& d = defaults();
    if (d.boolForKey(kShowedHideMenuBarWarningKey)) return;
    // Stored before the alert runs, not after it: events are still handled during a modal alert,
    // and a second queued call must already find the flag set.
    d.setBool_forKey(true, kShowedHideMenuBarWarningKey);
    // The settings application is in front at this point, so without activation the alert could
    // open behind its window.
    ns::Application::shared().activateIgnoringOtherApps(true);
    const auto& bundle = ns::Bundle::mainBundle();
    ns::Alert alert;
    alert.setMessageText(bundle.localizedStringForKey("Restart Quillane"));
    alert.setInformativeText(bundle.localizedStringForKey(
        "You may have to restart Quillane after changing the menubar auto-hiding settings."));
    alert.addButtonWithTitle(bundle.localizedStringForKey("OK"));
    alert.runModal();
}

// Sleep can cut a drag short, so the drag is dropped and the flags go back to the values setUp
// gives them. The next drag then begins as a first one.
void KDMacWinHandler::workspaceDidWake(const ns::Notification&) {
    theMovingWindow.reset();
    relativeMovingActive = false;
    firstRelativeMove = true;
    movingWindowRaised = false;
    firstRelativeResize = true;
}

void KDMacWinHandler::floatOnTop(const void*) {
    if (floatingCopiesAvailable()) MVLFloatOnTopManager::sharedInstance().pinFocusedWindow();
}

// With a window given, that window is pinned by its number; without one the call falls back to the
// focused window. Below the required system version neither happens.
void KDMacWinHandler::floatWindowOnTop(const std::optional<ax::Element>& window) {
    if (!floatingCopiesAvailable()) return;
    if (!window) {
        floatOnTop(nullptr);
        return;
    }
    MVLFloatOnTopManager::sharedInstance().pinWindowAskingForPermission(getWindowNumberForAXUIElementRef(window));
}

bool KDMacWinHandler::floatingCopiesAvailable() { return engine::runningOnAtLeast(12, 3); }

bool KDMacWinHandler::multipleMenubarsOnMavericks() {
    // The version test has to come first: the query about separate Spaces exists from 10.9 on, and
    // the short circuit keeps it from being called on older systems.
    return engine::runningOnAtLeast(10, 9) && ns::Screen::screensHaveSeparateSpaces();
}

// Window names are in the list only with the permission; the Finder always
// has a window, so its name tells.
bool KDMacWinHandler::hasScreenRecordingPermissions() {
    // The list takes in off-screen windows too, so the Finder's entry is found even when none of
    // its windows is visible. One named entry is enough for a yes.
    const auto windows = cg::windowListCopyWindowInfo(cg::kWindowListOptionAll, cg::kNullWindowID);
    return std::any_of(windows.begin(), windows.end(),
                       [](const cg::WindowInfo& w) { return w.name.has_value() && w.ownerName == "Finder"; });
}

void KDMacWinHandler::cleanWindowImageCache(const void*) {}

void KDMacWinHandler::clickStatusItem_clickType(const void*, int) {}

std::optional<ns::Data> KDMacWinHandler::thumbnailForWindow(const std::optional<ax::Element>&) { return std::nullopt; }

std::optional<ns::Data> KDMacWinHandler::thumbnailForWindowNumber(std::int64_t) { return std::nullopt; }
