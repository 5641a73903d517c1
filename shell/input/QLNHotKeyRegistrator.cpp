/*
 * Turns the entries of a stored dictionary into hot keys at the centre and writes newly recorded
 * shortcuts back. registerAll hands each entry to registerStoredEntry, which chooses by the length
 * of the key between the add method for an action and the one for a Snap Area. Both register
 * methods convert the modifiers from Cocoa to Carbon and give recordShortcut two callbacks: one
 * recognises the shortcut's old hot key, the other registers the new one. The methods work from
 * the user defaults; registeredHotKeys is a copy that none of them reads back.
 */
#include "shell/input/QLNHotKeyRegistrator.h"

#include "platform/foundation/Exception.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UTF8.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/input/PTHotKey.h"
#include "shell/input/PTHotKeyCenter.h"
#include "shell/input/QLNRescuedValue.h"
#include "shell/input/ShortcutModifierFlags.h"

#include <charconv>
#include <limits>

namespace {

// Where a store that is not a dictionary is kept when a new one is started.
constexpr const char* kUnreadableStoreKey = "registeredHotkeys.unreadable";
// An action id must fit in four characters to be read back as one: "9999" is taken as an action,
// "10000" goes to the Snap Area resolver.
constexpr std::size_t kShortestSnapAreaKey = 5;

struct StoredCombo {
    std::int64_t keyCode = -1;
    std::uint64_t modifiers = 0;
};

// A missing modifiers value counts as 0, but one that is not a number rejects the whole entry, as
// does a missing key code.
std::optional<StoredCombo> storedCombo(const ns::Value& entry) {
    if (!entry.isDictionary()) return std::nullopt;
    const ns::Value* code = entry.find(PTKeyCombo::kKeyCodeKey);
    const ns::Value* mods = entry.find(PTKeyCombo::kModifiersKey);
    if (!code || !code->isNumber() || (mods && !mods->isNumber())) return std::nullopt;
    return StoredCombo{code->integerValue(), mods ? static_cast<std::uint64_t>(mods->integerValue()) : 0};
}

// Only the decimal text an action id is written as; "abc" is no action 0.
std::optional<QLNWindowActionID> actionIDFromKey(const std::string& key) {
    std::int64_t value = 0;
    const char* end = key.data() + key.size();
    // from_chars stops at the first character it cannot use, so the end pointer has to be checked:
    // "12a" yields 12 with ptr at the "a" and is refused. A leading space or plus sign is refused
    // too.
    const auto [ptr, ec] = std::from_chars(key.data(), end, value);
    if (ec != std::errc() || ptr != end || key.empty()) return std::nullopt;
    // The number is parsed in 64 bits and checked before the cast, so an id out of range is
    // refused instead of turning into another action.
    if (value < std::numeric_limits<QLNWindowActionID>::min() || value > std::numeric_limits<QLNWindowActionID>::max())
        return std::nullopt;
    return static_cast<QLNWindowActionID>(value);
}

std::shared_ptr<PTHotKey> makeHotKey(PTKeyCombo combo) {
    return std::make_shared<PTHotKey>(std::string(QLNHotKeyRegistrator::kHotKeyIdentifier), std::move(combo));
}

void logException(const std::string& description) { ns::log("hotkey exception " + description); }

} // namespace

QLNHotKeyRegistrator::QLNHotKeyRegistrator() : QLNHotKeyRegistrator(SnapAreaResolver{}) {}

// The resolver is in place before registerAll runs, so Snap Area entries can register during
// construction. One set later through setSnapAreaResolver takes effect only at the next
// registerAll.
QLNHotKeyRegistrator::QLNHotKeyRegistrator(SnapAreaResolver resolver) : snapAreaResolver_(std::move(resolver)) {
    registerAll();
}

