/*
 * Reads two Stage Manager settings through a short-lived cache, and rebuilds the stages from the
 * on-screen window list each time they are needed. Stages are found by grouping the icon windows
 * on one screen and then collecting the other windows that lie under each group. Menu choice,
 * cycling and matching by application or title all end in activateStageWithNumber_countFromTop,
 * which looks the number up again in a deferred block and raises that stage's front window. The
 * cached answers, the cycling counter and the last activation time live in one State shared by
 * these functions.
 */
#include "engine/MVLStageManagerUtility.h"

#include "engine/KDMacWinHandler.h"
#include "engine/OSVersion.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/WindowList.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr const char* kDomain = "com.apple.WindowManager";
constexpr double kCacheSeconds = 5.0;
constexpr double kActivationSpacing = 0.5;
constexpr double kKeepActiveWindowDelay = 0.1;

// One remembered setting and when it was read. Each question has its own, so reading one does not
// make the other look fresh.
struct CachedAnswer {
    ns::AbsoluteTime readTime = 0;
    bool answer = false;
};

struct State {
    CachedAnswer enabled;
    CachedAnswer hiding;
    // The stage number the two cycling functions step through. Activating a stage directly by
    // number does not move it.
    int stageCounter = 0;
    ns::AbsoluteTime lastActivation = 0;
};

State& state() { return ns::processState("engine").piece<State>(); }

// A missing domain and a missing key both count as false, so callers need no separate check for
// settings that were never written.
bool domainBool(const std::optional<ns::Dictionary>& domain, std::string_view key) {
    if (!domain) return false;
    const auto it = domain->find(key);
    return it != domain->end() && it->second.boolValue();
}

template <class Read>
bool cachedTest(CachedAnswer& cache, Read read) {
    // Stage Manager exists from macOS 13 on.
    if (!engine::runningOnAtLeast(13)) {
        // The answer is cleared but readTime stays as it was, since nothing was read from the
        // settings.
        cache.answer = false;
        return false;
    }
    const ns::AbsoluteTime now = ns::now();
    // An answer read at 100.0 is reused until just before 105.0; a change made elsewhere in the
    // settings can therefore go unnoticed for up to five seconds.
    if (now - cache.readTime < kCacheSeconds) return cache.answer;
    cache.readTime = now;
    cache.answer = read(ns::UserDefaults::standard().persistentDomainForName(kDomain));
    return cache.answer;
}

// The name is optional in the window list; a window without one compares unequal and is not taken
// for an icon.
bool isStageIcon(const cg::WindowInfo& e) { return e.ownerName == "WindowManager" && e.name == "App Icon Window"; }

// Blank lines are dropped on purpose: untitled windows are stored with an empty title, so an empty
// wanted line would match them.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// True when at least one wanted value equals one present, compared exactly. An empty wanted list
// matches nothing.
template <class T>
bool containsAny(const std::vector<T>& have, const std::vector<T>& wanted) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&](const T& w) { return std::find(have.begin(), have.end(), w) != have.end(); });
}

// The separator goes in only once some text is there, so leading empty parts vanish while later
// ones leave a gap: "", "A" gives "A", but "A", "", "B" with ", " gives "A, , B".
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// Starts with a line break, then has the heading and one line per stage, lowest stage first.
// Without stages only the heading remains.
std::string listing(const char* heading, bool titles) {
    std::string text = std::string("\n") + heading;
    for (const auto& stage : MVLStageManagerUtility::stagesOnPointerScreen())
        text += "\nStage " + std::to_string(stage.number) + ": " +
                join(titles ? stage.windowTitles : stage.apps, ", ");
    return text;
}

ns::Array arrayOf(const std::vector<std::string>& values) {
    ns::Array a;
    for (const auto& v : values) a.emplace_back(v);
    return a;
}

} // namespace

bool MVLStageManagerUtility::stageManagerEnabled() {
    return cachedTest(state().enabled, [](const auto& d) { return domainBool(d, "GloballyEnabled"); });
}

bool MVLStageManagerUtility::stageManagerEnabledButHiding() {
    // Hiding counts only while Stage Manager itself is on, because the AutoHide value can stay set
    // after it is switched off.
    return cachedTest(state().hiding,
                      [](const auto& d) { return domainBool(d, "GloballyEnabled") && domainBool(d, "AutoHide"); });
}

void MVLStageManagerUtility::forgetAnswers() { state() = State{}; }

// ---- Stages read from the window list ---------------------------------------

