#pragma once
// Key-value coding and observing: model objects that bindings read, write
// and follow by key path ("self.currentApp.snappingDisabled").
//
// A subclass answers valueForKey and setValue_forKey for its keys and calls
// didChangeValueForKey whenever one of them changes, however it changed.
// "self" in a key path names the object itself. An object on the way of a
// key path is held in an ObjectValue as std::shared_ptr<KeyValueObject>
// (objectValueOf makes one from a subclass pointer).
//
// Observations are tokens: dropping the token ends the observation, and a
// token may outlive the object it observed.

#include "platform/appkit/ObjectValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class KeyValueObject;

class KeyValueObservation {
public:
    KeyValueObservation() = default;
    KeyValueObservation(KeyValueObservation&&) noexcept = default;
    KeyValueObservation& operator=(KeyValueObservation&& other) noexcept;
    ~KeyValueObservation();
    KeyValueObservation(const KeyValueObservation&) = delete;
    KeyValueObservation& operator=(const KeyValueObservation&) = delete;

    explicit operator bool() const { return id_ != 0; }
    void invalidate();

private:
    friend class KeyValueObject;
    struct Registry;
    KeyValueObservation(std::weak_ptr<Registry> registry, std::uint64_t id) : registry_(std::move(registry)), id_(id) {}
    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

class KeyValueObject {
public:
    KeyValueObject();
    virtual ~KeyValueObject();
    KeyValueObject(const KeyValueObject&) = delete;
    KeyValueObject& operator=(const KeyValueObject&) = delete;

    // Unknown keys read as nil; writing one is logged and ignored.
    virtual ObjectValue valueForKey(std::string_view key) const;
    virtual void setValue_forKey(const ObjectValue& value, std::string_view key);

    // Through the objects on the way; nil where the path breaks off. A list
    // (ObjectList) on the way answers the list of its members' values for
    // the rest of the path ("arrangedObjects.name": every member's name).
    ObjectValue valueForKeyPath(std::string_view keyPath) const;
    // Written to the object that holds the last key; nothing (with a log
    // line) when the path breaks off before it.
    void setValue_forKeyPath(const ObjectValue& value, std::string_view keyPath);

    using Observer = std::function<void()>;
    [[nodiscard]] KeyValueObservation observeValueForKey(std::string key, Observer observer);
    void didChangeValueForKey(std::string_view key);

    // Expires when the object goes, for holders that must not outlive it.
    std::weak_ptr<const void> lifetime() const { return alive_; }

protected:
    // Told before an observation of the key begins.
    virtual void keyWillBeObserved(std::string_view) {}

private:
    std::shared_ptr<KeyValueObservation::Registry> registry_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// An object for a key path: the object held as the base class.
template <class T>
ObjectValue objectValueOf(const std::shared_ptr<T>& object) {
    if (!object) return {};
    return ObjectValue(std::static_pointer_cast<KeyValueObject>(object));
}
// The object held, if any (a shared pointer or a plain pointer).
KeyValueObject* keyValueObjectFrom(const ObjectValue& value);

// Follows a whole key path: the callback runs whenever the value at its end
// may have changed, an object on the way being replaced included.
class KeyPathObservation {
public:
    KeyPathObservation(KeyValueObject& root, std::string keyPath, std::function<void()> onChange);
    ~KeyPathObservation();
    KeyPathObservation(const KeyPathObservation&) = delete;
    KeyPathObservation& operator=(const KeyPathObservation&) = delete;

private:
    void observeFrom(std::size_t level, KeyValueObject* object);
    std::vector<std::string> keys_;
    std::function<void()> onChange_;
    struct Link {
        std::shared_ptr<KeyValueObject> holder; // keeps objects on the way alive
        KeyValueObservation observation;
    };
    std::vector<Link> links_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Splits "a.b.c" and drops "self" steps.
std::vector<std::string> keysOfPath(std::string_view keyPath);

} // namespace ns
