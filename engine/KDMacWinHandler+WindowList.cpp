// The window-list side of a window's identity: its number, found from an
// Accessibility element by size and (when readable) title, its bounds by
// number, and the other vendor's taskbar strip seen along the way.

#include "engine/AXAttributeNames.h"
#include "engine/KDApiAccess.h"
#include "engine/WindowElement.h"
#include "engine/KDMacWinHandler.h"
#include "engine/OSVersion.h"
#include "platform/appkit/Workspace.h"
#include "platform/carbon/ProcessManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UTF8.h"

#include <fnmatch.h>

#include <algorithm>
#include <limits>
#include <regex>
#include <sstream>
#include <unordered_map>

namespace {

// Ties three views of a window together: its Accessibility element, its entry in the window
// server's list, and the title of the window being dragged. On-screen entries come front to back
// and the first match wins, so among equals the frontmost window is the answer. Single look-ups
// fetch a fresh list; a WindowNumberScope lets several share one. Failed look-ups give -1, an
// empty rectangle or an empty optional, which callers have to expect. The rules for comparing
// titles depend on canRecordScreen and chromeLikeApps, so setUp must have run first.
constexpr cg::WindowListOption kOnScreenWindows =
    cg::kWindowListOptionOnScreenOnly | cg::kWindowListExcludeDesktopElements;

// An empty prefix fits every text, so a browser-like window listed under an empty name is in
// effect matched by its size alone.
bool beginsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Browser-like applications add a two-character mark to the list name; the
// title is compared with the rest. Characters, not bytes, so a name ending
// in a non-ASCII letter is not cut in the middle.
std::string withoutLastTwoCharacters(const std::string& name) {
    // Holds the byte offset at which each character begins.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (!ns::isContinuationByte(name[i])) starts.push_back(i);
    // A name of one or two characters is returned whole; cutting it would leave an empty prefix
    // that fits every title.
    if (starts.size() < 3) return name;
    // "Café x" has characters starting at bytes 0, 1, 2, 3, 5 and 6. The last but one starts at 5,
    // so the first five bytes, "Café", remain.
    return name.substr(0, starts[starts.size() - 2]);
}

// Entries are prefixes, so "com.google.Chrome" also covers "com.google.Chrome.canary". An
// application without an identifier counts as not browser-like.
bool isChromeLike(const std::optional<std::string>& bundleId, const std::vector<std::string>& chromeLikeApps) {
    return bundleId && std::any_of(chromeLikeApps.begin(), chromeLikeApps.end(),
                                   [&](const std::string& prefix) { return beginsWith(*bundleId, prefix); });
}

// Names are in the list only with the Screen Recording permission, which
// exists from 10.15 on; without it titles are not compared at all.
bool titlesReadable(bool canRecordScreen) { return canRecordScreen || !engine::runningOnAtLeast(10, 15); }

// The heights are compared exactly: 24 is a strip and 25 is not. The first pass of
// getWindowNumberUbar leaves such entries out; its second pass does not.
bool isStripHeight(double h) { return h == 37 || h == 22 || h == 24; }
bool isOverlayLayer(int layer) { return layer == 750 || layer == 500; }

std::optional<carbon::ProcessSerialNumber> activeProcess() {
    const ns::Dictionary active = ns::Workspace::shared().activeApplication();
    const auto low = active.find("NSApplicationProcessSerialNumberLow");
    const auto high = active.find("NSApplicationProcessSerialNumberHigh");
    // Both halves are needed. Without them ownedBy says no to each entry, and look-ups by owner
    // end without a match.
    if (low == active.end() || high == active.end()) return std::nullopt;
    // The structure takes the high half first, so the two values must stay in this order.
    return carbon::ProcessSerialNumber{static_cast<std::uint32_t>(high->second.integerValue()),
                                       static_cast<std::uint32_t>(low->second.integerValue())};
}

bool ownedBy(const cg::WindowInfo& entry, const std::optional<carbon::ProcessSerialNumber>& process) {
    carbon::ProcessSerialNumber psn;
    // The order of the tests matters: psn is compared only after the call has reported success and
    // filled it.
    return process && carbon::getProcessForPID(entry.ownerPID, &psn) == carbon::noErr && psn == *process;
}

// The dragged window's title against a list name, as the drag looks it up.
bool movingTitleMatches(const cg::WindowInfo& entry, const std::optional<std::string>& movingTitle, bool chrome) {
    // A nameless entry is compared as the text NIL, so outside the browser-like case it matches no
    // dragged title but that very text.
    const std::string name = entry.name.value_or("NIL");
    if (!movingTitle) return false;
    if (chrome) return beginsWith(*movingTitle, withoutLastTwoCharacters(name));
    return name == *movingTitle;
}

} // namespace