std::vector<MVLStageManagerUtility::Stage> MVLStageManagerUtility::stagesOnScreen(const ns::Rect& screenGlobal) {
    const auto list = cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, cg::kNullWindowID);
    std::vector<ns::Rect> icons;
    // An icon belongs to the screen that holds its centre, so one that straddles two screens is
    // not judged by its edges.
    for (const auto& e : list)
        if (isStageIcon(e) && ns::pointInRect({e.bounds.midX(), e.bounds.midY()}, screenGlobal)) icons.push_back(e.bounds);
    // Icons whose rows overlap form one stage.
    std::sort(icons.begin(), icons.end(), [](const ns::Rect& a, const ns::Rect& b) { return a.minY() > b.minY(); });
    // Global y grows downward, so the descending sort puts the lowest icon first and it gets
    // number 1. Icons at y 700-740, 690-730 and 500-540 give two stages: 730 lies below 700, so
    // the first two merge into 690-740, while 540 does not reach 690 and starts stage 2. The merge
    // looks only at the last stage, so it depends on the sort.
    std::vector<Stage> stages;
    for (const ns::Rect& icon : icons) {
        if (!stages.empty() && icon.maxY() > stages.back().thumbnail.minY())
            stages.back().thumbnail = ns::unionRect(stages.back().thumbnail, icon);
        else
            stages.push_back(Stage{static_cast<int>(stages.size()) + 1, icon, {}, {}, {}, {}});
    }
    for (Stage& stage : stages) {
        for (const auto& e : list) {
            // The window manager's own windows are skipped, or the icons would be listed as
            // windows of their stage. A window that touches two thumbnails is listed under both.
            if (e.ownerName == "WindowManager" || !ns::rectsIntersect(e.bounds, stage.thumbnail)) continue;
            stage.windowIDs.push_back(e.number);
            // An untitled window still adds an empty title, which keeps windowTitles and windowIDs
            // matched by index. The apps list has no such match, since repeated owners are left
            // out.
            stage.windowTitles.push_back(e.name.value_or(""));
            if (!stage.firstWindowOwner) stage.firstWindowOwner = e.ownerPID;
            if (std::find(stage.apps.begin(), stage.apps.end(), e.ownerName) == stage.apps.end())
                stage.apps.push_back(e.ownerName);
        }
    }
    return stages;
}

std::vector<MVLStageManagerUtility::Stage> MVLStageManagerUtility::stagesOnPointerScreen() {
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    const auto screen = handler.screenWithMouseCursor();
    if (!screen) return {};
    // The window list uses global coordinates, so the screen's frame must be flipped before it is
    // compared with window bounds.
    return stagesOnScreen(handler.flippedScreenBounds(screen->frame()));
}

// ---- The stages ----------------------------------------------------------------

void MVLStageManagerUtility::toggleRecentApps() {
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    const bool keepActive = defaults.boolForKey("MVLSMKeepActiveWindow");
    std::optional<ax::Element> focused;
    // The focused window is noted before the setting changes, so that the delayed block can bring
    // that same window back to the front.
    if (keepActive) focused = KDMacWinHandler::sharedInstance().getCurrentlyFocusedWindow();
    // Writing a persistent domain replaces all of it, so the current contents are read first and
    // only AutoHide is changed; starting from an empty dictionary would drop the other settings.
    ns::Dictionary domain = defaults.persistentDomainForName(kDomain).value_or(ns::Dictionary{});
    domain["AutoHide"] = ns::Value(!domainBool(domain, "AutoHide"));
    defaults.setPersistentDomain_forName(domain, kDomain);
    state().enabled.readTime = -1;
    if (keepActive)
        ns::dispatchAfter(kKeepActiveWindowDelay,
                          [focused] { KDMacWinHandler::sharedInstance().bringAXUIElementToFront(focused); });
}

std::optional<ns::Dictionary> MVLStageManagerUtility::observeStageManager() { return observeStageManager(false); }

std::optional<ns::Dictionary> MVLStageManagerUtility::observeStageManager(bool logStages) {
    if (!stageManagerEnabled()) return std::nullopt;
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    ns::Dictionary screens;
    for (const ns::Screen& screen : ns::Screen::screens()) {
        // The four arrays run in parallel: index i in each describes the same stage. A screen
        // without stages still gets an entry, with empty arrays.
        ns::Array thumbnails, titles, apps, ids;
        for (const Stage& stage : stagesOnScreen(handler.flippedScreenBounds(screen.frame()))) {
            thumbnails.emplace_back(ns::stringFromRect(stage.thumbnail));
            titles.emplace_back(arrayOf(stage.windowTitles));
            apps.emplace_back(arrayOf(stage.apps));
            ns::Array numbers;
            for (std::int64_t n : stage.windowIDs) numbers.emplace_back(n);
            ids.emplace_back(numbers);
            if (logStages)
                ns::log("Stage " + std::to_string(stage.number) + ": " + join(stage.apps, " & ") + " - " +
                        join(stage.windowTitles, ", "));
        }
        screens[ns::stringFromRect(screen.frame())] =
            ns::Value(ns::Dictionary{{"MVLStageWindows", ns::Value(thumbnails)},
                                     {"MVLWindowTitles", ns::Value(titles)},
                                     {"MVLStageApps", ns::Value(apps)},
                                     {"MVLStageWindowIDs", ns::Value(ids)}});
    }
    return screens;
}

