#pragma once
// A keyboard shortcut: a virtual key code (-1 for none, the clear combo)
// with modifier flags in the Carbon encoding, carrying the window action it
// runs or the Snap Area it belongs to. Its property-list form is what the
// shortcut store keeps per shortcut.

#include "engine/QLNWindowActionID.h"
#include "platform/coredata/ManagedObjectID.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>

class PTKeyCombo {
public:
    static constexpr const char* kKeyCodeKey = "keyCode";
    static constexpr const char* kModifiersKey = "modifiers";

    // The clear combo.
    PTKeyCombo() = default;
    // initWithKeyCode:modifiers: — no action (0) and no Snap Area.
    PTKeyCombo(std::int64_t keyCode, std::uint64_t modifiers) : keyCode_(keyCode), modifiers_(modifiers) {}

    static PTKeyCombo initWithKeyCode_modifiers(std::int64_t keyCode, std::uint64_t modifiers) {
        return PTKeyCombo(keyCode, modifiers);
    }
    static PTKeyCombo clearKeyCombo() { return PTKeyCombo(); }
    static PTKeyCombo keyComboWithKeyCode_modifiers(std::int64_t keyCode, std::uint64_t modifiers) {
        return PTKeyCombo(keyCode, modifiers);
    }
    // No dictionary or an empty one gives the clear combo; a negative key
    // code reads as -1.
    static PTKeyCombo initWithPlistRepresentation(const std::optional<ns::Value>& plist);
    // {"keyCode": integer, "modifiers": unsigned integer}.
    ns::Dictionary plistRepresentation() const;

    bool isValidHotKeyCombo() const { return keyCode_ >= 0; }
    bool isClearCombo() const { return keyCode_ == -1; }
    // Key code and modifiers only; the action and the Snap Area do not count.
    bool isEqual(const PTKeyCombo& other) const {
        return keyCode_ == other.keyCode_ && modifiers_ == other.modifiers_;
    }
    friend bool operator==(const PTKeyCombo& a, const PTKeyCombo& b) { return a.isEqual(b); }

    std::int64_t keyCode() const { return keyCode_; }
    std::uint64_t modifiers() const { return modifiers_; }
    QLNWindowActionID actionID() const { return actionID_; }
    void setActionID(QLNWindowActionID action) { actionID_ = action; }
    const std::optional<cd::ManagedObjectID>& managedObjectID() const { return managedObjectID_; }
    void setManagedObjectID(std::optional<cd::ManagedObjectID> objectID) { managedObjectID_ = std::move(objectID); }

    // "<PTKeyCombo: keyCode 123, modifiers 0x1800>"
    std::string description() const;

private:
    std::int64_t keyCode_ = -1;
    std::uint64_t modifiers_ = 0;
    QLNWindowActionID actionID_ = 0;
    std::optional<cd::ManagedObjectID> managedObjectID_;
};
