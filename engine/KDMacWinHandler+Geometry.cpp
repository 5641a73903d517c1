// Screens as the platform reports them now, handed to the pure geometry.
// Nothing is cached: a display change needs no notification here, and the
// screen order of the platform is the order every lookup tests.

#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"
#include "engine/OSVersion.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/MenuBarState.h"

#include <algorithm>

namespace {

// Translates between the platform's screens and the plain values and indices that the engine
// functions work on. A lookup reads the screen list, copies it into values in the same order, lets
// an engine function decide, and turns a resulting index back into a screen through screenAt. An
// index therefore has meaning only against a list in that same order. currentScreenLayout adds the
// menu bar, Dock, Stage Manager and taskbar strip state for decisions that need more than the
// frames.
std::vector<engine::ScreenValue> screenValues(const std::vector<ns::Screen>& screens) {
    std::vector<engine::ScreenValue> values;
    values.reserve(screens.size());
    for (const ns::Screen& s : screens)
        values.push_back({s.frame(), s.visibleFrame(), s.auxiliaryTopLeftArea().width()});
    return values;
}

// A screen whose display went away is no longer in the list and counts as
// no screen.
std::optional<engine::ScreenIndex> indexOf(const std::vector<ns::Screen>& screens, const std::optional<ns::Screen>& screen) {
    if (!screen) return std::nullopt;
    const auto it = std::find(screens.begin(), screens.end(), *screen);
    if (it == screens.end()) return std::nullopt;
    // The distance from the start is the index of the same display in the converted values,
    // because screenValues keeps the order.
    return static_cast<engine::ScreenIndex>(it - screens.begin());
}

std::optional<ns::Screen> screenAt(const std::vector<ns::Screen>& screens, std::optional<engine::ScreenIndex> i) {
    // Covers both no answer and an index past the end, which can arise when the list and the
    // layout are read one after the other and a display goes away in between.
    if (!i || *i >= screens.size()) return std::nullopt;
    return screens[*i];
}

} // namespace

// Gathers platform state and the handler's own fields into one value, so that the engine functions
// can work from their arguments alone. Each call reads everything anew; a caller that needs
// several consistent answers should keep one layout and pass it on, as the drag check does.
engine::ScreenLayout KDMacWinHandler::currentScreenLayout() {
    engine::ScreenLayout layout;
    layout.screens = screenValues(ns::Screen::screens());
    layout.menuBar.visible = ns::menuBarVisible();
    layout.menuBar.systemAtLeast12 = engine::runningOnAtLeast(12);
    layout.menuBar.mainMenuBarHeight = ns::mainMenuBarHeight();
    // The handler's own stored height, handed on beside the height the platform reports now. The
    // two are separate fields and must not be swapped.
    layout.menuBar.menubarHeight = menubarHeight;
    layout.menuBar.screensHaveSeparateSpaces = multipleMenubarsOnMavericks();
    layout.dockOnLeft = isDockOnLeft();
    layout.stageManagerEnabled = MVLStageManagerUtility::stageManagerEnabled();
    layout.stageManagerEnabledButHiding = MVLStageManagerUtility::stageManagerEnabledButHiding();
    layout.stageManagerLeftGap = stageManagerLeftGap;
    layout.taskbarStripActive = taskbarStripActive;
    layout.taskbarStripHeight = taskbarStripHeight;
    return layout;
}

// The short form takes Stage Manager into account; a caller that wants the frame without that uses
// the longer form with false.
ns::Rect KDMacWinHandler::getReallyVisibleFrameForScreen(const std::optional<ns::Screen>& screen) {
    return getReallyVisibleFrameForScreen_careForStageManager(screen, true);
}

ns::Rect KDMacWinHandler::getReallyVisibleFrameForScreen_careForStageManager(const std::optional<ns::Screen>& screen,
                                                                             bool careForStageManager) {
    const auto screens = ns::Screen::screens();
    // For an absent or detached screen the engine function is called without an index, so what it
    // returns then is its own choice for no screen.
    return engine::getReallyVisibleFrameForScreen_careForStageManager(currentScreenLayout(), indexOf(screens, screen),
                                                                      settings, careForStageManager);
}

double KDMacWinHandler::menubarHeightForScreen(const std::optional<ns::Screen>& screen) {
    return engine::menubarHeightForScreen(currentScreenLayout(), indexOf(ns::Screen::screens(), screen));
}

