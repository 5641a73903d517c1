// Screens and conversions, the highlight of a target rectangle, and a Snap
// Area's own shortcut.

#include "snapareas/QLNDragPointCenter.h"

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Workspace.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr const char* kNotConnected =
    "problem while converting (maybe the snapping screen is not connected currently?)";
// A custom2 text that starts with this is handled like an empty one: the window goes to the area's
// own stored frame. It is compared as a prefix because a trigger name may follow the id.
constexpr std::string_view kStoredFrameAction = "2001";
// The point a shortcut's window action is run at lies this far inside the
// corner of the display the Snap Area sits on.
constexpr double kActionPointInset = 10;

double area(const ns::Rect& r) { return r.size.width * r.size.height; }

// Uses the frame kept in the record, not that of a live screen, so it can also answer for a
// display that is not connected now. Without a record the result is a zero rectangle.
ns::Rect storedScreenFrame(const std::shared_ptr<QLNCDisplay>& record) {
    return record ? ns::rectFromString(record->screenFrame().value_or("")) : ns::Rect{};
}

// The action id of the text, saturated to the id's range.
QLNWindowActionID actionOf(const std::string& text) {
    constexpr std::int64_t lowest = std::numeric_limits<QLNWindowActionID>::min();
    constexpr std::int64_t highest = std::numeric_limits<QLNWindowActionID>::max();
    // Clamped before the cast, because narrowing could wrap a large number into the id of some
    // other action. In a 32-bit id, for example, 4294967298 would become 2.
    return static_cast<QLNWindowActionID>(std::clamp(ns::Value(text).integerValue(), lowest, highest));
}

// The frame of the screen with that display id, else the first screen's.
ns::Rect frameOfScreen(const std::vector<ns::Screen>& screens, std::optional<std::uint32_t> displayID) {
    // Both a missing id and an id that no screen has end at the first screen, so the result is
    // empty only when there are no screens at all.
    if (displayID)
        for (const ns::Screen& screen : screens)
            if (screen.displayID() == *displayID) return screen.frame();
    return screens.empty() ? ns::Rect{} : screens.front().frame();
}

// Same rules as above, but on frames read beforehand, so a caller with many rectangles need not
// ask the system each time.
ns::Rect frameOfScreen(const std::vector<QLNScreenFrame>& frames, std::optional<std::uint32_t> displayID) {
    if (displayID)
        for (const QLNScreenFrame& f : frames)
            if (f.displayID == *displayID) return f.frame;
    return frames.empty() ? ns::Rect{} : frames.front().frame;
}

} // namespace

// Converts between bottom-left and top-left coordinates, and applying it twice gives the input
// back. With a first screen 900 high, a rectangle at y 100 and 200 high moves to 900 - 300 = 600.
// The x origin and the size stay as they are.
ns::Rect QLNDragPointCenter::flippedScreenBounds(const ns::Rect& r) const {
    const auto screens = ns::Screen::screens();
    const ns::Rect first = screens.empty() ? ns::Rect{} : screens.front().frame();
    const double top = static_cast<float>(first.origin.y + first.size.height);
    return {{r.origin.x, top - (r.origin.y + r.size.height)}, r.size};
}

ns::Rect QLNDragPointCenter::getFrameForScreen(std::optional<std::uint32_t> displayID) const {
    return frameOfScreen(ns::Screen::screens(), displayID);
}

// Takes bottom-left coordinates, as the screens' frames are. The two lookups after it take
// top-left rectangles and flip the screens instead.
ns::Rect QLNDragPointCenter::findMonitorWhichContainsRect(const ns::Rect& rect) const {
    return findMonitorWhichContainsRect(rect, screenFramesOf(ns::Screen::screens()));
}

std::vector<QLNScreenFrame> QLNDragPointCenter::screenFramesOf(const std::vector<ns::Screen>& screens) {
    std::vector<QLNScreenFrame> out;
    out.reserve(screens.size());
    for (const ns::Screen& screen : screens) out.push_back({screen.displayID(), screen.frame()});
    return out;
}

