#pragma once
// Event monitors. A local monitor sees the events the server hands this
// program before its windows do, and may change an event or swallow it
// (by answering none). A global monitor sees copies of the events that go
// to other applications and changes nothing; key events reach it only
// while the program is trusted for Accessibility, as the system allows.
// Monitors run in the order added.

#include "platform/appkit/Event.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace ns {

struct EventMonitorToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const EventMonitorToken&, const EventMonitorToken&) = default;
};

class EventMonitor {
public:
    using LocalHandler = std::function<std::optional<Event>(const Event&)>;
    using GlobalHandler = std::function<void(const Event&)>;

    static EventMonitorToken addLocalMonitorForEventsMatchingMask(EventMask mask, LocalHandler handler);
    static EventMonitorToken addGlobalMonitorForEventsMatchingMask(EventMask mask, GlobalHandler handler);
    static void removeMonitor(EventMonitorToken token);

    // What the program's event path calls.
    static std::optional<Event> runLocalMonitors(const Event& event);
    static void runGlobalMonitors(const Event& event);

};

} // namespace ns