void QLNHotKeyRegistrator::registerAll() {
    // Cleared first, so the copy is empty after an early return or an exception.
    registeredHotKeys.clear();
    try {
        const auto stored = ns::UserDefaults::standard().objectForKey(kStoreKey);
        if (!stored) return;
        const ns::Dictionary* store = stored->asDictionary();
        if (!store) {
            ns::log("The stored shortcuts (\"registeredHotkeys\") are not a dictionary; no shortcut is registered");
            return;
        }
        for (const auto& [key, entry] : *store) registerStoredEntry(key, entry);
        // The whole store is copied, skipped entries included, so this is no list of live hot
        // keys. After an exception in the loop it stays empty, though earlier entries may already
        // be registered.
        registeredHotKeys = *store;
    } catch (const ns::Exception& e) {
        logException(e.description());
    } catch (const std::exception& e) {
        logException(e.what());
    }
}

void QLNHotKeyRegistrator::registerStoredEntry(const std::string& key, const ns::Value& entry) {
    const auto combo = storedCombo(entry);
    if (!combo) {
        ns::log("The stored shortcut \"" + key + "\" is not a key code with modifiers; it is skipped");
        return;
    }
    // Characters, not bytes, decide between an action id and a Snap Area URI.
    if (ns::characterCount(key) < kShortestSnapAreaKey) {
        const auto action = actionIDFromKey(key);
        if (!action) {
            ns::log("The stored shortcut \"" + key + "\" names no window action; it is skipped");
            return;
        }
        // Stored modifiers are already Carbon, so this calls the add method directly; the register
        // method would convert them a second time and rewrite the store.
        addNewHotKeyForAction_keyCodes_modifierKeys(*action, combo->keyCode, combo->modifiers);
        return;
    }
    if (!snapAreaResolver_) return;
    const SnapAreaLookup found = snapAreaResolver_(key);
    switch (found.result) {
    // Nothing is logged or removed here: the entry stays stored, and a later registerAll asks the
    // resolver again.
    case SnapAreaLookup::Result::Skip: return;
    case SnapAreaLookup::Result::Deleted:
        // One deleted Snap Area must not cost the shortcuts after it.
        ns::log("The shortcut stored for \"" + key + "\" belongs to a Snap Area that no longer exists; it is skipped");
        return;
    case SnapAreaLookup::Result::Register:
        if (found.objectID)
            addNewHotKeyForManagedObjectID_keyCodes_modifierKeys(*found.objectID, combo->keyCode, combo->modifiers);
        return;
    }
}

void QLNHotKeyRegistrator::unregisterAll() {
    // Hot keys are found through the combinations in the store, which is left untouched so that
    // registerAll can bring them back.
    if (const auto store = ns::UserDefaults::standard().dictionaryForKey(kStoreKey)) {
        auto& center = PTHotKeyCenter::sharedCenter();
        for (const auto& [key, entry] : *store)
            if (const auto combo = storedCombo(entry))
                center.unregisterHotKeyWithKeyCode_andModifier(combo->keyCode, combo->modifiers);
    }
    registeredHotKeys.clear();
}

void QLNHotKeyRegistrator::registerNewHotKeyForAction_keyCodes_modifierKeys(QLNWindowActionID action,
                                                                             std::int64_t keyCode,
                                                                             std::int64_t modifiers) {
    // The converted value is both stored and registered, which lets recordShortcut later find the
    // hot key by comparing it with the stored entry.
    const std::uint64_t carbon = shortcut_flags::carbonFromCocoa(static_cast<std::uint64_t>(modifiers));
    recordShortcut(
        std::to_string(action), keyCode, carbon,
        [action](const PTHotKey& h) { return !h.keyCombo().managedObjectID() && h.keyCombo().actionID() == action; },
        [&] { addNewHotKeyForAction_keyCodes_modifierKeys(action, keyCode, carbon); });
}

void QLNHotKeyRegistrator::registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(
    const cd::ManagedObjectID& objectID, std::int64_t keyCode, std::int64_t modifiers) {
    const std::uint64_t carbon = shortcut_flags::carbonFromCocoa(static_cast<std::uint64_t>(modifiers));
    recordShortcut(
        objectID.URIRepresentation(), keyCode, carbon,
        [&objectID](const PTHotKey& h) { return h.keyCombo().managedObjectID() == objectID; },
        [&] { addNewHotKeyForManagedObjectID_keyCodes_modifierKeys(objectID, keyCode, carbon); });
}

