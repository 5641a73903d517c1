#include "shell/input/PTHotKeyCenter.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessState.h"

#include <algorithm>
#include <limits>

namespace {

// Process-wide, as the ids the system has seen must never come back.
// The program's centre and the ids it has given out.
struct SharedCenter {
    std::unique_ptr<PTHotKeyCenter> center;
    std::uint32_t nextHotKeyID = 1;
};

SharedCenter& shared() { return ns::processState("hot keys").piece<SharedCenter>(); }

std::unique_ptr<PTHotKeyCenter>& sharedSlot() { return shared().center; }

// Fetches the shared centre at each event instead of carrying a pointer in the user data, so the
// handler holds no reference to a particular centre.
carbon::OSStatus hotKeyEventHandler(carbon::EventHandlerCallRef, carbon::EventRef event, void*) {
    return PTHotKeyCenter::sharedCenter().sendCarbonEvent(event);
}

} // namespace

PTHotKeyCenter& PTHotKeyCenter::sharedCenter() {
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_unique<PTHotKeyCenter>();
    return *slot;
}

std::vector<std::shared_ptr<PTHotKey>> PTHotKeyCenter::allHotKeys() const {
    std::vector<std::shared_ptr<PTHotKey>> all;
    for (const auto& [ref, hotKey] : mHotKeys) all.push_back(hotKey);
    return all;
}

bool PTHotKeyCenter::registerHotKey(const std::shared_ptr<PTHotKey>& hotKey) {
    if (!hotKey) return false;
    const auto all = allHotKeys();
    if (std::find(all.begin(), all.end(), hotKey) != all.end()) unregisterHotKey(hotKey);

    const PTKeyCombo& combo = hotKey->keyCombo();
    if (!combo.isValidHotKeyCombo()) return true;
    // A key code beyond what the system takes would otherwise wrap round to
    // a real key.
    if (combo.keyCode() > std::numeric_limits<std::uint32_t>::max()) return false;

    hotKey->setAssociatedID(shared().nextHotKeyID);
    mHotKeyIDs[std::to_string(shared().nextHotKeyID)] = hotKey;
    carbon::EventHotKeyRef ref = nullptr;
    const carbon::OSStatus status = carbon::registerEventHotKey(
        static_cast<std::uint32_t>(combo.keyCode()), static_cast<std::uint32_t>(combo.modifiers() & 0xFFFFFFFFu),
        {kHotKeySignature, shared().nextHotKeyID}, carbon::getEventDispatcherTarget(), 0, &ref);
    if (status != carbon::noErr || !ref) return false;

    mHotKeys.emplace_back(ref, hotKey);
    _updateEventHandler();
    ++shared().nextHotKeyID;
    return true;
}

void PTHotKeyCenter::unregisterHotKey(const std::shared_ptr<PTHotKey>& hotKey) {
    if (!hotKey) return;
    // References are collected before any removal because unregisterReference erases from the list
    // being walked.
    std::vector<carbon::EventHotKeyRef> refs;
    for (const auto& [ref, h] : mHotKeys)
        if (h == hotKey) refs.push_back(ref);
    if (refs.empty()) return;
    if (refs.size() != 1) {
        // The bookkeeping keeps one reference per hot key; leave it alone
        // rather than guess which one the system knows.
        ns::log("Failed to find Carbon Hotkey for HotKey");
        return;
    }
    unregisterReference(refs.front());
}

// Key code and modifiers must both match exactly; only the first match in registration order is
// removed.
void PTHotKeyCenter::unregisterHotKeyWithKeyCode_andModifier(std::int64_t keyCode, std::uint64_t modifiers) {
    const auto it = std::find_if(mHotKeys.begin(), mHotKeys.end(), [&](const auto& entry) {
        const PTKeyCombo& c = entry.second->keyCombo();
        return c.keyCode() == keyCode && c.modifiers() == modifiers;
    });
    if (it != mHotKeys.end()) unregisterReference(it->first);
}

void PTHotKeyCenter::unregisterHotKeyWithKeyCode_andModifier_andKeyboardType(std::int64_t keyCode,
                                                                             std::uint64_t modifiers, std::int64_t) {
    unregisterHotKeyWithKeyCode_andModifier(keyCode, modifiers);
}