std::int64_t KDMacWinHandler::getWindowNumberForAXUIElementRef(const std::optional<ax::Element>& window) {
    // No size is handed on, so the other overload reads it and sets the element's time-out itself.
    return getWindowNumberForAXUIElementRef(window, std::nullopt);
}

// Makes this scope the handler's current one and remembers the one before it, so scopes can be
// nested. No list is fetched yet; that waits for the first look-up. The handler keeps a plain
// pointer to the scope, so scopes must end in the reverse order of their creation, as local
// variables do.
KDMacWinHandler::WindowNumberScope::WindowNumberScope(KDMacWinHandler& handler, std::vector<ax::Element> windows)
    : handler_(handler), outer_(handler.windowNumberScope_), windows_(std::move(windows)) {
    handler_.windowNumberScope_ = this;
}

// Puts back the outer scope rather than none, so numbers it has already gathered stay in use after
// an inner scope ends.
KDMacWinHandler::WindowNumberScope::~WindowNumberScope() { handler_.windowNumberScope_ = outer_; }

namespace {

// A list entry's name (or its lack of one) and size as one key; the size
// alone without a name.
std::string nameAndSizeKey(const std::optional<std::string>* name, ns::Size size) {
    std::string key;
    // The leading mark keeps an empty name apart from a missing one: the first gives the byte 2
    // alone, the second the byte 1. A null pointer adds nothing, which makes the key for a look-up
    // by size.
    if (name) key = *name ? '\x02' + **name : std::string(1, '\x01');
    key.push_back('\0');
    // The raw bytes of the size are used instead of a printed number, so nothing is rounded and
    // sizes that differ slightly get different keys.
    key.append(reinterpret_cast<const char*>(&size.width), sizeof size.width);
    key.append(reinterpret_cast<const char*>(&size.height), sizeof size.height);
    return key;
}

} // namespace

KDMacWinHandler::WindowNumberMatching KDMacWinHandler::windowNumberMatching() {
    // The rules follow the frontmost application, not the owner of the window that is looked up.
    const auto front = frontmostAppIdentifier();
    return {isChromeLike(front, chromeLikeApps), front && beginsWith(*front, "com.apple.iChat"),
            titlesReadable(canRecordScreen)};
}

std::int64_t KDMacWinHandler::getWindowNumberForAXUIElementRef(const std::optional<ax::Element>& window,
                                                               std::optional<ns::Size> knownSize) {
    // Without an element there is no size to match; any window of zero size
    // would otherwise answer.
    if (!window) return -1;
    // A scope may answer -1, and that stands as the answer. The scan below runs only when the
    // element is not one the scope was made for.
    if (windowNumberScope_)
        if (const auto n = numberInScope(*windowNumberScope_, *window)) return *n;
    const auto list = cg::windowListCopyWindowInfo(kOnScreenWindows, cg::kNullWindowID);
    const auto title = windowNameForElement(window);
    // A caller that read the size itself has set the window's time-out for
    // the operation it runs, which this look-up leaves in force.
    if (!knownSize) {
        // Set before the size is read, so that an application that does not respond holds up the
        // reading no longer than this.
        ax::setMessagingTimeout(*window, settings.QLNWindowSnappingTimeout);
        knownSize = WindowElement(window).size();
    }
    // An unreadable size becomes zero by zero, which no window of ordinary size equals, so the
    // result is then normally -1.
    return windowNumberInList(list, title, knownSize.value_or(ns::Size{}), windowNumberMatching());
}

