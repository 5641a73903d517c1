#pragma once
// A tracking area: a rectangle of a view whose owner hears the pointer
// enter, leave and move inside it. The program's windows check their areas
// at every pointer event the window server hands them: an area counts the
// pointer inside while the pointer is in its rectangle and its window is
// the topmost window under the pointer that takes the mouse.

#include "platform/appkit/Event.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"

#include <memory>

namespace ns {

class Responder;

using TrackingAreaOptions = unsigned;
inline constexpr TrackingAreaOptions kTrackingMouseEnteredAndExited = 0x01;
inline constexpr TrackingAreaOptions kTrackingMouseMoved = 0x02;
inline constexpr TrackingAreaOptions kTrackingCursorUpdate = 0x04;
inline constexpr TrackingAreaOptions kTrackingActiveWhenFirstResponder = 0x10;
inline constexpr TrackingAreaOptions kTrackingActiveInKeyWindow = 0x20;
inline constexpr TrackingAreaOptions kTrackingActiveInActiveApp = 0x40;
inline constexpr TrackingAreaOptions kTrackingActiveAlways = 0x80;
inline constexpr TrackingAreaOptions kTrackingAssumeInside = 0x100;
inline constexpr TrackingAreaOptions kTrackingInVisibleRect = 0x200;
inline constexpr TrackingAreaOptions kTrackingEnabledDuringMouseDrag = 0x400;

class TrackingArea : public std::enable_shared_from_this<TrackingArea> {
public:
    // The owner is held weakly; it must outlive the area or remove it.
    TrackingArea(const Rect& rect, TrackingAreaOptions options, Responder* owner, Dictionary userInfo = {})
        : rect_(rect), options_(options), owner_(owner), userInfo_(std::move(userInfo)),
          inside_((options & kTrackingAssumeInside) != 0) {}

    const Rect& rect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    TrackingAreaOptions options() const { return options_; }
    Responder* owner() const { return owner_; }
    const Dictionary& userInfo() const { return userInfo_; }
    bool isInside() const { return inside_; }
    void setInside(bool inside) { inside_ = inside; }
    Point lastMovedPoint() const { return lastMoved_; }
    void setLastMovedPoint(Point p) { lastMoved_ = p; }

private:
    Rect rect_;
    TrackingAreaOptions options_;
    Responder* owner_;
    Dictionary userInfo_;
    bool inside_;
    Point lastMoved_;
};

} // namespace ns
