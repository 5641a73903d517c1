#pragma once
// The one centre of system-wide shortcuts: it registers hot keys with the
// Carbon event manager under the signature 'HCHk' and ids of its own, and
// runs a hot key's action when its press arrives. Made on first use, it
// lives until the process ends. Main thread only.

#include "platform/appkit/SystemDefinedEvent.h"
#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/HotKeys.h"
#include "shell/input/PTHotKey.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class PTHotKeyCenter {
public:
    // 'HCHk'
    static constexpr carbon::OSType kHotKeySignature = carbon::fourCharCode("HCHk");
    // Subtypes of a system-defined application event that carries a hot key.
    static constexpr std::int16_t kHotKeyPressedSubtype = 6;
    static constexpr std::int16_t kHotKeyReleasedSubtype = 9;

    static PTHotKeyCenter& sharedCenter();

    PTHotKeyCenter() = default;
    PTHotKeyCenter(const PTHotKeyCenter&) = delete;
    PTHotKeyCenter& operator=(const PTHotKeyCenter&) = delete;

    // YES without registering anything for a combo without a key; NO when
    // the system refuses the combination (one this program holds already).
    bool registerHotKey(const std::shared_ptr<PTHotKey>& hotKey);
    void unregisterHotKey(const std::shared_ptr<PTHotKey>& hotKey);
    // The first registered hot key with that key code and those modifiers.
    void unregisterHotKeyWithKeyCode_andModifier(std::int64_t keyCode, std::uint64_t modifiers);
    // The keyboard type is not looked at.
    void unregisterHotKeyWithKeyCode_andModifier_andKeyboardType(std::int64_t keyCode, std::uint64_t modifiers,
                                                                 std::int64_t keyboardType);
    // In registration order.
    std::vector<std::shared_ptr<PTHotKey>> allHotKeys() const;

    // The installed handler's entry. Events that are not this centre's
    // hot-key events are ignored with a log line, never fatal.
    carbon::OSStatus sendCarbonEvent(carbon::EventRef event);

    // A registered hot key by its identifier, and an event handed in as the
    // system would deliver it.
    std::shared_ptr<PTHotKey> hotKeyWithIdentifier(const std::optional<std::string>& identifier) const;
    void sendEvent(const ns::SystemDefinedEvent& event);

    // Registered hot keys by their Carbon reference, in registration order.
    std::vector<std::pair<carbon::EventHotKeyRef, std::shared_ptr<PTHotKey>>> mHotKeys;
    // By the decimal text of the id they were registered under.
    std::map<std::string, std::shared_ptr<PTHotKey>> mHotKeyIDs;
    bool mEventHandlerInstalled = false;

private:
    void _updateEventHandler();
    void unregisterReference(carbon::EventHotKeyRef ref);
    void hotKeyPressed(const std::shared_ptr<PTHotKey>& hotKey);
};
