/*
 * Answers window list queries from the backend's window order and descriptions. Each query is
 * first recorded as a trace entry, then windows are chosen by number and each is turned into a
 * WindowInfo. Windows the backend no longer knows are skipped along the way.
 */
#include "platform/quartz/WindowList.h"

#include "platform/quartz/Backend.h"

#include <algorithm>

namespace cg {

namespace {

// Used for the trace entry: options 17 (1 + 16) give "onScreenOnly excludeDesktopElements", and 0
// gives "all".
std::string optionText(WindowListOption o) {
    std::string text;
    auto add = [&](WindowListOption bit, const char* name) {
        if (!(o & bit)) return;
        if (!text.empty()) text += ' ';
        text += name;
    };
    add(kWindowListOptionOnScreenOnly, "onScreenOnly");
    add(kWindowListOptionOnScreenAboveWindow, "aboveWindow");
    add(kWindowListOptionOnScreenBelowWindow, "belowWindow");
    add(kWindowListOptionIncludingWindow, "includingWindow");
    add(kWindowListExcludeDesktopElements, "excludeDesktopElements");
    return text.empty() ? "all" : text;
}

WindowInfo describe(const WindowDescription& w) {
    WindowInfo info;
    info.number = w.number;
    info.ownerName = w.ownerName;
    info.ownerPID = w.owner;
    // Without the permission the name stays unset rather than empty, so a caller can tell a
    // withheld name from an empty title.
    if (backend().screenCaptureGranted() || w.owner == backend().ownProcess()) info.name = w.title;
    info.layer = w.layer;
    info.bounds = w.bounds;
    info.alpha = w.alpha;
    info.isOnScreen = w.onScreen;
    return info;
}

bool isOnScreen(WindowID n) {
    const auto w = backend().window(n);
    return w && w->onScreen;
}

} // namespace

std::vector<WindowInfo> windowListCopyWindowInfo(WindowListOption options, WindowID relative) {
    backend().recordRequest("CG windowList " + optionText(options) +
                            (relative != kNullWindowID ? " relativeTo #" + std::to_string(relative) : std::string()));
    const std::vector<WindowID> order = backend().windowOrder();
    const bool including = options & kWindowListOptionIncludingWindow;
    const bool above = options & kWindowListOptionOnScreenAboveWindow;
    const bool below = options & kWindowListOptionOnScreenBelowWindow;
    // Later comparisons with relIt use positions in this one vector, so order must not change
    // until the loop ends.
    const auto relIt = std::find(order.begin(), order.end(), relative);
    const bool relFound = relative != kNullWindowID && relIt != order.end();

    std::vector<WindowID> picked;
    for (auto it = order.begin(); it != order.end(); ++it) {
        const WindowID n = *it;
        const bool isRel = relFound && n == relative;
        bool take = false;
        // On-screen only is tested first and so overrides above and below when they are combined.
        if (options & kWindowListOptionOnScreenOnly) {
            take = isOnScreen(n) || (including && isRel);
        } else if (above || below) {
            // For the order 5, 8, 3, all on screen, and relative window 8, above picks 5, below
            // picks 3, and above with including picks 5 and 8. A relative window missing from the
            // order picks nothing.
            if (relative == kNullWindowID) take = isOnScreen(n);
            else if (!relFound) take = false;
            else if (isRel) take = including;
            else take = isOnScreen(n) && ((above && it < relIt) || (below && it > relIt));
        } else if (including) {
            take = isRel;
        } else {
            take = true;
        }
        if (take) picked.push_back(n);
    }
    std::vector<WindowInfo> out;
    for (WindowID n : picked) {
        const auto w = backend().window(n);
        // Desktop elements are dropped last, so even the relative window goes if it is one.
        if (!w || ((options & kWindowListExcludeDesktopElements) && w->desktopElement)) continue;
        out.push_back(describe(*w));
    }
    return out;
}

// A number given twice is described twice. The trace entry names all the requested numbers,
// including unknown ones.
std::vector<WindowInfo> windowListCreateDescriptionFromArray(const std::vector<WindowID>& windows) {
    std::string entry = "CG windowDescription";
    for (WindowID n : windows) entry += " #" + std::to_string(n);
    backend().recordRequest(entry);
    std::vector<WindowInfo> out;
    for (WindowID n : windows)
        if (const auto w = backend().window(n)) out.push_back(describe(*w));
    return out;
}

} // namespace cg
