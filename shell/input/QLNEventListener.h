#pragma once
// The event listener: the system-wide mouse event taps and the drag state
// machine. The application delegate makes it at launch and keeps it as its
// mouseListener; its creation reads the settings and makes the four event
// taps (retrying every 1.5 s while the Accessibility permission is
// missing). Four seconds after launch the delegate applies the choice of
// click tap, and 2 s after each wake from sleep it resets the taps.
//
// The taps (session taps, one callback, no user info):
//   moveTap         tail, listen-only, mouse moved; on only while a modifier
//                   move or resize runs
//   dragTap         tail, listen-only, left down, up and dragged; on
//   activeClickTap  head, active, left/right/other down and up and flags
//                   changed; on while click blocking is on
//   passiveClickTap head, listen-only, the same events; on while it is off
// Each left down and up therefore reaches the handler twice: through the
// click tap, then through the drag tap. Every step that acts on a release
// (the title-bar double-click, the end of a drag) gives the same result
// when it runs twice for one release.
//
// One listener exists; the callback finds it as current(), and the drag
// machinery outside the taps as KDMoveListener::current(). Main thread.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/quartz/EventTap.h"
#include "engine/KDMoveListener.h"
#include "engine/QLNWindowActionID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLNEventListener final : public KDMoveListener {
public:
    static constexpr const char* kAccessibilityMessage =
        "Quillane needs access to the Accessibility API in order to work";
    static constexpr double kTapRetryDelay = 1.5;
    // Markers in the source user data of events the program posts itself.
    static constexpr std::int64_t kOwnLeftDownMarker = 1234569;
    static constexpr std::int64_t kOwnLeftUpMarker = 1234568;
    // Dragged events of a press before the grab is tried.
    static constexpr std::int64_t kGrabAfterDragEvents = 4;
    static constexpr double kGrabRetryDelay = 0.1;
    static constexpr double kFirstCheckDelay = 0.1;
    static constexpr double kRetryCheckDelay = 0.03;
    static constexpr double kReleaseDelay = 0.02;
    static constexpr double kSecondRestoreDelay = 0.5;
    // Actions of the title-bar buttons besides the window actions.
    static constexpr QLNWindowActionID kTerminateAction = 1337;
    static constexpr QLNWindowActionID kHideAction = 1338;

    // A combination of the five modifier keys a set is told apart by.
    struct ModifierSet {
        bool shift = false, control = false, option = false, command = false, function = false;
        bool any() const { return shift || control || option || command || function; }
        // Each of the five keys is down exactly when the set has it; other
        // flags (caps lock, numeric pad) do not count.
        bool matches(std::uint64_t modifierFlags) const;
    };

    QLNEventListener();
    ~QLNEventListener();
    QLNEventListener(const QLNEventListener&) = delete;
    QLNEventListener& operator=(const QLNEventListener&) = delete;

    // The listener made last and still alive; null when there is none.
    static QLNEventListener* current();

    // Re-reads every setting and applies the choice of click tap.
    void userDefaultsChanged();
    // The click taps as click blocking chooses, the move tap off.
    void resetEventTaps();
    // The click taps as click blocking chooses.
    void enableMainTap();
    // Ends a drag on the listener's side.
    void stopDragMoveStuff();
    // The one retry of a grab that failed.
    void checkAgain();
    bool isStopDraggingActive() const override { return leftButtonDown && windowGrabbed; }
    bool currentlyMoving() const override { return modifierMoving; }

    // Height of the first screen's frame (0 without screens), and the flip
    // between screen and global display coordinates it gives.
    static float menuScreenHeight();
    static ns::Point carbonPointFrom(ns::Point screenPoint);
    static ns::Point cocoaPointFrom(ns::Point globalPoint);

    // The callback of all four taps, and what it hands the events to.
    static std::optional<cg::Event> mouseEventTapCallback(cg::EventTapProxy proxy, cg::EventType type,
                                                          const cg::Event& event, void* userInfo);
    std::optional<cg::Event> processMouseEvent(const cg::Event& event);
    // A right or other click on a title-bar button; true when it acted.
    bool titlebarButtonAction(const cg::Event& event, bool rightButton);
    void createEventTaps();

    // ---- The taps -------------------------------------------------------
    cg::MachPortRef moveTap;
    cg::MachPortRef dragTap;
    cg::MachPortRef activeClickTap;
    cg::MachPortRef passiveClickTap;

    // ---- Settings (userDefaultsChanged) ---------------------------------
    std::int64_t topMissionControlThreshold = 3;
    bool leftHalfBlock = false;
    bool rightHalfBlock = false;
    bool preventTopMissionControl = false;
    bool snapTop = false;
    ModifierSet dontSnapSet;
    ModifierSet moveSet;
    ModifierSet resizeSet;
    bool clickBlocking = false;
    QLNWindowActionID titlebarDoubleclick = QLNNoAction;
    QLNWindowActionID greenButton = QLNNoAction, redButton = QLNNoAction, yellowButton = QLNNoAction;
    QLNWindowActionID greenButtonOther = QLNNoAction, redButtonOther = QLNNoAction, yellowButtonOther = QLNNoAction;
    bool anyMoveSet = false;
    bool anyResizeSet = false;

    // ---- State ------------------------------------------------------------
    bool leftButtonDown = false;
    bool grabAttempted = false;
    bool windowGrabbed = false;
    std::int64_t dragEventCount = 0;
    std::int64_t snapBackEventCount = 0;
    std::int64_t topWarpCount = 0;
    ns::Point previousDragLocation; // global
    bool modifierMoving = false;
    bool modifierResizing = false;
    bool restoreSizeOnFirstMove = false;
    ns::Point lastPointerLocation; // screen coordinates
    bool swallowRightUp = false;
    bool swallowOtherUp = false;

private:
    void applyClickBlocking();
    void topEdgeGuard(const cg::Event& event);
    void performAfter(double seconds, std::function<void(QLNEventListener&)> block);
    std::int64_t lastReleaseHandled_ = 0;

    std::shared_ptr<QLNEventListener*> lifetime_ = std::make_shared<QLNEventListener*>(this);
};