void PTHotKeyCenter::unregisterReference(carbon::EventHotKeyRef ref) {
    const auto it = std::find_if(mHotKeys.begin(), mHotKeys.end(), [&](const auto& e) { return e.first == ref; });
    if (it == mHotKeys.end()) return;
    // This copy keeps the hot key alive after the erase below, as its number is still needed to
    // clear the second table.
    const std::shared_ptr<PTHotKey> hotKey = it->second;
    carbon::unregisterEventHotKey(ref);
    mHotKeys.erase(it);
    const auto id = mHotKeyIDs.find(std::to_string(hotKey->associatedID()));
    // The entry goes only if it still belongs to this hot key, so another one filed under the same
    // number is left alone.
    if (id != mHotKeyIDs.end() && id->second == hotKey) mHotKeyIDs.erase(id);
    _updateEventHandler();
}

void PTHotKeyCenter::_updateEventHandler() {
    // After a failed install the flag stays false, so the next registration, or a removal that
    // leaves hot keys behind, tries again.
    if (mHotKeys.empty() || mEventHandlerInstalled) return;
    const carbon::EventTypeSpec types[] = {
        {carbon::kEventClassKeyboard, carbon::kEventHotKeyPressed},
        {carbon::kEventClassKeyboard, carbon::kEventHotKeyReleased},
    };
    // Never removed: it serves every later registration too.
    if (carbon::installEventHandler(carbon::getEventDispatcherTarget(), hotKeyEventHandler, 2, types, nullptr,
                                    nullptr) == carbon::noErr)
        mEventHandlerInstalled = true;
}

carbon::OSStatus PTHotKeyCenter::sendCarbonEvent(carbon::EventRef event) {
    if (carbon::getEventClass(event) != carbon::kEventClassKeyboard) {
        ns::log("Unknown event class");
        return carbon::eventNotHandledErr;
    }
    carbon::EventHotKeyID hotKeyID;
    const carbon::OSStatus status = carbon::getEventParameter(event, carbon::kEventParamDirectObject,
                                                              carbon::typeEventHotKeyID, nullptr, sizeof hotKeyID,
                                                              nullptr, &hotKeyID);
    if (status != carbon::noErr) return status;
    // Numbers are handed out from 1, so 0 cannot belong to a registration made here.
    if (hotKeyID.signature != kHotKeySignature || hotKeyID.id == 0) {
        ns::log("Invalid hot key id");
        return carbon::eventNotHandledErr;
    }
    const auto found = mHotKeyIDs.find(std::to_string(hotKeyID.id));
    // Holding a shared pointer lets the action unregister its own hot key without destroying it in
    // mid-call. Number 7, for example, is looked up as "7".
    const std::shared_ptr<PTHotKey> hotKey = found == mHotKeyIDs.end() ? nullptr : found->second;
    switch (carbon::getEventKind(event)) {
    case carbon::kEventHotKeyPressed:
        if (!hotKey) {
            ns::log("No hot key is registered under id " + std::to_string(hotKeyID.id) + "; the press is ignored");
            break;
        }
        hotKeyPressed(hotKey);
        break;
    // Releases are accepted as handled but run nothing; the action belongs to the press.
    case carbon::kEventHotKeyReleased: break;
    default: ns::log("Unknown event kind"); return carbon::eventNotHandledErr;
    }
    return carbon::noErr;
}

// An action that answers false loses its registration. The caller must own the pointer it passes,
// as both event paths do with a local copy, because the table entries may vanish during the call.
void PTHotKeyCenter::hotKeyPressed(const std::shared_ptr<PTHotKey>& hotKey) {
    if (!hotKey->invokeQLNAction()) unregisterHotKey(hotKey);
}

std::shared_ptr<PTHotKey> PTHotKeyCenter::hotKeyWithIdentifier(const std::optional<std::string>& identifier) const {
    // Hot keys may lack an identifier too, so without this test an empty request would match the
    // first of them. With duplicate identifiers the earliest registered wins.
    if (!identifier) return nullptr;
    for (const auto& [ref, hotKey] : mHotKeys)
        if (hotKey->identifier() == identifier) return hotKey;
    return nullptr;
}

void PTHotKeyCenter::sendEvent(const ns::SystemDefinedEvent& event) {
    if (event.type != ns::SystemDefinedEvent::kSystemDefinedType) return;
    if (event.subtype != kHotKeyPressedSubtype && event.subtype != kHotKeyReleasedSubtype) return;
    // The first data word is the reference; it is only compared, never
    // followed.
    const auto it = std::find_if(mHotKeys.begin(), mHotKeys.end(), [&](const auto& e) {
        return reinterpret_cast<std::intptr_t>(e.first) == event.data1;
    });
    if (it == mHotKeys.end()) return;
    // A copy: the action may register or unregister hot keys, which edits
    // the list the iterator points into.
    const auto hotKey = it->second;
    if (event.subtype == kHotKeyPressedSubtype) hotKeyPressed(hotKey);
}