// Asked for every tracking area at every poll: the frames are read once.
ns::Rect QLNDragPointCenter::findMonitorWhichContainsRect(const ns::Rect& rect,
                                                         const std::vector<QLNScreenFrame>& frames) const {
    // Starting at 0 with a strict comparison means a rectangle that overlaps no screen finds
    // nothing and gives a zero rectangle. On equal overlaps the earlier controller stays.
    double largest = 0;
    const QLNDragPointWindowController* found = nullptr;
    for (const auto& wc : dragPointWCs) {
        const double shared = area(ns::intersection(rect, frameOfScreen(frames, wc->displayID())));
        if (shared > largest) {
            largest = shared;
            found = wc.get();
        }
    }
    // The overlap is measured on the frames passed in, but the frame returned is the one stored at
    // the last display recognition.
    return found && found->correspondingDisplay() ? found->correspondingDisplay()->screenFrame : ns::Rect{};
}

std::shared_ptr<QLNCDisplay>
QLNDragPointCenter::findCoreDataMonitorWhichContainsSnappingFrame(const ns::Rect& topLeft) const {
    // The first controller in list order with any overlap is taken, not the one with the largest.
    for (const auto& wc : dragPointWCs)
        if (area(ns::intersection(flippedScreenBounds(getFrameForScreen(wc->displayID())), topLeft)) > 0)
            return wc->coreDataDisplay();
    // For a rectangle outside every screen the main display stands in. The result can still be
    // null, as a controller may have no record.
    for (const auto& wc : dragPointWCs)
        if (wc->correspondingDisplay() && wc->correspondingDisplay()->isMain) return wc->coreDataDisplay();
    return nullptr;
}

ns::Rect QLNDragPointCenter::getWindowDimensionsRelativeToContainingScreenForFrame_withCoreDataSnapPoint(
    const ns::Rect& topLeft, QLNDragPoint& snapArea) {
    // Starts below zero so that an overlap of 0 already wins: a rectangle off every screen goes to
    // the first controller, and found stays null only when the list is empty.
    double largest = -1.0;
    QLNDragPointWindowController* found = nullptr;
    for (const auto& wc : dragPointWCs) {
        const double shared = area(ns::intersection(flippedScreenBounds(getFrameForScreen(wc->displayID())), topLeft));
        if (shared > largest) {
            largest = shared;
            found = wc.get();
        }
    }
    // Besides returning the frame this changes the area. The frame is relative to this display, so
    // the two must be stored together: generateAcessibilitySnappingRectFrom later picks the
    // controller by this record to convert the frame back.
    snapArea.setSnapsToDisplay(found ? found->coreDataDisplay() : nullptr);
    return found ? found->convertForScreen(topLeft) : ns::Rect{};
}

ns::Rect QLNDragPointCenter::generateAcessibilitySnappingRectFrom(const QLNDragPoint& snapArea) const {
    const std::shared_ptr<QLNCDisplay> target = snapArea.snapsToDisplay();
    if (target)
        for (const auto& wc : dragPointWCs)
            if (wc->coreDataDisplay() == target)
                return wc->convertBack(ns::rectFromString(snapArea.previewFrame().value_or("")));
    // Reached when the area has no target display or no controller carries its record. Callers
    // recognise this by the zero size of the result.
    ns::log(kNotConnected);
    return {};
}

bool QLNDragPointCenter::PSN_forApplication(carbon::ProcessSerialNumber* psn, const ns::Dictionary* application) {
    if (!application || !psn) return false;
    auto half = [&](const char* key) -> std::uint32_t {
        // A missing key gives 0 for that half. The cast keeps the low 32 bits, so a number held as
        // -1 comes out as 4294967295.
        const auto it = application->find(key);
        return it == application->end() ? 0 : static_cast<std::uint32_t>(it->second.integerValue());
    };
    psn->highLongOfPSN = half("NSApplicationProcessSerialNumberHigh");
    psn->lowLongOfPSN = half("NSApplicationProcessSerialNumberLow");
    return true;
}

