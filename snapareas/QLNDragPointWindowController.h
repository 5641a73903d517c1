#pragma once
// The controller of one display's Snap Area window. Display recognition
// makes one per connected display and gives it the remembered display whose
// Snap Areas it shows.
//
// Stored Snap Area rectangles are in the base coordinates of the display's
// full-screen window: origin at the display's bottom-left corner, y upwards.
// The conversions turn them into global top-left rectangles (origin at the
// top left of the main display, y downwards) and back; the main display's
// height is the one the display services report.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>

class QLNCDisplay;
class QLNDisplay;

class QLNDragPointWindowController {
public:
    // initWithDisplay:
    explicit QLNDragPointWindowController(std::shared_ptr<QLNDisplay> display);
    QLNDragPointWindowController(const QLNDragPointWindowController&) = delete;
    QLNDragPointWindowController& operator=(const QLNDragPointWindowController&) = delete;

    const std::shared_ptr<QLNDisplay>& correspondingDisplay() const { return correspondingDisplay_; }
    void setCorrespondingDisplay(std::shared_ptr<QLNDisplay> display) { correspondingDisplay_ = std::move(display); }
    const std::shared_ptr<QLNCDisplay>& coreDataDisplay() const { return coreDataDisplay_; }
    void setCoreDataDisplay(std::shared_ptr<QLNCDisplay> display) { coreDataDisplay_ = std::move(display); }
    // The display's graphics-system id, as the coordinator set it.
    std::optional<std::uint32_t> displayID() const { return displayID_; }
    void setDisplayID(std::optional<std::uint32_t> id) { displayID_ = id; }

    // Global top-left to display-window coordinates, and back.
    ns::Rect convertForScreen(const ns::Rect& global) const;
    ns::Rect convertBack(const ns::Rect& stored) const;

    // The same conversions for a display window at a given screen frame.
    static ns::Rect convertForScreen(const ns::Rect& global, const ns::Rect& windowFrame, double mainHeight);
    static ns::Rect convertBack(const ns::Rect& stored, const ns::Rect& windowFrame, bool isMain, double mainHeight);

private:
    std::shared_ptr<QLNDisplay> correspondingDisplay_;
    std::shared_ptr<QLNCDisplay> coreDataDisplay_;
    std::optional<std::uint32_t> displayID_;
};
