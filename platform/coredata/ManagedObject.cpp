/*
 * Reads and writes the attributes of one object and keeps both sides of its relations in step. The
 * public calls first require a context and an object that is not deleted. The setters then check
 * the key against the entity before they touch values_, toOne_ or toMany_. Each change ends in
 * noteChange, which passes it to the context; attribute changes are registered for undo as well,
 * relation changes are not. The relation maps hold raw pointers, which stay valid because the
 * context owns the objects and takes a deleted one out of every map.
 */
#include "platform/coredata/ManagedObject.h"

#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace cd {

namespace {

// Fits a value to the attribute's type, or returns nullopt to refuse it. Numbers are rebuilt in
// the attribute's own type, so an integer 3 set on a Float attribute is stored as a float.
// Strings, dates and data must match already; the text "3" is not turned into a number.
std::optional<ns::Value> converted(const ns::Value& v, AttributeType type) {
    switch (type) {
    case AttributeType::String:
        if (v.isString()) return v;
        return std::nullopt;
    case AttributeType::Integer64:
        if (v.isNumber()) return ns::Value(v.integerValue());
        return std::nullopt;
    case AttributeType::Float:
        if (v.isNumber()) return ns::Value(v.floatValue());
        return std::nullopt;
    case AttributeType::Double:
        if (v.isNumber()) return ns::Value(v.doubleValue());
        return std::nullopt;
    case AttributeType::Boolean:
        if (v.isNumber()) return ns::Value(v.boolValue());
        return std::nullopt;
    case AttributeType::Date:
        if (v.isDate()) return v;
        return std::nullopt;
    case AttributeType::Binary:
        if (v.isData()) return v;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

ManagedObjectID ManagedObject::objectID() const {
    // Needs entity_, which the context sets when it adopts the object. Without a context the store
    // part of the ID is empty.
    return ManagedObjectID(context_ ? context_->storeIdentifier() : std::string(), entity_->name(), key_);
}

std::optional<ns::Value> ManagedObject::valueForKey(std::string_view key) const {
    if (!context_ || deleted_) return std::nullopt;
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Sets, replaces or, with nullopt, clears one attribute. A key the entity does not know or a value
// that cannot be converted leaves the old value, the undo history and the change state alone.
// Setting a value equal to the present one still counts as a change.
void ManagedObject::setValue_forKey(std::optional<ns::Value> value, std::string_view key) {
    if (!context_ || deleted_) return;
    const AttributeDescription* a = entity_->attribute(key);
    if (!a) {
        ns::log("The entity " + entity_->name() + " has no attribute \"" + std::string(key) + "\"; nothing is set");
        return;
    }
    // The old value is copied before the map changes, because the undo action needs it. If the key
    // had no value, old stays empty and undoing clears the attribute again.
    std::optional<ns::Value> old;
    const auto found = values_.find(key);
    if (found != values_.end()) old = found->second;
    if (!value) {
        // Clearing a key that has no value is no change, so nothing is noted or registered for
        // undo.
        if (found != values_.end()) {
            values_.erase(found);
            noteChange();
            context_->registerAttributeUndo(*this, key, std::move(old));
        }
        return;
    }
    auto v = converted(*value, a->type);
    if (!v) {
        ns::log("The attribute " + entity_->name() + "." + a->name + " holds a " + attributeTypeName(a->type) +
                " value, not a " + ns::typeName(value->type()) + "; nothing is set");
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(*v));
    noteChange();
    context_->registerAttributeUndo(*this, key, std::move(old));
}

// An unknown key and a key of the other kind fail alike: passing a to-many key to setObject_forKey
// logs a message and yields null, and the caller then changes nothing.
const RelationshipDescription* ManagedObject::relationOfKind(std::string_view key, bool toMany) const {
    const RelationshipDescription* r = entity_->relationship(key);
    if (!r || r->toMany != toMany) {
        ns::log("The entity " + entity_->name() + " has no " + (toMany ? "to-many" : "to-one") + " relation \"" +
                std::string(key) + "\"");
        return nullptr;
    }
    return r;
}

// Both objects must share a context, since the links are raw pointers that only their common owner
// keeps valid. The object's entity may lie below the destination: if Circle has the parent Shape,
// a Circle can join a relation to Shape, but a Shape cannot join one to Circle.
bool ManagedObject::acceptsMember(const RelationshipDescription& r, const ManagedObject& object) const {
    if (object.context_ != context_ || object.deleted_) {
        ns::log("An object of another context, or a deleted one, cannot join " + entity_->name() + "." + r.name);
        return false;
    }
    const EntityDescription* destination = context_->model().entity(r.destinationEntity);
    if (!destination || !object.entity_->isKindOfEntity(*destination)) {
        ns::log("A " + object.entity_->name() + " cannot join " + entity_->name() + "." + r.name);
        return false;
    }
    return true;
}

std::shared_ptr<ManagedObject> ManagedObject::objectForKey(std::string_view key) const {
    if (!context_ || deleted_) return nullptr;
    const auto it = toOne_.find(key);
    if (it == toOne_.end() || !it->second) return nullptr;
    // The map holds a raw pointer; shared_from_this gives the caller a share in the ownership the
    // context already has.
    return it->second->shared_from_this();
}

std::vector<std::shared_ptr<ManagedObject>> ManagedObject::objectsForKey(std::string_view key) const {
    std::vector<std::shared_ptr<ManagedObject>> out;
    if (!context_ || deleted_) return out;
    const auto it = toMany_.find(key);
    if (it == toMany_.end()) return out;
    out.reserve(it->second.size());
    // The result is a copy, so a caller may add or remove members while walking it.
    for (ManagedObject* o : it->second) out.push_back(o->shared_from_this());
    return out;
}

void ManagedObject::setObject_forKey(const std::shared_ptr<ManagedObject>& object, std::string_view key) {
    if (!context_ || deleted_) return;
    const RelationshipDescription* r = relationOfKind(key, false);
    if (!r || (object && !acceptsMember(*r, *object))) return;
    setToOne(*r, object.get());
}

void ManagedObject::addObject_forKey(const std::shared_ptr<ManagedObject>& object, std::string_view key) {
    if (!context_ || deleted_ || !object) return;
    const RelationshipDescription* r = relationOfKind(key, true);
    if (!r || !acceptsMember(*r, *object)) return;
    addToMany(*r, object.get());
}

void ManagedObject::removeObject_forKey(const std::shared_ptr<ManagedObject>& object, std::string_view key) {
    if (!context_ || deleted_ || !object) return;
    const RelationshipDescription* r = relationOfKind(key, true);
    if (!r) return;
    // No acceptsMember check is needed here: an object that is not a member is not found, and
    // nothing changes.
    removeFromMany(*r, object.get());
}

// ---- Both sides of a relation ---------------------------------------------------

void ManagedObject::linkOne(const RelationshipDescription& r, ManagedObject* target) {
    // A null target erases the entry, so toOne_ holds no null pointers.
    if (target)
        toOne_.insert_or_assign(r.name, target);
    else
        toOne_.erase(r.name);
}

void ManagedObject::linkMany(const RelationshipDescription& r, ManagedObject* target) {
    auto& members = toMany_[r.name];
    // The search keeps the list free of duplicates and leaves a present member at its place in the
    // order.
    if (std::find(members.begin(), members.end(), target) == members.end()) members.push_back(target);
}

void ManagedObject::unlink(const RelationshipDescription& r, ManagedObject* target) {
    if (r.toMany) {
        const auto it = toMany_.find(r.name);
        if (it != toMany_.end()) std::erase(it->second, target);
    } else {
        const auto it = toOne_.find(r.name);
        // Cleared only if the entry still points at the target, so a link made to another object
        // in the meantime survives.
        if (it != toOne_.end() && it->second == target) toOne_.erase(it);
    }
}

namespace {

// The inverse is looked up on the target's own entity, which may be a descendant of the relation's
// destination. Null means there is no other side to maintain.
const RelationshipDescription* inverseOf(const RelationshipDescription& r, const ManagedObject& target) {
    return r.inverse.empty() ? nullptr : target.entity().relationship(r.inverse);
}

} // namespace

// Moves a to-one link in three steps: the old target forgets this object, the new target lets go
// of a previous holder and points back, then the own side is set. If A held B and now takes C,
// which D held one to one, B and D both end up with no partner, and A and C point at each other.
void ManagedObject::setToOne(const RelationshipDescription& r, ManagedObject* target) {
    const auto it = toOne_.find(r.name);
    ManagedObject* old = it == toOne_.end() ? nullptr : it->second;
    if (old == target) return;
    if (old)
        if (const auto* inv = inverseOf(r, *old)) old->unlink(*inv, this);
    if (target) {
        if (const auto* inv = inverseOf(r, *target)) {
            if (!inv->toMany) {
                // One to one: the target leaves whoever held it before.
                const auto prev = target->toOne_.find(inv->name);
                // The holder's side is the same relation r, so r and not the inverse is unlinked
                // there. Without this the former holder would still point at the target.
                if (prev != target->toOne_.end() && prev->second != this) prev->second->unlink(r, target);
                target->linkOne(*inv, this);
            } else {
                target->linkMany(*inv, this);
            }
        }
    }
    linkOne(r, target);
    noteChange();
}

void ManagedObject::addToMany(const RelationshipDescription& r, ManagedObject* target) {
    auto& members = toMany_[r.name];
    // Adding a present member again changes neither side and notes no change.
    if (std::find(members.begin(), members.end(), target) != members.end()) return;
    if (const auto* inv = inverseOf(r, *target)) {
        if (!inv->toMany) {
            // The member leaves the set it was in before.
            const auto prev = target->toOne_.find(inv->name);
            // With a to-one inverse a member belongs to one set at a time: adding a track of album
            // X to album Y first erases it from X's members.
            if (prev != target->toOne_.end() && prev->second != this) prev->second->unlink(r, target);
            target->linkOne(*inv, this);
        } else {
            target->linkMany(*inv, this);
        }
    }
    toMany_[r.name].push_back(target);
    noteChange();
}

void ManagedObject::removeFromMany(const RelationshipDescription& r, ManagedObject* target) {
    auto& members = toMany_[r.name];
    if (std::find(members.begin(), members.end(), target) == members.end()) return;
    std::erase(members, target);
    // The member's back link goes too; unlink handles a to-one and a to-many inverse alike.
    if (const auto* inv = inverseOf(r, *target)) target->unlink(*inv, this);
    noteChange();
}

// Clears only this object's own maps. deleteObject first takes the object out of the others' maps,
// and the context's destructor calls this for every object it still holds.
void ManagedObject::detachFromGraph() {
    toOne_.clear();
    toMany_.clear();
}

void ManagedObject::noteChange() {
    if (context_) context_->noteChange();
}

// ---- Typed helpers ------------------------------------------------------------------

std::optional<std::string> ManagedObject::stringForKey(std::string_view key) const {
    const auto v = valueForKey(key);
    // An attribute without a value and one of another kind both read as nullopt.
    if (!v || !v->isString()) return std::nullopt;
    return *v->asString();
}

void ManagedObject::setString(const std::optional<std::string>& value, std::string_view key) {
    // An empty optional is passed on as nullopt, which clears the attribute; an empty string is
    // stored as a value.
    setValue_forKey(value ? std::optional<ns::Value>(*value) : std::nullopt, key);
}

std::optional<std::int64_t> ManagedObject::integerForKey(std::string_view key) const {
    const auto v = valueForKey(key);
    // Any number kind is accepted, so the attribute need not be declared Integer64.
    if (!v || !v->isNumber()) return std::nullopt;
    return v->integerValue();
}

void ManagedObject::setInteger(std::optional<std::int64_t> value, std::string_view key) {
    setValue_forKey(value ? std::optional<ns::Value>(*value) : std::nullopt, key);
}

std::optional<float> ManagedObject::floatForKey(std::string_view key) const {
    const auto v = valueForKey(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->floatValue();
}

void ManagedObject::setFloat(std::optional<float> value, std::string_view key) {
    setValue_forKey(value ? std::optional<ns::Value>(*value) : std::nullopt, key);
}

std::optional<bool> ManagedObject::boolForKey(std::string_view key) const {
    const auto v = valueForKey(key);
    // The optional keeps a stored false apart from an attribute that has no value.
    if (!v || !v->isNumber()) return std::nullopt;
    return v->boolValue();
}

void ManagedObject::setBool(std::optional<bool> value, std::string_view key) {
    setValue_forKey(value ? std::optional<ns::Value>(*value) : std::nullopt, key);
}

std::optional<ns::Date> ManagedObject::dateForKey(std::string_view key) const {
    const auto v = valueForKey(key);
    if (!v || !v->isDate()) return std::nullopt;
    return *v->asDate();
}

void ManagedObject::setDate(std::optional<ns::Date> value, std::string_view key) {
    setValue_forKey(value ? std::optional<ns::Value>(*value) : std::nullopt, key);
}

std::optional<ns::Data> ManagedObject::dataForKey(std::string_view key) const {
    const auto v = valueForKey(key);
    if (!v || !v->isData()) return std::nullopt;
    return *v->asData();
}

void ManagedObject::setData(std::optional<ns::Data> value, std::string_view key) {
    // The bytes are moved out of the by-value parameter, which spares a second copy here.
    setValue_forKey(value ? std::optional<ns::Value>(std::move(*value)) : std::nullopt, key);
}

} // namespace cd
