#pragma once
// The Snap Area coordinator. The application delegate makes it at launch
// unless Snap Areas are switched off. It recognises the connected displays
// against the store and keeps one per-display controller for each, made
// again whenever the display arrangement changes, and it is the one way in
// to the Snap Areas for the rest of the program: the drag machinery asks it
// to show the areas of the display under the pointer and to check the drop,
// a Snap Area's shortcut asks it to snap the focused window, the status menu
// asks it to add or edit areas. Most operations fan out to the per-display
// controllers. It also owns the highlight window that marks the target
// rectangle while an area is added or edited.
//
// Its operations are spread over files by concern:
//   QLNDragPointCenter.cpp               start, display changes, the Snap Area check
//   QLNDragPointCenter+Recognition.cpp   display recognition and matching
//   QLNDragPointCenter+Drag.cpp          showing during a drag, the drop, modifier changes
//   QLNDragPointCenter+Editing.cpp       adding, editing and selecting, the mode fan-outs
//   QLNDragPointCenter+Geometry.cpp      screens, conversions, the highlight, a Snap Area's shortcut
//   QLNDragPointCenter+Preview.cpp       an area's preview on the display of its target
//
// Rectangles: "top left" ones are global with the origin at the top left of
// the primary display and y downwards (window frames of the engine); "screen"
// ones are global with the origin at its bottom left and y upwards. Stored
// Snap Area rectangles are converted through the controllers.
//
// Main thread only. Matching holds the coordinator's re-entrant lock.

#include "engine/KDSnapAreaDragTarget.h"
#include "platform/appkit/Screen.h"
#include "platform/carbon/ProcessManager.h"
#include "platform/coredata/ManagedObjectID.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class HighlightWindowController;
class QLNCDisplay;
class QLNDisplay;
class QLNDragPoint;
class QLNDragPointView;
class QLNDragPointWindowController;
namespace ns {
class View;
}

// A screen's display id and frame, as read at one moment.
struct QLNScreenFrame {
    std::uint32_t displayID = 0;
    ns::Rect frame;
};

class QLNDragPointCenter final : public KDSnapAreaDragTarget {
public:
    // What selectSnapArea hands the chosen Snap Area to.
    using SnapAreaTriggerCallback = std::function<void(const std::shared_ptr<QLNDragPoint>&)>;

    // Recognises the displays and follows changes of the arrangement.
    QLNDragPointCenter();
    ~QLNDragPointCenter();
    QLNDragPointCenter(const QLNDragPointCenter&) = delete;
    QLNDragPointCenter& operator=(const QLNDragPointCenter&) = delete;
    // The program's coordinator (the application delegate's); none while
    // Snap Areas are switched off or before launch.
    static QLNDragPointCenter* shared();

    // ---- Fields ------------------------------------------------------------------
    // One per display, in the order recognition made them.
    std::vector<std::shared_ptr<QLNDragPointWindowController>> dragPointWCs;
    // The remembered displays matched in the last recognition; may hold one
    // record more than once.
    std::vector<std::shared_ptr<QLNCDisplay>> currentlyConnectedDisplays;
    // At least one Snap Area existed at one of the checks; never reset.
    bool hasSnapAreas = false;
    // Nothing sets or reads it.
    bool sameDisplayModelsConnected = false;
    std::shared_ptr<HighlightWindowController> highlightWC;
    bool currentlyShowingDragpoints = false;
    // The user has started drawing a new Snap Area.
    bool continuedAdding = false;
    // Repeats every 0.1 s during a drag over two or more screens.
    std::shared_ptr<ns::Timer> watchMouseMovementTimer;
    // Screen frame of the display the pointer was on at the last showing.
    ns::Rect currentScreenFrame;

    // ---- Accessors ----------------------------------------------------------------
    // The public fields above are their own accessors.
    bool currentlyInside() const { return currentlyInside_; }
    // Set by the Snap Area views; nothing reads it.
    void setCurrentlyInside(bool value) { currentlyInside_ = value; }
    // The coordinator holds the callback for as long as it is set.
    const SnapAreaTriggerCallback& snapareaTriggerCallback() const { return snapareaTriggerCallback_; }
    void setSnapareaTriggerCallback(SnapAreaTriggerCallback callback) {
        snapareaTriggerCallback_ = std::move(callback);
    }

    // Set while a Snap Area view shows its preview.
    static void setPreviewVisible(bool visible);
    static bool previewVisible();

    // ---- During a drag --------------------------------------------------------------
    // Shows the Snap Area window of the display under the pointer, when that
    // display has Snap Areas; only while a drag or a modifier move runs.
    void showDragpointWindow() override;
    // The timer's check: the pointer left the display of the last showing.
    void checkMouseMovedToOtherMonitor();
    // A Snap Area window is visible.
    bool windowVisible() const override;
    void makeWindowsIgnoreClicks() override;
    // The pointer is over a Snap Area of some display.
    bool justCheckInside() const override;
    // The drop: the area under the pointer takes the dragged window; every
    // window closes and the polls stop. The argument goes to the controllers.
    void checkInsideView(const void* sender) override;
    // The modifier keys changed.
    void flagsChanged();
    void forceEndEditing();

