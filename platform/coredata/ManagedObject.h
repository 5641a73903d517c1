#pragma once
// An object of the store: the values of its entity's attributes (none is
// nil) and its relations to other objects of the same context. Setting one
// side of a relation that has an inverse sets the other side too, and
// deleting an object takes it out of every relation it is in, so the graph
// never holds a deleted object.
//
// Objects live in their context: it holds them, and they reach each other
// through it. An object a caller still holds after its deletion (or after
// its context is gone) answers nil for everything and changes nothing.
//
// Entity classes derive from this and name their attributes with the typed
// helpers below.

#include "platform/coredata/EntityDescription.h"
#include "platform/coredata/ManagedObjectID.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class ManagedObjectContext;

class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
public:
    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    const EntityDescription& entity() const { return *entity_; }
    ManagedObjectID objectID() const;
    ManagedObjectContext* managedObjectContext() const { return context_; }
    bool isDeleted() const { return deleted_; }
    // Inserted since the last save.
    bool isInserted() const { return inserted_; }

    // Attributes. A value of another kind than the attribute's is converted
    // when it is a number for a number; otherwise it is refused and logged.
    std::optional<ns::Value> valueForKey(std::string_view key) const;
    void setValue_forKey(std::optional<ns::Value> value, std::string_view key);

    // To-one relations.
    std::shared_ptr<ManagedObject> objectForKey(std::string_view key) const;
    void setObject_forKey(const std::shared_ptr<ManagedObject>& object, std::string_view key);
    // To-many relations: a set, kept in the order its members joined.
    std::vector<std::shared_ptr<ManagedObject>> objectsForKey(std::string_view key) const;
    void addObject_forKey(const std::shared_ptr<ManagedObject>& object, std::string_view key);
    void removeObject_forKey(const std::shared_ptr<ManagedObject>& object, std::string_view key);

    // Called once, when the object is inserted into a context.
    virtual void awakeFromInsert() {}

    // The object's own key within its store (the last part of its URI).
    const std::string& storeKey() const { return key_; }

protected:
    std::optional<std::string> stringForKey(std::string_view key) const;
    void setString(const std::optional<std::string>& value, std::string_view key);
    std::optional<std::int64_t> integerForKey(std::string_view key) const;
    void setInteger(std::optional<std::int64_t> value, std::string_view key);
    std::optional<float> floatForKey(std::string_view key) const;
    void setFloat(std::optional<float> value, std::string_view key);
    std::optional<bool> boolForKey(std::string_view key) const;
    void setBool(std::optional<bool> value, std::string_view key);
    std::optional<ns::Date> dateForKey(std::string_view key) const;
    void setDate(std::optional<ns::Date> value, std::string_view key);
    std::optional<ns::Data> dataForKey(std::string_view key) const;
    void setData(std::optional<ns::Data> value, std::string_view key);

    template <class T>
    std::shared_ptr<T> typedObjectForKey(std::string_view key) const {
        return std::dynamic_pointer_cast<T>(objectForKey(key));
    }
    template <class T>
    std::vector<std::shared_ptr<T>> typedObjectsForKey(std::string_view key) const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& o : objectsForKey(key))
            if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
        return out;
    }

private:
    friend class ManagedObjectContext;

    const RelationshipDescription* relationOfKind(std::string_view key, bool toMany) const;
    bool acceptsMember(const RelationshipDescription& r, const ManagedObject& object) const;
    // One side only; the public operations call them for both sides.
    void linkOne(const RelationshipDescription& r, ManagedObject* target);
    void linkMany(const RelationshipDescription& r, ManagedObject* target);
    void unlink(const RelationshipDescription& r, ManagedObject* target);
    void setToOne(const RelationshipDescription& r, ManagedObject* target);
    void addToMany(const RelationshipDescription& r, ManagedObject* target);
    void removeFromMany(const RelationshipDescription& r, ManagedObject* target);
    // Out of every relation, both sides.
    void detachFromGraph();
    void noteChange();

    const EntityDescription* entity_ = nullptr;
    ManagedObjectContext* context_ = nullptr;
    std::string key_;
    bool deleted_ = false;
    bool inserted_ = false;
    std::map<std::string, ns::Value, std::less<>> values_;
    std::map<std::string, ManagedObject*, std::less<>> toOne_;
    std::map<std::string, std::vector<ManagedObject*>, std::less<>> toMany_;
};

using ManagedObjectPtr = std::shared_ptr<ManagedObject>;

} // namespace cd
