#pragma once
// Tracking areas checked by polling rather than by the window system, so
// that a view hears the pointer enter and leave while another application's
// window is being dragged (the window system sends the view nothing then).
//
// The class keeps a registry of areas per view and samples the pointer on
// repeating timers in the common run-loop modes, so polls go on during menus,
// modal sessions and event tracking. An area reports the pointer inside only
// while the pointer is also on the display that holds most of the area.

#include "platform/appkit/Responder.h"
#include "platform/appkit/Screen.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct QLNScreenFrame;

class MATrackingArea : public ns::Coding, public std::enable_shared_from_this<MATrackingArea> {
public:
    using Options = std::int64_t;
    // The platform's tracking-area option values, and one bit of our own.
    static constexpr Options kMouseEnteredAndExited = 0x1;
    static constexpr Options kMouseMoved = 0x2;
    static constexpr Options kActiveWhenFirstResponder = 0x10;
    static constexpr Options kActiveInKeyWindow = 0x20;
    static constexpr Options kActiveInActiveApp = 0x40;
    static constexpr Options kActiveAlways = 0x80;
    // Inside from registration when the pointer is over the area then.
    static constexpr Options kAssumeInside = 0x100;
    static constexpr Options kInVisibleRect = 0x200;
    static constexpr Options kEnabledDuringMouseDrag = 0x400;
    static constexpr Options kActiveOnlyDuringMouseDown = 0x800;

    static constexpr ns::TimeInterval kPollingInterval = 0.1;
    static constexpr ns::TimeInterval kFloatingPollingInterval = 0.22;
    static constexpr const char* kClassName = "MATrackingArea";

    MATrackingArea(const ns::Rect& rect, Options options, std::shared_ptr<ns::Responder> owner,
                   ns::Dictionary userInfo);
    static std::shared_ptr<MATrackingArea> initWithRect_options_owner_userInfo(
        const ns::Rect& rect, Options options, std::shared_ptr<ns::Responder> owner, ns::Dictionary userInfo = {});

    // Registry (class level).
    static void addTrackingArea_toView(const std::shared_ptr<MATrackingArea>& area,
                                       const std::shared_ptr<ns::View>& view);
    static void addTrackingArea_toView_floating(const std::shared_ptr<MATrackingArea>& area,
                                                const std::shared_ptr<ns::View>& view, bool floating);
    static void removeTrackingArea_fromView(const std::shared_ptr<MATrackingArea>& area,
                                            const std::shared_ptr<ns::View>& view);
    static void removeAllTrackingAreas();
    static void removeAllTrackingAreasForView(const std::shared_ptr<ns::View>& view);
    // A copy of the view's list; nothing for a view that is not registered.
    static std::optional<std::vector<std::shared_ptr<MATrackingArea>>> trackingAreasForView(
        const std::shared_ptr<ns::View>& view);

    static void startPolling();
    static void stopPolling();
    static void startPollingFloating();
    static void stopPollingFloating();
    static bool isPolling();
    static bool isPollingFloating();
    // One poll; the timers' action. The argument is ignored.
    static void checkMouseLocation(ns::Timer* sender = nullptr);

    // Instance.
    const ns::Rect& rect() const { return rect_; }
    // Stores the rectangle and polls this area at once.
    void setRect(const ns::Rect& rect);
    Options options() const { return options_; }
    const std::shared_ptr<ns::Responder>& owner() const { return owner_; }
    const ns::Dictionary& userInfo() const { return userInfo_; }
    ns::Point _lastMovedPoint() const { return lastMovedPoint_; }
    void _setLastMovedPoint(ns::Point p) { lastMovedPoint_ = p; }
    bool _inside() const { return inside_; }
    void _setInside(bool inside) { inside_ = inside; }
    void _setNotInside() { _setInside(false); }

    const std::shared_ptr<ns::Timer>& pollingTimer() const { return pollingTimer_; }
    void setPollingTimer(std::shared_ptr<ns::Timer> timer) { pollingTimer_ = std::move(timer); }
    const std::shared_ptr<ns::Timer>& pollingTimerFloating() const { return pollingTimerFloating_; }
    void setPollingTimerFloating(std::shared_ptr<ns::Timer> timer) { pollingTimerFloating_ = std::move(timer); }

    // A new area with the same rectangle, options, owner and user info.
    std::shared_ptr<MATrackingArea> copyWithZone() const;

    std::string className() const override { return kClassName; }
    void encodeWithCoder(ns::KeyedArchiver& coder) const override;
    static ns::CodingPtr initWithCoder(ns::KeyedUnarchiver& coder);
    // Makes the class known to the unarchiver; safe to call more than once.
    static void registerForCoding();

private:
    // One area's share of a poll: M is the pointer on the screen, pw and pv
    // the same point in the window's and the view's coordinates.
    void poll(ns::View& view, ns::Window& window, ns::Point m, ns::Point pw, ns::Point pv,
              const std::vector<QLNScreenFrame>& screens);
    bool isActiveIn(ns::View& view, ns::Window& window) const;
    // The pointer at M (on the screen) is over the area and on the display
    // that holds most of it.
    bool containsPointer(ns::View& view, ns::Window& window, ns::Point m,
                         const std::vector<QLNScreenFrame>& screens) const;

    ns::Rect rect_;
    Options options_;
    std::shared_ptr<ns::Responder> owner_;
    ns::Dictionary userInfo_;
    ns::Point lastMovedPoint_;
    bool inside_ = false;
    std::shared_ptr<ns::Timer> pollingTimer_;
    std::shared_ptr<ns::Timer> pollingTimerFloating_;
    // The view the area was last registered with, while it is.
    std::weak_ptr<ns::View> view_;
};
