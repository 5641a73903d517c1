#pragma once
// Carbon-style events: an event has a class, a kind and typed parameters;
// handlers are installed on an event target for a list of event types, and
// an event sent to a target goes to its handlers, the most recently
// installed first, until one of them handles it. The event dispatcher
// target passes what its own handlers leave on to the application target.
//
// Main thread only.

#include "platform/carbon/Status.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <vector>

namespace carbon {

inline constexpr OSType kEventClassKeyboard = fourCharCode("keyb");
inline constexpr OSType kEventClassMouse = fourCharCode("mous");
inline constexpr OSType kEventClassApplication = fourCharCode("appl");
inline constexpr std::uint32_t kEventHotKeyPressed = 5;
inline constexpr std::uint32_t kEventHotKeyReleased = 6;

inline constexpr OSType kEventParamDirectObject = fourCharCode("----");
inline constexpr OSType typeEventHotKeyID = fourCharCode("hkid");
inline constexpr OSType typeUInt32 = fourCharCode("magn");

// A parameter asked for as a type it does not have.
inline constexpr OSStatus errAECoercionFail = -1700;

class Event {
public:
    Event(OSType eventClass, std::uint32_t kind) : class_(eventClass), kind_(kind) {}

    OSType eventClass() const { return class_; }
    std::uint32_t kind() const { return kind_; }

    void setParameter(OSType name, OSType type, const void* data, std::size_t size);
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void setParameter(OSType name, OSType type, const T& value) {
        setParameter(name, type, &value, sizeof value);
    }
    // Copies at most `bufferSize` bytes. eventParameterNotFoundErr when the
    // event has no such parameter, errAECoercionFail when it is of another
    // type, paramErr when the buffer is too small for it.
    OSStatus parameter(OSType name, OSType desiredType, OSType* actualType, std::size_t bufferSize,
                       std::size_t* actualSize, void* outData) const;

private:
    struct Param {
        OSType type = 0;
        std::vector<std::uint8_t> bytes;
    };
    OSType class_;
    std::uint32_t kind_;
    std::map<OSType, Param> params_;
};

using EventRef = const Event*;

OSType getEventClass(EventRef event);
std::uint32_t getEventKind(EventRef event);
OSStatus getEventParameter(EventRef event, OSType name, OSType desiredType, OSType* actualType,
                           std::size_t bufferSize, std::size_t* actualSize, void* outData);

struct EventTypeSpec {
    OSType eventClass = 0;
    std::uint32_t eventKind = 0;
};

struct EventTarget;
using EventTargetRef = EventTarget*;
EventTargetRef getApplicationEventTarget();
EventTargetRef getEventDispatcherTarget();

// The call a handler is part of; no operation needs more of it here.
struct EventHandlerCall;
using EventHandlerCallRef = EventHandlerCall*;
using EventHandlerProcPtr = OSStatus (*)(EventHandlerCallRef call, EventRef event, void* userData);

struct EventHandler;
using EventHandlerRef = EventHandler*;

// outRef may be null when the handler is never to be removed.
OSStatus installEventHandler(EventTargetRef target, EventHandlerProcPtr handler, std::size_t numTypes,
                             const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef);
OSStatus removeEventHandler(EventHandlerRef handler);

// eventNotHandledErr when no handler took the event; otherwise what the
// handler that took it answered.
OSStatus sendEventToEventTarget(EventRef event, EventTargetRef target);

// For tests and tools.
std::size_t installedEventHandlerCount();

} // namespace carbon
