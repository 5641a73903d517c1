/*
 * Runs event taps as callbacks inside the backend's input chain. Creating a tap makes two
 * closures: one in the chain, which asks the callback about each event as it passes, and one
 * behind a run-loop source, which later delivers disabling notices. Both hold the tap weakly, so
 * it lives only as long as its port references. Switching a tap off queues a notice and signals
 * the source, which ties the two paths together.
 */
#include "platform/quartz/EventTap.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/quartz/Backend.h"

#include <deque>

namespace cg {

struct EventTapProxyData {};

// The enabled flag may go off and on again, while valid goes from true to false once and stays
// there. Code that acts on a tap checks valid first, since the chain entry outlives an invalidated
// port.
struct MachPort {
    EventTapOptions options = EventTapOptions::Default;
    EventMask mask = 0;
    EventTapCallBack callback = nullptr;
    void* userInfo = nullptr;
    bool enabled = true;
    bool valid = true;
    std::shared_ptr<ns::RunLoopSource> source;
    // Disabling notices the callback has not had yet.
    std::deque<EventType> notices;
    EventTapProxyData proxy;
};

namespace {

// The locked reference keeps the tap alive through the loop even if its callback drops the last
// outside one. The valid flag is read again on each turn because the callback may invalidate the
// tap.
void deliverNotices(const std::weak_ptr<MachPort>& weak) {
    const MachPortRef tap = weak.lock();
    if (!tap) return;
    while (tap->valid && !tap->notices.empty()) {
        Event notice;
        notice.type = tap->notices.front();
        // The notice leaves the queue before the callback runs: invalidating the tap from the
        // callback clears the queue, and a later pop would then hit an empty one.
        tap->notices.pop_front();
        notice.location = backend().pointer();
        notice.timestamp = ns::now();
        tap->callback(&tap->proxy, notice.type, notice, tap->userInfo);
    }
}

// Callers make sure the tap is still enabled, so one switch-off queues one notice.
void disable(MachPort& tap, EventType why) {
    tap.enabled = false;
    tap.notices.push_back(why);
    tap.source->signal();
}

// The tap's place in the chain: answers false to take the event.
bool pass(const std::weak_ptr<MachPort>& weak, Event& event) {
    const MachPortRef tap = weak.lock();
    if (!tap || !tap->valid) return true;
    // This pseudo-event switches off each tap it reaches, whatever the mask says. It is passed on
    // so that the taps further down the chain are switched off too.
    if (event.type == EventType::TapDisabledByUserInput) {
        if (tap->enabled) disable(*tap, EventType::TapDisabledByUserInput);
        return true;
    }
    if (!tap->enabled || !(tap->mask & eventMaskBit(event.type))) return true;
    if (!ns::RunLoop::main().servesSourceNow(tap->source)) {
        // Nothing serves the callback in this mode, so it cannot answer.
        disable(*tap, EventType::TapDisabledByTimeout);
        return true;
    }
    const ns::AbsoluteTime asked = ns::now();
    // The tap may be invalidated or released from its own callback.
    const EventTapCallBack callback = tap->callback;
    // The callback sees the event as const and answers with a separate value, so the event stays
    // as it was until the answer is accepted below.
    std::optional<Event> answer = callback(&tap->proxy, event.type, event, tap->userInfo);
    // An answer after exactly 1.0 second still counts. After 1.2 seconds it is dropped, even if it
    // was none, and the event goes on unchanged.
    if (ns::now() - asked > kEventTapTimeout) {
        // A callback that switched its own tap off gets no timeout notice on top.
        if (tap->valid && tap->enabled) disable(*tap, EventType::TapDisabledByTimeout);
        return true;
    }
    if (tap->options == EventTapOptions::ListenOnly || !tap->valid) return true;
    if (!answer) return false;
    event = *answer;
    return true;
}

} // namespace

MachPortRef eventTapCreate(EventTapLocation, EventTapPlacement placement, EventTapOptions options,
                           EventMask eventsOfInterest, EventTapCallBack callback, void* userInfo) {
    if (!callback || !backend().mayTapEvents()) return nullptr;
    auto tap = std::make_shared<MachPort>();
    tap->options = options;
    tap->mask = eventsOfInterest;
    tap->callback = callback;
    tap->userInfo = userInfo;
    const std::weak_ptr<MachPort> weak = tap;
    // The tap owns this source, so capturing the tap strongly here would make a reference cycle
    // and it would never be released.
    tap->source = ns::RunLoopSource::create([weak] { deliverNotices(weak); });
    // An invalidated or released tap keeps its place as an entry that passes
    // everything; the chain goes with its desktop.
    backend().insertIntoInputChain([weak](Event& e) { return pass(weak, e); },
                                                placement == EventTapPlacement::HeadInsertEventTap);
    return tap;
}

// Enabling does not clear queued notices, so the callback may still hear of an earlier switch-off.
// An invalidated tap cannot be enabled again.
void eventTapEnable(const MachPortRef& tap, bool enable) {
    if (tap && tap->valid) tap->enabled = enable;
}

bool eventTapIsEnabled(const MachPortRef& tap) { return tap && tap->valid && tap->enabled; }

std::shared_ptr<ns::RunLoopSource> machPortCreateRunLoopSource(const MachPortRef& tap, int) {
    return tap ? tap->source : nullptr;
}

void machPortInvalidate(const MachPortRef& tap) {
    if (!tap || !tap->valid) return;
    tap->valid = false;
    tap->enabled = false;
    tap->notices.clear();
    tap->source->invalidate();
}

bool machPortIsValid(const MachPortRef& tap) { return tap && tap->valid; }

ns::Point eventGetLocation(const Event& event) { return event.location; }
void eventSetLocation(Event& event, ns::Point global) { event.location = global; }
EventType eventGetType(const Event& event) { return event.type; }
EventFlags eventGetFlags(const Event& event) { return event.flags; }
void eventSetFlags(Event& event, EventFlags flags) { event.flags = flags; }

std::int64_t eventGetIntegerValueField(const Event& event, EventField field) {
    switch (field) {
    case EventField::MouseEventNumber: return event.eventNumber;
    case EventField::MouseEventClickState: return event.clickCount;
    case EventField::MouseEventButtonNumber: return event.buttonNumber;
    case EventField::KeyboardEventKeycode: return event.keyCode;
    case EventField::EventSourceUserData: return event.sourceUserData;
    }
    // A field value outside the enumerators reads as 0, and setting one changes nothing.
    return 0;
}

void eventSetIntegerValueField(Event& event, EventField field, std::int64_t value) {
    switch (field) {
    case EventField::MouseEventNumber: event.eventNumber = value; break;
    case EventField::MouseEventClickState: event.clickCount = value; break;
    case EventField::MouseEventButtonNumber: event.buttonNumber = static_cast<int>(value); break;
    case EventField::KeyboardEventKeycode: event.keyCode = static_cast<int>(value); break;
    case EventField::EventSourceUserData: event.sourceUserData = value; break;
    }
}

Event eventCreateMouseEvent(EventType type, ns::Point global, MouseButton button) {
    Event e;
    e.type = type;
    e.location = global;
    e.flags = backend().flagsState();
    e.buttonNumber = static_cast<int>(button);
    // Only downs and ups get click state 1; moves, drags and other types keep the default of
    // Event.
    switch (type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp: e.clickCount = 1; break;
    default: break;
    }
    e.timestamp = ns::now();
    return e;
}

void eventPost(EventTapLocation, const Event& event) { backend().postEvent(event); }

} // namespace cg