std::optional<std::int64_t> KDMacWinHandler::numberInScope(WindowNumberScope& scope, const ax::Element& window) {
    // The first look-up works out the numbers of all the scope's windows from one list; later ones
    // just read the map. Windows opened or resized after that are not noticed while the scope
    // lasts.
    if (!scope.numbers_) {
        auto& numbers = scope.numbers_.emplace();
        const auto list = cg::windowListCopyWindowInfo(kOnScreenWindows, cg::kNullWindowID);
        const WindowNumberMatching how = windowNumberMatching();
        // The first entry of each name and size, and of each size, in list
        // order, as the scan of one look-up finds it; the prefix rules of
        // some applications are left to that scan.
        const bool indexed = !how.chrome && !how.messages;
        std::unordered_map<std::string, std::int64_t> byNameAndSize;
        std::unordered_map<std::string, std::int64_t> bySize;
        if (indexed)
            for (const cg::WindowInfo& entry : list) {
                // emplace keeps the first entry for a key. If windows 12 and 15 share name and
                // size and 12 is listed first, 12 is the answer, as it is in windowNumberInList.
                byNameAndSize.emplace(nameAndSizeKey(&entry.name, entry.bounds.size),
                                      entry.number);
                bySize.emplace(nameAndSizeKey(nullptr, entry.bounds.size), entry.number);
            }
        for (const ax::Element& w : scope.windows_) {
            const auto title = windowNameForElement(w);
            ax::setMessagingTimeout(w, settings.QLNWindowSnappingTimeout);
            const ns::Size size = WindowElement(w).size().value_or(ns::Size{});
            std::int64_t number = -1;
            if (!indexed) {
                number = windowNumberInList(list, title, size, how);
            } else if (how.compareTitles && title) {
                // With readable names and a title, both name and size have to agree; there is no
                // second try by size alone.
                const auto it = byNameAndSize.find(nameAndSizeKey(&title, size));
                if (it != byNameAndSize.end()) number = it->second;
            } else {
                // Reached when names cannot be read or the element has no title, the cases in
                // which the scan goes by size too.
                const auto it = bySize.find(nameAndSizeKey(nullptr, size));
                if (it != bySize.end()) number = it->second;
            }
            // A -1 is stored as well, so a window without a match is not searched for again within
            // the scope.
            numbers.emplace(w, number);
        }
    }
    const auto it = scope.numbers_->find(window);
    if (it == scope.numbers_->end()) return std::nullopt;
    return it->second;
}

std::int64_t KDMacWinHandler::windowNumberInList(const std::vector<cg::WindowInfo>& list,
                                                 const std::optional<std::string>& title, ns::Size size,
                                                 const WindowNumberMatching& how) {
    const bool chrome = how.chrome, messages = how.messages, compareTitles = how.compareTitles;
    for (const cg::WindowInfo& entry : list) {
        if (compareTitles) {
            if (chrome) {
                // A nameless entry skips the title test and is judged by size. A named one needs a
                // title that starts with its shortened name: the entry "Inbox*a" is cut to "Inbox"
                // and fits the title "Inbox - Mail".
                if (entry.name) {
                    const std::string prefix = withoutLastTwoCharacters(*entry.name);
                    if (!title || !beginsWith(*title, prefix)) continue;
                }
            } else if (title && entry.name != title) {
                if (!messages) continue;
                if (entry.name && beginsWith(*title, *entry.name)) continue;
            }
        }
        // Sizes must be equal exactly, and the title alone is never enough for a match.
        if (entry.bounds.size == size) return entry.number;
    }
    return -1;
}

