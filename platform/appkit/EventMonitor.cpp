/*
 * Holds the event monitors in one per-process list and runs an event through those whose mask
 * matches its type. Local monitors form a chain in which each handler gets the event the one
 * before returned, while global monitors all observe the same event. Both runs walk a copy of the
 * list, so handlers can change the real one meanwhile.
 */
#include "platform/appkit/EventMonitor.h"

#include "platform/accessibility/Accessibility.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/foundation/ProcessState.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ns {

namespace {

struct Monitor {
    std::uint64_t id = 0;
    EventMask mask = 0;
    bool global = false;
    EventMonitor::LocalHandler local;
    EventMonitor::GlobalHandler observer;
    // Shared by all copies of the monitor, so a removal made while a run walks its copy of the
    // list is seen there too.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// A monitor removed from the outside (its token kept past the program)
// finds itself gone.
struct Monitors {
    std::vector<Monitor> list;
    // Starts at 1 because a token with id 0 tests false.
    std::uint64_t nextId = 1;
    Monitors() = default;
    Monitors(const Monitors&) = delete;
    Monitors& operator=(const Monitors&) = delete;
    ~Monitors() {
        for (auto& m : list) *m.alive = false;
    }
};

Monitors& state() { return processState("AppKit").piece<Monitors>(); }

std::vector<Monitor>& monitors() { return state().list; }

std::uint64_t& nextId() { return state().nextId; }

bool matches(const Monitor& m, const Event& e) { return (m.mask & eventMaskFromType(e.type())) != 0; }

bool isKeyEvent(EventType t) { return t == EventType::KeyDown || t == EventType::KeyUp || t == EventType::FlagsChanged; }

} // namespace

EventMonitorToken EventMonitor::addLocalMonitorForEventsMatchingMask(EventMask mask, LocalHandler handler) {
    ProgramWindows::shared(); // the program hears the server from now on
    Monitor m;
    m.id = nextId()++;
    m.mask = mask;
    m.local = std::move(handler);
    monitors().push_back(m);
    return {m.id};
}

EventMonitorToken EventMonitor::addGlobalMonitorForEventsMatchingMask(EventMask mask, GlobalHandler handler) {
    ProgramWindows::shared();
    Monitor m;
    m.id = nextId()++;
    m.mask = mask;
    m.global = true;
    m.observer = std::move(handler);
    monitors().push_back(m);
    return {m.id};
}

void EventMonitor::removeMonitor(EventMonitorToken token) {
    auto& list = monitors();
    // Erasing alone would not reach the copies a run is walking, so the flag is cleared first. A
    // token that matches no monitor changes nothing.
    for (auto& m : list)
        if (m.id == token.id) *m.alive = false;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Monitor& m) { return m.id == token.id; }), list.end());
}

std::optional<Event> EventMonitor::runLocalMonitors(const Event& event) {
    std::optional<Event> current = event;
    // A handler may add or remove monitors.
    const std::vector<Monitor> list = monitors();
    for (const Monitor& m : list) {
        // The mask is tested against the event as changed so far: if one handler turns a KeyDown
        // into a KeyUp, later monitors are matched as for KeyUp.
        if (m.global || !*m.alive || !matches(m, *current)) continue;
        current = m.local(*current);
        if (!current) return std::nullopt;
    }
    return current;
}

void EventMonitor::runGlobalMonitors(const Event& event) {
    // Without Accessibility trust, a key event or a change of modifier flags reaches no global
    // monitor, whatever its mask.
    if (isKeyEvent(event.type()) && !ax::isProcessTrusted()) return;
    const std::vector<Monitor> list = monitors();
    for (const Monitor& m : list)
        if (m.global && *m.alive && matches(m, event)) m.observer(event);
}

} // namespace ns
