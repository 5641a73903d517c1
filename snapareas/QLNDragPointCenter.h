#pragma once
// The Snap Area coordinator. The application delegate makes it at launch
// unless Snap Areas are switched off. It recognises the connected displays
// against the store and keeps one per-display controller for each, made
// again whenever the display arrangement changes; the uncaught-exception
// handler asks it to leave the Snap Area windows click-through with editing
// ended, so that no transparent window is left blocking the screen.
//
// Its operations are spread over files by concern:
//   QLNDragPointCenter.cpp               start, display changes, the Snap Area check
//   QLNDragPointCenter+Recognition.cpp   display recognition and matching
//
// Main thread only. Matching holds the coordinator's re-entrant lock.

#include "platform/coredata/ManagedObjectID.h"
#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QLNCDisplay;
class QLNDisplay;
class QLNDragPointWindowController;

class QLNDragPointCenter {
public:
    // Recognises the displays and follows changes of the arrangement.
    QLNDragPointCenter();
    ~QLNDragPointCenter();
    QLNDragPointCenter(const QLNDragPointCenter&) = delete;
    QLNDragPointCenter& operator=(const QLNDragPointCenter&) = delete;

    // One per display, in the order recognition made them.
    std::vector<std::shared_ptr<QLNDragPointWindowController>> dragPointWCs;
    // The remembered displays matched in the last recognition; may hold one
    // record more than once.
    std::vector<std::shared_ptr<QLNCDisplay>> currentlyConnectedDisplays;
    // At least one Snap Area existed at one of the checks; never reset.
    bool hasSnapAreas = false;

    void makeWindowsIgnoreClicks();
    // During a drag: whether a display's Snap Area window is shown, showing
    // the one of the display under the pointer, and whether the pointer is
    // inside a Snap Area.
    bool windowVisible();
    void showDragpointWindow();
    bool justCheckInside();
    void forceEndEditing();
    // The modifier keys changed during a drag.
    void flagsChanged();
    // Performs the drop on the Snap Area under the pointer (view null) or
    // under the given view; true when one took the window.
    bool checkInsideView(const void* view);
    // The status menu's Snap Area commands: a new Snap Area from the focused
    // window's frame, and edit mode on every display.
    void createDragPointFromCurrentlyActiveWindow();
    void editSnappingPoints();
    // A Snap Area's own shortcut: the focused window takes that area's
    // stored frame or runs its action.
    void snapWithDraggingArea(const cd::ManagedObjectID& snapArea);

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
    std::shared_ptr<QLNCDisplay> findCoreDataDisplayForDisplay_exactMatch(const QLNDisplay& display, std::int64_t level);
    // The first record, now holding the Snap Areas of all of them; the
    // others are deleted. Null for an empty list.
    std::shared_ptr<QLNCDisplay> mergeDisplays(const std::vector<std::shared_ptr<QLNCDisplay>>& displays);

    static constexpr const char* kDisableExactDisplayCheckKey = "MVLSnapAreaDisableExactDisplayCheck";

    // The frame of the display that holds most of the rectangle (screen
    // coordinates, origin bottom left); the zero rectangle when it lies on
    // none. The first of equal shares wins.
    ns::Rect findMonitorWhichContainsRect(const ns::Rect& rect) const;

private:
    void fallBackToScreens();
    // During a pass, the records already given to a controller: a later
    // display that matches one of them neither changes nor merges it away.
    bool isClaimed(const std::shared_ptr<QLNCDisplay>& record) const;
    void replaceMergedRecords();

    std::recursive_mutex matchLock_;
    std::vector<std::shared_ptr<QLNCDisplay>> claimed_;
    // A record merged away, and the record that took its Snap Areas.
    std::map<const QLNCDisplay*, std::shared_ptr<QLNCDisplay>> mergedInto_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