// Looks for the dragged window among those of the active process, strictly at first, then with a
// looser second pass. On request the first pass also looks for the taskbar and updates the two
// taskbarStrip fields; with false they are left untouched.
std::int64_t KDMacWinHandler::getWindowNumberUbar(bool lookForTaskbar) {
    const auto active = activeProcess();
    const auto list = cg::windowListCopyWindowInfo(kOnScreenWindows, cg::kNullWindowID);
    const bool chrome = isChromeLike(frontmostAppIdentifier(), chromeLikeApps);
    bool taskbarSeen = false;
    // True once nothing but the window itself is left to find, which allows the first pass to stop
    // early.
    bool settled = !lookForTaskbar;
    if (lookForTaskbar) taskbarStripActive = false;

    ns::Size size;
    // Without the permission names cannot identify the window, so the dragged element's size takes
    // their place.
    if (!canRecordScreen) {
        size = WindowElement(theMovingWindow).size().value_or(ns::Size{});
    }
    const bool compareTitles = titlesReadable(canRecordScreen);

    std::optional<std::int64_t> kept;
    for (const cg::WindowInfo& entry : list) {
        // Tested before the owner check, since the taskbar belongs to another process and would be
        // skipped by it.
        if (!settled && beginsWith(entry.ownerName, "uBar")) {
            // The stored height is the strip's own plus 2, so a strip of 40 is kept as 42.
            taskbarStripHeight = entry.bounds.height() + 2;
            taskbarStripActive = true;
            taskbarSeen = settled = true;
        }
        if (!ownedBy(entry, active)) continue;
        if (compareTitles && !movingTitleMatches(entry, movingWindowTitle, chrome)) continue;
        if (isStripHeight(entry.bounds.height())) continue;
        if (!canRecordScreen && entry.bounds.size != size) continue;
        if (isOverlayLayer(entry.layer)) continue;
        // The pass goes on only to look for the taskbar; the first match,
        // the frontmost, stays the answer.
        if (!kept) kept = entry.number;
        // Reached only by an entry that passed every test, so the loop ends at the first match
        // unless the taskbar is still being looked for.
        if (settled) break;
    }
    // The whole list was walked without finding the taskbar, so a height from an earlier call must
    // not linger.
    if (lookForTaskbar && !taskbarSeen) {
        taskbarStripHeight = 0;
        taskbarStripActive = false;
    }
    if (kept) return *kept;

    // The fallback asks for neither title nor size: the active process's first entry outside the
    // overlay layers will do.
    for (const cg::WindowInfo& entry : list) {
        if (!ownedBy(entry, active) || isOverlayLayer(entry.layer)) continue;
        // When names are readable, a nameless entry is accepted up to layer 50 and passed over
        // from 51 on.
        if (compareTitles && !entry.name && entry.layer >= 51) continue;
        return entry.number;
    }
    return -1;
}

// The result depends on movingWindowTitle, which is why checkTitlebarOnce sets that field just
// before calling this.
std::int64_t KDMacWinHandler::getWindowNumber() { return getWindowNumberUbar(false); }

ns::Rect KDMacWinHandler::getPositionForWindowID(std::int32_t windowNumber) {
    // Lets a caller pass on the -1 of a failed look-up: it gets an empty rectangle, which
    // checkTitlebarOnce can then turn down by its size.
    if (windowNumber <= 0) return {};
    const auto number = static_cast<cg::WindowID>(windowNumber);
    for (const cg::WindowInfo& entry : cg::windowListCreateDescriptionFromArray({number}))
        if (entry.number == number) return entry.bounds;
    return {};
}

std::optional<std::string> KDMacWinHandler::windowNameForElement(const std::optional<ax::Element>& element) {
    return WindowElement(element).title();
}

bool KDMacWinHandler::isWindowStillOpen(std::int64_t windowNumber) {
    // Only windows on screen are listed, so a minimized window counts as not open here although it
    // still exists.
    const auto list = cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, cg::kNullWindowID);
    return std::any_of(list.begin(), list.end(), [&](const cg::WindowInfo& entry) {
        return static_cast<std::int64_t>(entry.number) == windowNumber;
    });
}

// ---- Descriptions, patterns and the installed applications ------------------

std::optional<cg::WindowInfo> KDMacWinHandler::getWindowDescriptionForWindowID(std::int64_t windowNumber) {
    // The range is tested before the cast because window numbers have 32 bits: 4294967301 would be
    // cut to 5 and describe some other window.
    if (windowNumber <= 0 || windowNumber > std::numeric_limits<cg::WindowID>::max()) return std::nullopt;
    const auto list = cg::windowListCreateDescriptionFromArray({static_cast<cg::WindowID>(windowNumber)});
    if (list.empty()) return std::nullopt;
    return list.front();
}

ns::Rect KDMacWinHandler::getWindowPosition() {
    const auto active = activeProcess();
    const bool chrome = isChromeLike(frontmostAppIdentifier(), chromeLikeApps);
    for (const cg::WindowInfo& entry : cg::windowListCopyWindowInfo(kOnScreenWindows, cg::kNullWindowID))
        if (ownedBy(entry, active) && movingTitleMatches(entry, movingWindowTitle, chrome)) return entry.bounds;
    return {};
}

ns::Rect KDMacWinHandler::getWindowLiveRectForFocusedWindow() {
    // getPositionForWindowID takes a signed 32-bit number, so a larger value is refused here
    // rather than changed by the cast.
    if (liveRectWindowNumber <= 0 || liveRectWindowNumber > std::numeric_limits<std::int32_t>::max()) return {};
    return getPositionForWindowID(static_cast<std::int32_t>(liveRectWindowNumber));
}