// The items of the "Stages" menu, highest stage first. Menus are a later
// facility: until they exist the items are logged and answered, and the
// menu is popped up at the pointer once it can be.
std::vector<MVLStageManagerUtility::StageMenuItem> MVLStageManagerUtility::showStageContextMenu() {
    auto stages = stagesOnPointerScreen();
    std::vector<StageMenuItem> items;
    for (auto it = stages.rbegin(); it != stages.rend(); ++it) {
        StageMenuItem item{join(it->apps, " & "), std::nullopt, it->number};
        // The icon path stays unset when the stage has no window or no running application is
        // found for the process.
        if (it->firstWindowOwner)
            if (auto app = ns::RunningApplication::withProcessIdentifier(*it->firstWindowOwner))
                item.iconPath = app->bundlePath();
        ns::log("Stages: " + item.title);
        items.push_back(std::move(item));
    }
    return items;
}

void MVLStageManagerUtility::activateStageFromMenu(const StageMenuItem& item) {
    activateStageWithNumber(item.representedObject);
}

// Steps first, then activates: with three stages the numbers run 1, 2, 3, 1. With no stage the
// counter becomes 1 and the activation finds nothing to raise.
void MVLStageManagerUtility::cycle() {
    const int count = static_cast<int>(stagesOnPointerScreen().size());
    State& s = state();
    if (++s.stageCounter > count) s.stageCounter = 1;
    activateStageWithNumber(s.stageCounter);
}

// Activates first, then steps down: from a fresh counter with three stages the numbers run 3, 2,
// 1, and the counter at 0 makes the next call start from the top again.
void MVLStageManagerUtility::cycleBackward() {
    State& s = state();
    if (s.stageCounter < 1) s.stageCounter = static_cast<int>(stagesOnPointerScreen().size());
    activateStageWithNumber(s.stageCounter);
    --s.stageCounter;
}

std::string MVLStageManagerUtility::currentWindowsOnStages() { return listing("Windows on Screen", true); }

std::string MVLStageManagerUtility::currentAppsOnStages() { return listing("Apps on Screen", false); }

void MVLStageManagerUtility::activateStageWithNumber(int number) { activateStageWithNumber_countFromTop(number, false); }

void MVLStageManagerUtility::activateStageWithNumber_countFromTop(int number, bool countFromTop) {
    State& s = state();
    const double sinceLast = ns::now() - s.lastActivation;
    // Stage Manager needs a moment between two switches.
    const double wait = sinceLast < kActivationSpacing ? sinceLast : 0;
    s.lastActivation = ns::now();
    ns::dispatchAfter(wait, [number, countFromTop] {
        // The stages are read when the block runs, not when it is queued, so the number is applied
        // to the strip as it is by then.
        const auto stages = stagesOnPointerScreen();
        const int count = static_cast<int>(stages.size());
        // Stages are stored from the bottom up. With four stages, number 1 is index 0, or index 3
        // when counted from the top.
        const int index = countFromTop ? count - number : number - 1;
        if (index < 0 || index >= count || stages[static_cast<std::size_t>(index)].windowIDs.empty()) return;
        KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
        handler.bringAXUIElementToFront(
            handler.getAXWindowWithWindowID(stages[static_cast<std::size_t>(index)].windowIDs.front()));
    });
}

// Takes one name per line in each text. One matching application or title is enough, and the
// lowest matching stage wins; without a match nothing is activated.
void MVLStageManagerUtility::activateStageWithApps_andWindows(const std::string& apps, const std::string& windows) {
    const auto wantedApps = splitLines(apps);
    const auto wantedWindows = splitLines(windows);
    for (const Stage& stage : stagesOnPointerScreen())
        if (containsAny(stage.apps, wantedApps) || containsAny(stage.windowTitles, wantedWindows)) {
            activateStageWithNumber(stage.number);
            return;
        }
}
