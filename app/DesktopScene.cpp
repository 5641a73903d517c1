/*
 * Copies the current simulated desktop into plain values that a picture can be drawn from.
 * Displays, Dock, windows, frontmost application, pointer, status items and menus are read in one
 * pass from the same desktop object, and the clock text comes from the run-time clock through a
 * small helper. The Dock stays unset and the frontmost name empty when the desktop reports none.
 */
#include "app/DesktopScene.h"

#include "platform/foundation/Clock.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/WindowRenderer.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace quillane {

namespace {

// The menu-bar clock, in UTC: the virtual clock has no time zone.
std::string clockText(ns::AbsoluteTime t) {
    // floor rounds towards the past for times before 1970 too, where the cast alone would round
    // towards zero: -0.5 becomes -1, not 0.
    const std::time_t unix = static_cast<std::time_t>(std::floor(ns::unixTimeFromAbsolute(t)));
    std::tm tm{};
    gmtime_r(&unix, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%a %d %b %H:%M", &tm);
    return buf;
}

} // namespace

DesktopScene sceneOfCurrentDesktop() {
    const sim::Desktop& desk = sim::Desktop::current();
    DesktopScene scene;
    for (const sim::Display* d : desk.displays())
        scene.displays.push_back({d->id, d->name, d->frame, desk.menuBarHeight(d->id)});
    if (const auto frame = desk.dockFrame()) {
        SceneDock dock;
        dock.frame = *frame;
        dock.autoHide = desk.dock() && desk.dock()->autoHide;
        for (const sim::Application* a : desk.applications())
            if (a->policy == sim::ActivationPolicy::Regular && !a->terminated) dock.apps.push_back(a->name);
        scene.dock = dock;
    }
    const std::optional<sim::WindowNumber> key = desk.keyWindow();
    std::vector<sim::WindowSummary> windows = desk.windowsFrontToBack(true);
    scene.windows.reserve(windows.size());
    // The loop takes w by non-const reference so that the names can be moved out of this temporary
    // list; the number, frame and flags stay readable after the moves.
    for (auto& w : windows) {
        const sim::WindowLook look = sim::lookOfWindow(desk, w.number, key);
        scene.windows.push_back({static_cast<int>(w.number), std::move(w.appName), std::move(w.title), w.frame, w.focused, w.layer,
                                 look.alpha, look.titled, look.shadow, look.opaque, sim::contentOfWindow(desk, w.number)});
    }
    if (const auto front = desk.frontmostPid())
        if (const sim::Application* app = desk.application(*front)) scene.frontmostApp = app->name;
    scene.titleBarHeight = sim::kTitleBarHeight;
    scene.pointer = desk.pointer();
    scene.clock = clockText(ns::now());
    for (const auto& item : desk.menuServer().shownStatusItems())
        scene.statusItems.push_back({item.frame, item.look.image ? item.look.image->name : std::string(),
                                     item.look.image && item.look.image->isTemplate, item.look.highlighted,
                                     item.look.appearsDisabled});
    scene.menus = desk.menuServer().shownMenus();
    return scene;
}

} // namespace quillane