// The update starts from the stored dictionary, never from this object's
// view, so entries written elsewhere and entries of shortcuts unregistered
// at the moment stay in the store.
void QLNHotKeyRegistrator::recordShortcut(const std::string& key, std::int64_t keyCode,
                                          std::uint64_t carbonModifiers, const Matches& owner,
                                          const std::function<void()>& add) {
    auto& defaults = ns::UserDefaults::standard();
    ns::Dictionary stored;
    if (const auto raw = defaults.objectForKey(kStoreKey)) {
        if (const ns::Dictionary* d = raw->asDictionary()) {
            stored = *d;
        } else {
            // The value is set aside before anything is unregistered or written, so giving up
            // below leaves both the centre and the store as they were.
            const auto kept = keepUnreadableValue(defaults, kUnreadableStoreKey, *raw);
            if (!kept) return; // a new store would write over the only copy
            ns::log("The stored shortcuts (\"registeredHotkeys\") are not a dictionary; they are kept under \"" + *kept +
                    "\" and a new store is started");
        }
    }

    const auto existing = stored.find(key);
    const bool hadEntry = existing != stored.end();
    if (hadEntry) {
        // Only this shortcut's own hot key: another shortcut may hold the same
        // combination (this one's registration was then refused), and it
        // must keep working.
        if (const auto old = storedCombo(existing->second)) {
            auto& center = PTHotKeyCenter::sharedCenter();
            for (const auto& h : center.allHotKeys()) {
                const PTKeyCombo& c = h->keyCombo();
                // Combination and owner must both match. If two shortcuts are stored with the same
                // combination, re-recording one leaves a hot key held by the other alone.
                if (c.keyCode() == old->keyCode && c.modifiers() == old->modifiers && owner(*h)) {
                    center.unregisterHotKey(h);
                    break;
                }
            }
        }
    }
    // Key code -1 with modifiers left over is not a clearing: the entry is stored, but the add
    // method registers nothing for it.
    const bool cleared = keyCode == -1 && carbonModifiers == 0;

    ns::Dictionary updated = stored;
    updated[key] = PTKeyCombo(keyCode, carbonModifiers).plistRepresentation();
    // Clearing a stored shortcut erases its entry. Clearing one that had none keeps the new -1
    // entry, and add returns without registering. The old hot key is already gone here, so the
    // same combination can be recorded again.
    if (hadEntry && cleared) updated.erase(key);
    else add();
    // Copied before the move in the next statement, which leaves updated without a dependable
    // value.
    registeredHotKeys = updated;
    defaults.setObject_forKey(ns::Value(std::move(updated)), kStoreKey);
}

void QLNHotKeyRegistrator::addNewHotKeyForAction_keyCodes_modifierKeys(QLNWindowActionID action,
                                                                        std::int64_t keyCode,
                                                                        std::uint64_t modifiers) {
    // Key code 0 is refused only without modifiers: 0 with 256 registers, 0 with 0 does not.
    if (keyCode == -1 || (keyCode == 0 && modifiers == 0)) return;
    PTKeyCombo combo(keyCode, modifiers);
    // Set before the combo is moved into the hot key, because recordShortcut later recognises the
    // owner by this id.
    combo.setActionID(action);
    PTHotKeyCenter::sharedCenter().registerHotKey(makeHotKey(std::move(combo)));
}

void QLNHotKeyRegistrator::addNewHotKeyForManagedObjectID_keyCodes_modifierKeys(const cd::ManagedObjectID& objectID,
                                                                                 std::int64_t keyCode,
                                                                                 std::uint64_t modifiers) {
    if (keyCode == -1 || (keyCode == 0 && modifiers == 0)) return;
    PTKeyCombo combo(keyCode, modifiers);
    // This id ties the hot key to its Snap Area; the matcher for actions passes over any combo
    // that carries one.
    combo.setManagedObjectID(objectID);
    PTHotKeyCenter::sharedCenter().registerHotKey(makeHotKey(std::move(combo)));
}
