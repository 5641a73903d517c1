#pragma once
// Event taps: callbacks that watch, change or take the session's input
// before it reaches its target application.
//
// The session's input chain, in order:
//   1. the hot-key filter (carbon/HotKeys.h): a key press that is a
//      registered hot key is taken here and no tap ever sees it;
//   2. the taps, head-inserted ones in front (the latest first), then the
//      tail-appended ones (the earliest first);
//   3. the target: the window server and the application under the pointer
//      or in front.
// A tap sees the events its mask names while it is enabled. A listen-only
// tap's answer is ignored. An active tap (the default option) answers the
// event to pass on (it may change it) or none to take it: later taps and
// the target never see it.
//
// A tap is created enabled, but its callback runs only on the main run
// loop: through its run-loop source, in the modes the source was added in.
// The window server waits for each answer at most kEventTapTimeout on the
// virtual clock. A callback that takes longer, or an event that reaches a
// tap whose source the run loop does not serve in the running mode, gets no
// further: the system disables the tap and passes the event on as it was.
// The system also disables every tap when the user's input must not be
// watched (secure input). Either way the tap's callback then receives the
// pseudo-event kCGEventTapDisabledByTimeout or ...ByUserInput (its answer
// ignored) when its run-loop source is next served; the tap stays off until
// the program enables it again.
//
// Creation is refused (null) while this process is not trusted for
// Accessibility. Main thread only.

#include "platform/foundation/RunLoopSource.h"
#include "platform/quartz/Event.h"

#include <memory>
#include <optional>

namespace cg {

enum class EventTapLocation { HIDEventTap, SessionEventTap, AnnotatedSessionEventTap };
enum class EventTapPlacement { HeadInsertEventTap, TailAppendEventTap };
enum class EventTapOptions { Default = 0, ListenOnly = 1 };

// Seconds the window server waits for a tap's answer.
inline constexpr double kEventTapTimeout = 1.0;

struct EventTapProxyData;
using EventTapProxy = const EventTapProxyData*;

// Answers the event to pass on, or none to take it.
using EventTapCallBack = std::optional<Event> (*)(EventTapProxy proxy, EventType type, const Event& event,
                                                   void* userInfo);

struct MachPort;
// The tap's port; the tap lives while a reference does and until it is
// invalidated.
using MachPortRef = std::shared_ptr<MachPort>;

// Null when the process is not trusted for Accessibility or without a
// callback.
MachPortRef eventTapCreate(EventTapLocation location, EventTapPlacement placement, EventTapOptions options,
                           EventMask eventsOfInterest, EventTapCallBack callback, void* userInfo);
void eventTapEnable(const MachPortRef& tap, bool enable);
bool eventTapIsEnabled(const MachPortRef& tap);
// The source that serves the tap's callback; add it to the main run loop.
// The same source every time for one tap.
std::shared_ptr<ns::RunLoopSource> machPortCreateRunLoopSource(const MachPortRef& tap, int order);
// Takes the tap out of the chain for good.
void machPortInvalidate(const MachPortRef& tap);
bool machPortIsValid(const MachPortRef& tap);

// The fields of an event as the event interface numbers them.
enum class EventField : int {
    MouseEventNumber = 0,
    MouseEventClickState = 1,
    MouseEventButtonNumber = 3,
    KeyboardEventKeycode = 9,
    EventSourceUserData = 42,
};

ns::Point eventGetLocation(const Event& event); // global
void eventSetLocation(Event& event, ns::Point global);
EventType eventGetType(const Event& event);
EventFlags eventGetFlags(const Event& event);
void eventSetFlags(Event& event, EventFlags flags);
std::int64_t eventGetIntegerValueField(const Event& event, EventField field);
void eventSetIntegerValueField(Event& event, EventField field, std::int64_t value);

// A mouse event at a global point, with the state a fresh event of that type
// has: the current modifier flags, click state 1 for downs and ups.
Event eventCreateMouseEvent(EventType type, ns::Point global, MouseButton button);
// Posts into the session at the given place: it passes the taps and reaches
// its target as the user's input does, and moves the pointer with it.
void eventPost(EventTapLocation location, const Event& event);

} // namespace cg
