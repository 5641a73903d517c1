#include "platform/quartz/WindowList.h"

#include "platform/sim/Desktop.h"

#include <algorithm>

namespace cg {

namespace {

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

WindowInfo describe(const sim::Desktop& d, const sim::Window& w) {
    WindowInfo info;
    info.number = w.number;
    const sim::Application* app = d.application(w.owner);
    info.ownerName = app ? app->name : std::string();
    info.ownerPID = w.owner;
    if (d.screenRecordingGranted() || w.owner == d.ownPid()) info.name = w.title;
    info.layer = w.layer;
    info.bounds = w.frame;
    info.alpha = w.alpha;
    info.isOnScreen = d.isOnScreen(w.number);
    return info;
}

} // namespace

std::vector<WindowInfo> windowListCopyWindowInfo(WindowListOption options, WindowID relative) {
    sim::Desktop& d = sim::Desktop::current();
    d.addTrace("CG windowList " + optionText(options) +
               (relative != kNullWindowID ? " relativeTo #" + std::to_string(relative) : std::string()));
    d.settle();
    const std::vector<sim::WindowNumber> order = d.windowOrder();
    const bool including = options & kWindowListOptionIncludingWindow;
    const bool above = options & kWindowListOptionOnScreenAboveWindow;
    const bool below = options & kWindowListOptionOnScreenBelowWindow;
    const auto relIt = std::find(order.begin(), order.end(), relative);
    const bool relFound = relative != kNullWindowID && relIt != order.end();

    std::vector<sim::WindowNumber> picked;
    for (auto it = order.begin(); it != order.end(); ++it) {
        const sim::WindowNumber n = *it;
        const bool isRel = relFound && n == relative;
        bool take = false;
        if (options & kWindowListOptionOnScreenOnly) {
            take = d.isOnScreen(n) || (including && isRel);
        } else if (above || below) {
            if (relative == kNullWindowID) take = d.isOnScreen(n);
            else if (!relFound) take = false;
            else if (isRel) take = including;
            else take = d.isOnScreen(n) && ((above && it < relIt) || (below && it > relIt));
        } else if (including) {
            take = isRel;
        } else {
            take = true;
        }
        if (take) picked.push_back(n);
    }
    std::vector<WindowInfo> out;
    for (sim::WindowNumber n : picked) {
        const sim::Window* w = d.window(n);
        if (!w || ((options & kWindowListExcludeDesktopElements) && w->desktopElement)) continue;
        out.push_back(describe(d, *w));
    }
    return out;
}

std::vector<WindowInfo> windowListCreateDescriptionFromArray(const std::vector<WindowID>& windows) {
    sim::Desktop& d = sim::Desktop::current();
    std::string entry = "CG windowDescription";
    for (WindowID n : windows) entry += " #" + std::to_string(n);
    d.addTrace(entry);
    std::vector<WindowInfo> out;
    for (WindowID n : windows)
        if (const sim::Window* w = d.window(n)) out.push_back(describe(d, *w));
    return out;
}

} // namespace cg
