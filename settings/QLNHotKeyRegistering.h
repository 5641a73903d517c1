#pragma once
// What the settings window and the Snap Area code ask of the shortcut
// registrator: the name of the shortcut store in the user defaults, and
// registering a recorded combination or all stored ones afresh.

#include "engine/QLNWindowActionID.h"

#include <cstdint>

namespace cd {
class ManagedObjectID;
}

class QLNHotKeyRegistering {
public:
    static constexpr const char* kStoreKey = "registeredHotkeys";

    virtual void registerAll() = 0;
    virtual void unregisterAll() = 0;
    // Modifiers in the Cocoa encoding; key code -1 with no modifiers clears
    // the shortcut.
    virtual void registerNewHotKeyForAction_keyCodes_modifierKeys(QLNWindowActionID action, std::int64_t keyCode,
                                                                   std::int64_t modifiers) = 0;
    virtual void registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(const cd::ManagedObjectID& objectID,
                                                                            std::int64_t keyCode,
                                                                            std::int64_t modifiers) = 0;

protected:
    ~QLNHotKeyRegistering() = default;
};