carbon::ProcessSerialNumber QLNDragPointCenter::activePSN() {
    carbon::ProcessSerialNumber psn;
    const ns::Dictionary active = ns::Workspace::shared().activeApplication();
    // An empty dictionary is passed as null, which leaves psn as it was constructed. The returned
    // bool is not needed for that reason.
    PSN_forApplication(&psn, active.empty() ? nullptr : &active);
    return psn;
}

// ---- The highlight ---------------------------------------------------------

void QLNDragPointCenter::setHighlightFrame_animate(const ns::Rect& topLeft, bool animate) {
    // Flipped before the limits below, so they work on bottom-left coordinates and shrinking the
    // size keeps the lower left corner in place.
    ns::Rect r = flippedScreenBounds(topLeft);
    double widest = 0, tallest = 0, widths = 0, heights = 0;
    for (const ns::Screen& screen : ns::Screen::screens()) {
        const ns::Size size = screen.frame().size;
        widest = std::max(widest, size.width);
        tallest = std::max(tallest, size.height);
        widths += size.width;
        heights += size.height;
    }
    // With screens of 1440 x 900 and 1920 x 1080 the size is limited to 1920 x 1080 and the origin
    // to 3360 and 1980 either way. A rectangle at x -5000 and 4000 wide ends up at x -3360 and
    // 1920 wide.
    r.size.width = std::min(r.size.width, widest);
    r.size.height = std::min(r.size.height, tallest);
    // Far off every screen on either side it stays on that side.
    if (std::abs(r.origin.x) > widths) r.origin.x = std::copysign(widths, r.origin.x);
    if (std::abs(r.origin.y) > heights) r.origin.y = std::copysign(heights, r.origin.y);
    // Created at the first highlight and kept afterwards. The frame is set before the window is
    // shown, so it does not appear at its previous place.
    if (!highlightWC) highlightWC = std::make_shared<HighlightWindowController>();
    highlightWC->setHighlightFrame_animate(r, animate);
    highlightWC->showWindow();
}

void QLNDragPointCenter::hideHighlightWindow() {
    // Only hides the window; the controller stays for the next highlight.
    if (highlightWC && highlightWC->isWindowLoaded()) highlightWC->window()->setIsVisible(false);
}

// ---- A Snap Area's shortcut --------------------------------------------------

void QLNDragPointCenter::snapWithDraggingArea(const cd::ManagedObjectID& snapArea) {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    if (!context) return;
    // An area deleted since its shortcut was registered moves no window.
    const auto point = std::dynamic_pointer_cast<QLNDragPoint>(context->objectWithID(snapArea));
    // The cast gives null when there is no object or it is of another class.
    if (!point || point->isDeleted()) return;

    const std::optional<std::string> action = point->custom2();
    // The test for a missing text must come first, since the later ones dereference it. Every text
    // that gets past this block is present and not empty, which the code below relies on.
    const bool storedFrame = !action || action->empty() || action->starts_with(kStoredFrameAction) ||
                             ns::Value(*action).integerValue() == QLNNoAction;
    KDMacWinHandler& handler = KDMacWinHandler::sharedInstance();
    if (storedFrame) {
        const ns::Rect target = generateAcessibilitySnappingRectFrom(*point);
        // A target display that is not connected gives a zero rectangle, and then no window is
        // moved.
        if (target.size.width > 0 && target.size.height > 0)
            handler.setSpecificRect_forWindow_atScreen_useActiveWindow(
                target, std::nullopt, storedScreenFrame(point->snapsToDisplay()), true);
        return;
    }
    if (actionOf(*action) == WindowAction::FloatOnTop) {
        // Where the action's own shortcut sends it: the focused window.
        handler.performWindowLayoutAction(WindowAction::FloatOnTop);
        return;
    }
    // This is the display the area sits on, not the one it snaps to. With a stored origin of
    // (1440, 0) the action runs at (1450, 10), clear of the edge shared with a neighbouring
    // display.
    const ns::Point origin = storedScreenFrame(point->sitsOnDisplay()).origin;
    handler.moveWindowAtPosition_toPosition_smooth_useActiveWindow_mouseSnapped(
        {origin.x + kActionPointInset, origin.y + kActionPointInset}, actionOf(*action), true, true, false);
}
