#pragma once
// System-wide hot keys. A program registers a key code with modifiers in
// the Carbon encoding under an id of its choosing; when the user presses
// that combination, the key-down is taken from the keyboard stream at the
// head of the input chain (no event tap and no application ever sees it,
// quartz/EventTap.h) and a hot-key pressed event carrying
// the id is sent to the target given at registration, on the main thread
// through the main run loop in the common modes (so it is also served while
// a menu is open or a modal alert runs). The key-up that ends the press
// gives a released event and is taken as well.
//
// A combination this program holds already cannot be registered a second
// time, so one key press never reaches two registrations.
//
// The keyboard watched is that of the system backend installed at the
// latest registration: after the backend is replaced, hot keys fire again
// from the next registration on.
//
// Main thread only.

#include "platform/carbon/CarbonEvents.h"
#include "platform/quartz/Event.h"

#include <cstdint>
#include <vector>

namespace carbon {

// Modifier flags in the Carbon encoding.
inline constexpr std::uint32_t cmdKey = 0x100;
inline constexpr std::uint32_t shiftKey = 0x200;
inline constexpr std::uint32_t alphaLock = 0x400;
inline constexpr std::uint32_t optionKey = 0x800;
inline constexpr std::uint32_t controlKey = 0x1000;
// The modifiers a hot key is told apart by; other bits are ignored.
inline constexpr std::uint32_t kHotKeyModifierMask = cmdKey | shiftKey | optionKey | controlKey;

struct EventHotKeyID {
    OSType signature = 0;
    std::uint32_t id = 0;
    friend bool operator==(const EventHotKeyID&, const EventHotKeyID&) = default;
};

struct EventHotKey;
using EventHotKeyRef = EventHotKey*;
using OptionBits = std::uint32_t;

// eventHotKeyExistsErr when this program holds the combination already;
// paramErr without a target or a place for the reference.
OSStatus registerEventHotKey(std::uint32_t keyCode, std::uint32_t modifiers, EventHotKeyID id, EventTargetRef target,
                             OptionBits options, EventHotKeyRef* outRef);
// eventHotKeyInvalidErr for a reference that is not (or no longer) registered.
OSStatus unregisterEventHotKey(EventHotKeyRef ref);

// The Carbon modifiers of an event's flags (command, shift, option, control).
std::uint32_t modifiersFromEventFlags(cg::EventFlags flags);

// What is registered now, in registration order; for tests and tools.
struct RegisteredHotKey {
    EventHotKeyRef ref = nullptr;
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0;
    EventHotKeyID id;
};
std::vector<RegisteredHotKey> registeredHotKeys();

} // namespace carbon
