#include "platform/carbon/CarbonEvents.h"

#include "platform/foundation/ProcessState.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace carbon {

// Targets are told apart by address, so the two objects below are the identities that handlers are
// filed under.
struct EventTarget {
    const char* name;
};

struct EventHandler {
    EventTargetRef target = nullptr;
    EventHandlerProcPtr proc = nullptr;
    std::vector<EventTypeSpec> types;
    void* userData = nullptr;
};

namespace {

EventTarget applicationTarget{"application"};
EventTarget dispatcherTarget{"dispatcher"};

// In installation order.
struct Handlers {
    std::vector<std::unique_ptr<EventHandler>> list;
};

std::vector<std::unique_ptr<EventHandler>>& handlers() { return ns::processState("Carbon").piece<Handlers>().list; }

bool isInstalled(const EventHandler* h) {
    const auto& list = handlers();
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == h; });
}

// A handler installed with no types matches nothing and is never called.
bool wants(const EventHandler& h, EventRef event) {
    return std::any_of(h.types.begin(), h.types.end(), [&](const EventTypeSpec& t) {
        return t.eventClass == event->eventClass() && t.eventKind == event->kind();
    });
}

OSStatus sendToHandlersOf(EventRef event, EventTargetRef target) {
    // A handler may install or remove handlers while it runs: walk a copy and
    // skip those removed meanwhile.
    std::vector<EventHandler*> chain;
    for (const auto& h : handlers())
        if (h->target == target && wants(*h, event)) chain.push_back(h.get());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!isInstalled(*it)) continue;
        // The handler may remove itself inside this call, so nothing of it is read afterwards; the
        // answer is already in a local.
        const OSStatus status = (*it)->proc(nullptr, event, (*it)->userData);
        // Any other status ends the walk, errors included: a handler answering paramErr has taken
        // the event.
        if (status != eventNotHandledErr) return status;
    }
    return eventNotHandledErr;
}

} // namespace

std::string fourCharText(OSType code) {
    std::string s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<unsigned char>((code >> shift) & 0xFF);
        s += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return s;
}

void Event::setParameter(OSType name, OSType type, const void* data, std::size_t size) {
    Param p;
    p.type = type;
    if (data && size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        p.bytes.assign(bytes, bytes + size);
    }
    // Replaces an earlier value of the same name. Null data or a zero size still stores the
    // parameter, with no bytes, so a lookup finds it with size 0.
    params_[name] = std::move(p);
}

OSStatus Event::parameter(OSType name, OSType desiredType, OSType* actualType, std::size_t bufferSize,
                          std::size_t* actualSize, void* outData) const {
    const auto it = params_.find(name);
    if (it == params_.end()) return eventParameterNotFoundErr;
    const Param& p = it->second;
    // Type and size are reported before the checks below, so a caller learns them even when the
    // call then fails. Passing a null outData with the right type asks for the size alone.
    if (actualType) *actualType = p.type;
    if (actualSize) *actualSize = p.bytes.size();
    if (p.type != desiredType) return errAECoercionFail;
    if (!outData) return noErr;
    // A short buffer gets nothing rather than a cut-off value: 4 bytes offered for an 8-byte
    // parameter leave outData untouched.
    if (bufferSize < p.bytes.size()) return paramErr;
    if (!p.bytes.empty()) std::memcpy(outData, p.bytes.data(), p.bytes.size());
    return noErr;
}

OSType getEventClass(EventRef event) { return event ? event->eventClass() : 0; }

std::uint32_t getEventKind(EventRef event) { return event ? event->kind() : 0; }

OSStatus getEventParameter(EventRef event, OSType name, OSType desiredType, OSType* actualType,
                           std::size_t bufferSize, std::size_t* actualSize, void* outData) {
    if (!event) return paramErr;
    return event->parameter(name, desiredType, actualType, bufferSize, actualSize, outData);
}

EventTargetRef getApplicationEventTarget() { return &applicationTarget; }

EventTargetRef getEventDispatcherTarget() { return &dispatcherTarget; }

OSStatus installEventHandler(EventTargetRef target, EventHandlerProcPtr handler, std::size_t numTypes,
                             const EventTypeSpec* typeList, void* userData, EventHandlerRef* outRef) {
    if (!target || !handler || (numTypes && !typeList)) return paramErr;
    auto h = std::make_unique<EventHandler>();
    h->target = target;
    h->proc = handler;
    h->types.assign(typeList, typeList + numTypes);
    h->userData = userData;
    // The reference stays valid while the list grows, since the list moves its owning pointers and
    // not the handlers.
    if (outRef) *outRef = h.get();
    handlers().push_back(std::move(h));
    return noErr;
}

OSStatus removeEventHandler(EventHandlerRef handler) {
    auto& list = handlers();
    // The reference is compared but not followed, so null or an already removed handler gives
    // paramErr.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == handler; });
    if (it == list.end()) return paramErr;
    list.erase(it);
    return noErr;
}

OSStatus sendEventToEventTarget(EventRef event, EventTargetRef target) {
    if (!event || !target) return paramErr;
    const OSStatus status = sendToHandlersOf(event, target);
    if (status != eventNotHandledErr || target != &dispatcherTarget) return status;
    return sendToHandlersOf(event, &applicationTarget);
}

std::size_t installedEventHandlerCount() { return handlers().size(); }

} // namespace carbon