    // ---- Adding, editing, selecting -----------------------------------------------------
    // The status menu's Snap Area commands: a new Snap Area from the focused
    // window's frame, and edit mode on every display.
    void createDragPointFromCurrentlyActiveWindow();
    void editSnappingPoints();
    // Lets the user pick a Snap Area by clicking it.
    void selectSnapArea(SnapAreaTriggerCallback callback);
    void setLastPSN(const carbon::ProcessSerialNumber& psn);
    void setCurrentlyEditing(bool value);
    void setCurrentlyAdding(bool value);
    void setCurrentlySelecting(bool value);
    bool currentlyEditing() const;
    bool currentlyAdding() const;
    bool currentlySelecting() const;
    bool currentlyEditingOrAdding() const;
    // A button of the editor's button bar: the bar, then the button.
    void clickedAtButton(const std::vector<std::shared_ptr<ns::View>>& barAndButton);
    // The editor opens on the display that holds the view.
    void showEditorForView(QLNDragPointView& view);
    void closeEditor();
    void closeAddor();
    void didBeginEditingDragPoint(const QLNDragPointWindowController& controller);
    void killAllOtherTemporaryDragPoints(const QLNDragPointWindowController& controller);
    void dragPointWCStartedDefining(const QLNDragPointWindowController& controller);
    void finishEditingCurrentDragPoint();
    // The displays the view's target lies on show or drop its preview.
    void tellWindowControllerToShowPreviewForView(QLNDragPointView& view);
    void removeExternalDoubleViewForDragPointView(QLNDragPointView& view);
    // After a Snap Area was stored or deleted: the Snap Area check, queued.
    void finishAddingOrDeleting();

    // ---- The highlight of a target rectangle -------------------------------------------
    // Shows the highlight at a top-left rectangle, kept within the screens.
    void setHighlightFrame_animate(const ns::Rect& topLeft, bool animate);
    void hideHighlightWindow();

    // ---- A Snap Area's shortcut ----------------------------------------------------------
    // The focused window takes that area's stored frame or runs its action;
    // an identifier of no stored Snap Area does nothing.
    void snapWithDraggingArea(const cd::ManagedObjectID& snapArea);

    // ---- Geometry ----------------------------------------------------------------------
    // Between top-left and screen rectangles, both ways, with the top edge of
    // the first screen.
    ns::Rect flippedScreenBounds(const ns::Rect& r) const;
    // The frame of the screen with that display id; the first screen's
    // frame when none has it.
    ns::Rect getFrameForScreen(std::optional<std::uint32_t> displayID) const;
    // The frame of the display that holds most of the rectangle (screen
    // coordinates), among the per-display controllers; the zero rectangle
    // when it lies on none. The first of equal shares wins.
    ns::Rect findMonitorWhichContainsRect(const ns::Rect& rect) const;
    // The same with the screens' frames already read, for a caller that asks
    // for many rectangles at once: each frame is a request to the system.
    ns::Rect findMonitorWhichContainsRect(const ns::Rect& rect, const std::vector<QLNScreenFrame>& frames) const;
    static std::vector<QLNScreenFrame> screenFramesOf(const std::vector<ns::Screen>& screens);
    // The remembered display for a new Snap Area's target (top left).
    std::shared_ptr<QLNCDisplay> findCoreDataMonitorWhichContainsSnappingFrame(const ns::Rect& topLeft) const;
    // Gives the Snap Area the display that holds most of the target and
    // answers the target in that display window's coordinates.
    ns::Rect getWindowDimensionsRelativeToContainingScreenForFrame_withCoreDataSnapPoint(const ns::Rect& topLeft,
                                                                                         QLNDragPoint& snapArea);
    // The Snap Area's target as a top-left rectangle; the zero rectangle when
    // its display is not connected.
    ns::Rect generateAcessibilitySnappingRectFrom(const QLNDragPoint& snapArea) const;
    // Reads the serial number out of an application description; false for
    // none.
    static bool PSN_forApplication(carbon::ProcessSerialNumber* psn, const ns::Dictionary* application);

    // ---- Display changes -----------------------------------------------------
    // Queued after the current event: the controllers are made again.
    void applicationDidChangeScreenParameters();
    void reset();
    // The shortcut registration starts over, now that the displays are known.
    void reregister();
    // 0.5 s later: whether any Snap Area is stored.
    void checkIfSnapAreasAreUsed();

    // ---- Display recognition ---------------------------------------------------
    // Fills dragPointWCs and currentlyConnectedDisplays; the caller empties
    // dragPointWCs first.
    void recognizeDisplays();
    // Level 0.
    std::shared_ptr<QLNCDisplay> findCoreDataDisplayForDisplay(const QLNDisplay& display);
    // Level 0, 1 or 2: found, or inserted anew. Raises an ns::Exception
    // when the store is unavailable.
    std::shared_ptr<QLNCDisplay> findCoreDataDisplayForDisplay_exactMatch(const QLNDisplay& display,
                                                                          std::int64_t level);
    // The first record, now holding the Snap Areas of all of them; the
    // others are deleted. Null for an empty list.
    std::shared_ptr<QLNCDisplay> mergeDisplays(const std::vector<std::shared_ptr<QLNCDisplay>>& displays);

    static constexpr const char* kDisableExactDisplayCheckKey = "MVLSnapAreaDisableExactDisplayCheck";

private:
    // The active application's serial number; zero when none is active.
    static carbon::ProcessSerialNumber activePSN();
    // Runs the block after the current event unless the coordinator is gone.
    void later(std::function<void()> block);
    void laterBy(double delay, std::function<void()> block);
    void stopWatchingMouseMovement();
    // The Snap Area check itself.
    void checkForSnapAreas();

    void fallBackToScreens();
    // During a pass, the records already given to a controller: a later
    // display that matches one of them neither changes nor merges it away.
    bool isClaimed(const std::shared_ptr<QLNCDisplay>& record) const;
    void replaceMergedRecords();

    std::recursive_mutex matchLock_;
    std::vector<std::shared_ptr<QLNCDisplay>> claimed_;
    // A record merged away, and the record that took its Snap Areas.
    std::map<const QLNCDisplay*, std::shared_ptr<QLNCDisplay>> mergedInto_;
    bool currentlyInside_ = false;
    SnapAreaTriggerCallback snapareaTriggerCallback_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
