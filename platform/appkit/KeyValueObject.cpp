/*
 * Stores observers per object and walks dotted key paths over objects held in ObjectValue. Each
 * object owns a registry of observers, while tokens refer to it weakly by id, so either side may
 * go first. A subclass reports a change through didChangeValueForKey, which calls the observers of
 * that key. KeyPathObservation builds on this with one observation per key of the path, and
 * rebuilds the deeper ones when an object on the way is replaced.
 */
#include "platform/appkit/KeyValueObject.h"

#include "platform/foundation/Log.h"

#include <map>

namespace ns {

struct KeyValueObservation::Registry {
    struct Entry {
        std::string key;
        std::shared_ptr<KeyValueObject::Observer> observer;
    };
    std::map<std::uint64_t, Entry> entries;
    // Starts at 1 because id 0 marks a token that observes nothing.
    std::uint64_t nextId = 1;
};

KeyValueObservation& KeyValueObservation::operator=(KeyValueObservation&& other) noexcept {
    if (this != &other) {
        // The observation held so far must end first; overwriting the id would leave its entry in
        // the registry with no token to remove it.
        invalidate();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

KeyValueObservation::~KeyValueObservation() { invalidate(); }

void KeyValueObservation::invalidate() {
    if (id_ == 0) return;
    if (auto registry = registry_.lock()) registry->entries.erase(id_);
    id_ = 0;
    registry_.reset();
}

KeyValueObject::KeyValueObject() : registry_(std::make_shared<KeyValueObservation::Registry>()) {}

KeyValueObject::~KeyValueObject() = default;

ObjectValue KeyValueObject::valueForKey(std::string_view) const { return {}; }

void KeyValueObject::setValue_forKey(const ObjectValue&, std::string_view key) {
    log("setValue:forKey: this object has no key \"" + std::string(key) + "\"");
}

// Empty steps are dropped as well, so "a..b" gives a and b, and "self" alone gives an empty list,
// which callers must handle before indexing.
std::vector<std::string> keysOfPath(std::string_view keyPath) {
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        const std::size_t dot = keyPath.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? keyPath.size() : dot;
        std::string key(keyPath.substr(start, end - start));
        if (!key.empty() && key != "self") keys.push_back(std::move(key));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return keys;
}

KeyValueObject* keyValueObjectFrom(const ObjectValue& value) {
    if (const auto* shared = std::any_cast<std::shared_ptr<KeyValueObject>>(&value)) return shared->get();
    if (const auto* plain = std::any_cast<KeyValueObject*>(&value)) return *plain;
    return nullptr;
}

namespace {

// The value at the end of the keys from `from` on. A list on the way
// answers the list of its members' values for the rest of the path, as a
// collection does for a key.
ObjectValue follow(const KeyValueObject& object, const std::vector<std::string>& keys, std::size_t from) {
    ObjectValue value = object.valueForKey(keys[from]);
    if (from + 1 == keys.size()) return value;
    if (const ObjectList* list = listFromObject(value)) {
        ObjectList out;
        out.reserve(list->size());
        for (const ObjectValue& member : *list) {
            const KeyValueObject* o = keyValueObjectFrom(member);
            // A member that is no object still takes its place as nil, so results line up with the
            // list by index.
            out.push_back(o ? follow(*o, keys, from + 1) : ObjectValue{});
        }
        return ObjectValue(std::move(out));
    }
    // `value` keeps the object on the way alive while it is read.
    const KeyValueObject* next = keyValueObjectFrom(value);
    return next ? follow(*next, keys, from + 1) : ObjectValue{};
}

} // namespace

ObjectValue KeyValueObject::valueForKeyPath(std::string_view keyPath) const {
    const auto keys = keysOfPath(keyPath);
    // The path names the object itself. It is returned as a plain pointer, which does not keep the
    // object alive.
    if (keys.empty()) return ObjectValue(const_cast<KeyValueObject*>(this));
    return follow(*this, keys, 0);
}

void KeyValueObject::setValue_forKeyPath(const ObjectValue& value, std::string_view keyPath) {
    const auto keys = keysOfPath(keyPath);
    if (keys.empty()) {
        log("setValue:forKeyPath: the key path \"" + std::string(keyPath) + "\" names no key");
        return;
    }
    KeyValueObject* object = this;
    // Keeps the object reached so far alive while its next key is read or written. For "a.b.c" it
    // holds a, then b, and c is set on b. The assignment in the loop evaluates the new value
    // before letting go of the old object.
    ObjectValue holder;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        holder = object->valueForKey(keys[i]);
        object = keyValueObjectFrom(holder);
        if (!object) {
            log("setValue:forKeyPath: nothing at \"" + keys[i] + "\" of \"" + std::string(keyPath) + "\"");
            return;
        }
    }
    object->setValue_forKey(value, keys.back());
}

KeyValueObservation KeyValueObject::observeValueForKey(std::string key, Observer observer) {
    // Comes before the key is moved into the entry.
    keyWillBeObserved(key);
    const std::uint64_t id = registry_->nextId++;
    registry_->entries[id] = {std::move(key), std::make_shared<Observer>(std::move(observer))};
    return KeyValueObservation(registry_, id);
}

void KeyValueObject::didChangeValueForKey(std::string_view key) {
    // Observers may end observations (their own too) while they run: each is
    // looked up again before it is called.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> due;
    for (const auto& [id, entry] : registry_->entries) {
        if (entry.key == key) due.emplace_back(id, entry.observer);
    }
    // A local reference keeps the entries valid for the loop even if an observer destroys this
    // object. The shared pointers in due likewise keep a callback alive when it ends its own
    // observation.
    const std::shared_ptr<KeyValueObservation::Registry> registry = registry_;
    for (const auto& [id, observer] : due) {
        if (registry->entries.count(id) == 0) continue;
        (*observer)();
    }
}

KeyPathObservation::KeyPathObservation(KeyValueObject& root, std::string keyPath, std::function<void()> onChange)
    : keys_(keysOfPath(keyPath)), onChange_(std::move(onChange)) {
    observeFrom(0, &root);
}

KeyPathObservation::~KeyPathObservation() = default;

// Observes keys_[level] on the object and goes on down the path, so links_[i] belongs to keys_[i].
// Links from this level on are dropped first, and a missing object ends the chain there.
void KeyPathObservation::observeFrom(std::size_t level, KeyValueObject* object) {
    if (links_.size() > level) links_.resize(level);
    if (!object || level >= keys_.size()) return;
    std::weak_ptr<int> alive = alive_;
    auto observation = object->observeValueForKey(keys_[level], [this, level, object, alive] {
        if (alive.expired()) return;
        if (level + 1 < keys_.size()) {
            ObjectValue next = object->valueForKey(keys_[level]);
            // Deeper links go before the holder is replaced, since their callbacks keep raw
            // pointers to the objects being let go. This level's own link stays.
            if (links_.size() > level + 1) links_.resize(level + 1);
            auto* nextObject = keyValueObjectFrom(next);
            if (nextObject) {
                if (auto* shared = std::any_cast<std::shared_ptr<KeyValueObject>>(&next)) {
                    links_[level].holder = *shared;
                } else {
                    links_[level].holder.reset();
                }
                observeFrom(level + 1, nextObject);
            }
        }
        // Called after the deeper levels are linked again, so that a change the callback makes to
        // the new objects is noticed too.
        if (!alive.expired()) onChange_();
    });
    // Must be pushed before the recursion, which appends the next level's link at the index after
    // this one.
    links_.push_back(Link{nullptr, std::move(observation)});
    if (level + 1 < keys_.size()) {
        ObjectValue next = object->valueForKey(keys_[level]);
        if (auto* shared = std::any_cast<std::shared_ptr<KeyValueObject>>(&next)) links_[level].holder = *shared;
        observeFrom(level + 1, keyValueObjectFrom(next));
    }
}

} // namespace ns
