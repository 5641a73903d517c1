#include "platform/carbon/HotKeys.h"

#include "platform/carbon/Backend.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <map>
#include <memory>

namespace carbon {

struct EventHotKey {
    std::uint32_t keyCode = 0;
    std::uint32_t modifiers = 0; // masked
    EventHotKeyID id;
    EventTargetRef target = nullptr;
};

namespace {

struct Press {
    EventHotKeyID id;
    EventTargetRef target = nullptr;
};

struct Registry {
    std::vector<std::unique_ptr<EventHotKey>> keys; // registration order
    // Unregistered hot keys are kept, so that no later registration gets the
    // address of one and a stale reference never names a live hot key.
    std::vector<std::unique_ptr<EventHotKey>> retired;
    // Key-downs taken for a hot key, by key code, until their key-up.
    std::map<int, Press> pressed;
    // Whether the keyboard filter is on the system yet. The filter stays
    // there as long as the system does, so it holds only a weak view of
    // this: once the program has ended it lets every key through.
    std::shared_ptr<int> watching;
};

Registry& registry() { return ns::processState("Carbon").piece<Registry>(); }

void queueEvent(std::uint32_t kind, const Press& press) {
    ns::RunLoop::main().performInModes(
        [kind, press] {
            Event event(kEventClassKeyboard, kind);
            event.setParameter(kEventParamDirectObject, typeEventHotKeyID, press.id);
            sendEventToEventTarget(&event, press.target);
        },
        {ns::RunLoopMode::Common});
}

// Answers false for the key events a hot key takes.
bool filterKeyboard(const cg::Event& e) {
    Registry& r = registry();
    if (e.type == cg::EventType::KeyDown) {
        const std::uint32_t mods = modifiersFromEventFlags(e.flags);
        const auto it = std::find_if(r.keys.begin(), r.keys.end(), [&](const auto& k) {
            return static_cast<int>(k->keyCode) == e.keyCode && k->modifiers == mods;
        });
        if (it == r.keys.end()) return true;
        const Press press{(*it)->id, (*it)->target};
        r.pressed[e.keyCode] = press;
        queueEvent(kEventHotKeyPressed, press);
        return false;
    }
    if (e.type == cg::EventType::KeyUp) {
        const auto it = r.pressed.find(e.keyCode);
        if (it == r.pressed.end()) return true;
        const Press press = it->second;
        r.pressed.erase(it);
        queueEvent(kEventHotKeyReleased, press);
        return false;
    }
    return true;
}

void watchKeyboard() {
    Registry& r = registry();
    if (r.watching) return;
    r.watching = std::make_shared<int>(0);
    // At the head: a hot key is taken before anything else sees the key.
    backend().addHotKeyFilter([program = std::weak_ptr<int>(r.watching)](const cg::Event& e) {
        return program.expired() || filterKeyboard(e);
    });
}

} // namespace

std::uint32_t modifiersFromEventFlags(cg::EventFlags flags) {
    std::uint32_t m = 0;
    if (flags & cg::kEventFlagMaskCommand) m |= cmdKey;
    if (flags & cg::kEventFlagMaskShift) m |= shiftKey;
    if (flags & cg::kEventFlagMaskAlternate) m |= optionKey;
    if (flags & cg::kEventFlagMaskControl) m |= controlKey;
    return m;
}

OSStatus registerEventHotKey(std::uint32_t keyCode, std::uint32_t modifiers, EventHotKeyID id, EventTargetRef target,
                             OptionBits, EventHotKeyRef* outRef) {
    if (!target || !outRef) return paramErr;
    Registry& r = registry();
    const std::uint32_t mods = modifiers & kHotKeyModifierMask;
    const bool held = std::any_of(r.keys.begin(), r.keys.end(),
                                  [&](const auto& k) { return k->keyCode == keyCode && k->modifiers == mods; });
    if (held) return eventHotKeyExistsErr;
    auto key = std::make_unique<EventHotKey>();
    key->keyCode = keyCode;
    key->modifiers = mods;
    key->id = id;
    key->target = target;
    *outRef = key.get();
    r.keys.push_back(std::move(key));
    watchKeyboard();
    return noErr;
}

OSStatus unregisterEventHotKey(EventHotKeyRef ref) {
    if (!ref) return paramErr;
    auto& keys = registry().keys;
    // The reference is only compared, never followed: it may be stale.
    const auto it = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.get() == ref; });
    if (it == keys.end()) return eventHotKeyInvalidErr;
    registry().retired.push_back(std::move(*it));
    keys.erase(it);
    return noErr;
}

std::vector<RegisteredHotKey> registeredHotKeys() {
    std::vector<RegisteredHotKey> out;
    for (const auto& k : registry().keys) out.push_back({k.get(), k->keyCode, k->modifiers, k->id});
    return out;
}

} // namespace carbon