double KDMacWinHandler::stageManagerLeftGapForScreen(const std::optional<ns::Screen>& screen) {
    return engine::stageManagerLeftGapForScreen(currentScreenLayout(), indexOf(ns::Screen::screens(), screen), settings);
}

double KDMacWinHandler::stageManagerSnappingIncreaseForScreen(const std::optional<ns::Screen>& screen) {
    return engine::stageManagerSnappingIncreaseForScreen(currentScreenLayout(), indexOf(ns::Screen::screens(), screen),
                                                         settings);
}

// The flip depends on how the displays are arranged, so a flipped rectangle should not be kept
// across a display change.
ns::Rect KDMacWinHandler::flippedScreenBounds(const ns::Rect& r) {
    return engine::flippedScreenBounds(screenValues(ns::Screen::screens()), r);
}

std::optional<ns::Screen> KDMacWinHandler::screenWithMouseCursor() {
    // One list serves both the conversion and the way back, so the index found cannot refer to
    // another display.
    const auto screens = ns::Screen::screens();
    return screenAt(screens, engine::screenWithMouseCursor(screenValues(screens), ns::Event::mouseLocation()));
}

std::optional<ns::Screen> KDMacWinHandler::screenWithWindowRect(const ns::Rect& windowGlobal) {
    const auto screens = ns::Screen::screens();
    return screenAt(screens, engine::screenWithWindowRect(currentScreenLayout(), settings, windowGlobal));
}

ns::Rect KDMacWinHandler::screenRectForMonitorThatContainsMouse() {
    return engine::screenRectForMonitorThatContainsMouse(screenValues(ns::Screen::screens()), ns::Event::mouseLocation());
}

// On macOS the main screen is the one whose window has the keyboard focus, not the first of the
// list, which is why no window is looked up here. Without a main screen the result is an empty
// rectangle.
ns::Rect KDMacWinHandler::screenRectForMonitorThatContainsActiveWindow() {
    const auto main = ns::Screen::mainScreen();
    return main ? main->frame() : ns::Rect{};
}

// Decided from the screen list alone, so unlike the method above it does not ask which screen has
// the focus.
ns::Rect KDMacWinHandler::screenRectForMainMonitor() {
    return engine::screenRectForMainMonitor(screenValues(ns::Screen::screens()));
}

// Takes no screen and reads only the menu bar part of the layout; menubarHeightForScreen is the
// form for one display.
double KDMacWinHandler::getMenubarHeight() { return engine::menubarHeight(currentScreenLayout().menuBar); }

// The pointer and the window's frame are both supplied and originDisplay is passed on
// uninterpreted, so the choice of the starting display lies with the engine function. The result
// is empty when it finds no screen or its index does not fit the list.
std::optional<ns::Screen>
KDMacWinHandler::findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
    int direction, int numberOfScreens, const ns::Rect& windowFrameGlobal, int originDisplay, const ns::Rect& matchingRect) {
    const auto screens = ns::Screen::screens();
    return screenAt(screens,
                    engine::findScreenForMovingDirection_numberOfScreensToMove_forWindowFrame_fromOriginDisplay_matchingRect(
                        currentScreenLayout(), settings, ns::Event::mouseLocation(), direction, numberOfScreens,
                        windowFrameGlobal, originDisplay, matchingRect));
}

std::optional<ns::Screen> KDMacWinHandler::screenWithPoint(ns::Point p) {
    const auto screens = ns::Screen::screens();
    return screenAt(screens, engine::screenWithPoint(screenValues(screens), p));
}

std::optional<ns::Screen> KDMacWinHandler::screenWithMenuBar() {
    const auto screens = ns::Screen::screens();
    return screenAt(screens, engine::screenWithMenuBar(screenValues(screens)));
}

float KDMacWinHandler::menuScreenHeight() { return engine::menuScreenHeight(screenValues(ns::Screen::screens())); }

// Carbon coordinates count downwards from the top left of the primary display, Cocoa coordinates
// upwards from its bottom left, so a point must be converted before it is compared with values of
// the other kind.
ns::Point KDMacWinHandler::carbonPointFrom(ns::Point p) {
    return engine::carbonPointFrom(screenValues(ns::Screen::screens()), p);
}

// The way back from carbonPointFrom. Each call reads the arrangement anew, so a round trip holds
// only while the displays stay as they are.
ns::Point KDMacWinHandler::cocoaPointFrom(ns::Point p) {
    return engine::cocoaPointFrom(screenValues(ns::Screen::screens()), p);
}