std::vector<ax::Pid> KDMacWinHandler::getProcessIdentifiersForApplicationsThatContainWindowsWithTitle(
    const std::string& title) {
    const auto front = ns::Workspace::shared().frontmostApplication();
    const bool chrome = front && isChromeLike(front->bundleIdentifier(), chromeLikeApps);
    std::vector<ax::Pid> owners;
    for (const cg::WindowInfo& entry : cg::windowListCopyWindowInfo(kOnScreenWindows, cg::kNullWindowID)) {
        if (entry.layer == 750 || !entry.name) continue;
        const ns::Rect& b = entry.bounds;
        // Both limits must hold: an entry 24 high and 49 wide is left out, one 24 high and 50 wide
        // is kept.
        if ((b.height() == 22 || b.height() == 24) && b.width() < 50) continue;
        const bool frontmostWindow = front && entry.ownerPID == front->processIdentifier();
        // The shortened-name rule applies just to windows of a browser-like frontmost application.
        // For the others fnmatch takes the list name as the pattern and the title as the text, and
        // 0 means a match.
        const bool matches = chrome && frontmostWindow
                                 ? beginsWith(title, withoutLastTwoCharacters(*entry.name))
                                 : ::fnmatch(title.c_str(), entry.name->c_str(), 0) == 0;
        // Each process is entered once, at the place of its frontmost matching window.
        if (matches && std::find(owners.begin(), owners.end(), entry.ownerPID) == owners.end())
            owners.push_back(entry.ownerPID);
    }
    return owners;
}

bool KDMacWinHandler::isIgnoredApp_excludeList(const std::string& name, const std::optional<std::string>& excludeList) {
    // Without an exclude list the answer is no at once, and the patterns of
    // windowSwitcherIgnoreList are not tried either.
    if (!excludeList) return false;
    std::vector<std::string> patterns;
    std::istringstream lines(*excludeList);
    for (std::string line; std::getline(lines, line);) patterns.push_back(line);
    patterns.insert(patterns.end(), windowSwitcherIgnoreList.begin(), windowSwitcherIgnoreList.end());
    // The added hyphen marks the end of the name: "^Mail-" fits the application Mail, whose
    // subject is "Mail-", but not Mailbox.
    const std::string subject = name + "-";
    for (const std::string& pattern : patterns) {
        // An empty pattern would be found in every name, so a blank line in the list would
        // otherwise exclude all applications.
        if (pattern.empty()) continue;
        try {
            // The search accepts a match anywhere in the subject, so a pattern needs its own
            // anchors. The expression is built inside the try because a malformed one throws
            // there; it is logged and the remaining patterns still count.
            if (std::regex_search(subject, std::regex(pattern))) return true;
        } catch (const std::regex_error&) {
            ns::log("Ignored an unreadable application pattern: " + pattern);
        }
    }
    return false;
}

bool KDMacWinHandler::isMissionControlActive() {
    const auto list = cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, cg::kNullWindowID);
    return std::any_of(list.begin(), list.end(),
                       [](const cg::WindowInfo& e) { return e.ownerName == "Dock" && !e.name; });
}

std::string KDMacWinHandler::getWindowListDescription() {
    std::string text;
    for (const cg::WindowInfo& entry : cg::windowListCopyWindowInfo(kOnScreenWindows, cg::kNullWindowID))
        text += entry.ownerName + " - " + entry.name.value_or("(null)") + " - " + std::to_string(entry.layer) + "\n";
    return text;
}

// The search for application bundles answers later: the list is empty until
// queryFinish has the results.
std::vector<ns::Dictionary> KDMacWinHandler::listOfInstalledApps() { return {}; }

void KDMacWinHandler::queryFinish(const std::vector<std::pair<std::string, std::string>>& namesAndPaths) {
    // Each result replaces the previous one, so a repeated search does not list applications
    // twice.
    installedApps.clear();
    for (const auto& [name, path] : namesAndPaths)
        installedApps.push_back(ns::Dictionary{{"n", ns::Value(name)}, {"p", ns::Value(path)}});
}

std::vector<ax::Element> KDMacWinHandler::getAllStandardWindows() { return {}; }

void KDMacWinHandler::findAppWithName(const std::string&) {}
