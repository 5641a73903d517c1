#pragma once
// Keeps the user's shortcut store ("registeredHotkeys" in the user
// defaults) and the hot-key centre in step: registers every stored shortcut,
// unregisters them all, and stores and registers a shortcut the user
// records. One registrator exists, made at launch. Main thread only.
//
// The store maps the decimal text of a window action id, or the URI of a
// Snap Area, to {"keyCode": integer, "modifiers": unsigned integer} with
// modifiers in the Carbon encoding. A key of fewer than 5 characters is an
// action id, any other a Snap Area.

#include "engine/QLNWindowActionID.h"
#include "settings/QLNHotKeyRegistering.h"
#include "platform/coredata/ManagedObjectID.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class PTHotKey;

class QLNHotKeyRegistrator final : public QLNHotKeyRegistering {
public:
    static constexpr const char* kHotKeyIdentifier = "QLNHotkey";

    // What the store of Snap Areas says about a stored Snap Area key.
    struct SnapAreaLookup {
        enum class Result {
            Skip,       // no coordinator, no identifier for the URI, or its display is not connected
            Deleted,    // the identifier names an area that no longer exists
            Register,   // the area is there and its display connected
        };
        Result result = Result::Skip;
        std::optional<cd::ManagedObjectID> objectID;
    };
    using SnapAreaResolver = std::function<SnapAreaLookup(const std::string& uri)>;

    // Runs registerAll. Without a resolver no Snap Area shortcut is
    // registered: the Snap Area store and coordinator hand one in once they
    // exist.
    QLNHotKeyRegistrator();
    explicit QLNHotKeyRegistrator(SnapAreaResolver resolver);

    // The store as read by the last registerAll, empty after unregisterAll,
    // the updated store after a recording.
    ns::Dictionary registeredHotKeys;

    void registerAll() override;
    void unregisterAll() override;

    // As the settings window's recorders call them: modifiers in the Cocoa
    // encoding; key code -1 with no modifiers clears the shortcut.
    void registerNewHotKeyForAction_keyCodes_modifierKeys(QLNWindowActionID action, std::int64_t keyCode,
                                                           std::int64_t modifiers) override;
    void registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(const cd::ManagedObjectID& objectID,
                                                                    std::int64_t keyCode, std::int64_t modifiers) override;
    // Modifiers already in the Carbon encoding.
    void addNewHotKeyForAction_keyCodes_modifierKeys(QLNWindowActionID action, std::int64_t keyCode,
                                                      std::uint64_t modifiers);
    void addNewHotKeyForManagedObjectID_keyCodes_modifierKeys(const cd::ManagedObjectID& objectID,
                                                               std::int64_t keyCode, std::uint64_t modifiers);

    void setSnapAreaResolver(SnapAreaResolver resolver) { snapAreaResolver_ = std::move(resolver); }

private:
    using Matches = std::function<bool(const PTHotKey&)>;
    void registerStoredEntry(const std::string& key, const ns::Value& entry);
    void recordShortcut(const std::string& key, std::int64_t keyCode, std::uint64_t carbonModifiers,
                        const Matches& owner, const std::function<void()>& add);

    SnapAreaResolver snapAreaResolver_;
};
