/*
 * Owns the objects of one store and carries them from loading through editing to saving. Setting
 * the coordinator picks its first store and loads it. Loading and inserting both go through adopt,
 * which enters an object in objects_, the owning list in joining order, and in byKey_, the index
 * of raw pointers; deleteObject must remove it from both. Edits set hasChanges_, and save writes a
 * full snapshot only when it is set. Insertions and attribute changes leave actions with
 * undoManager_ that hold their object weakly.
 */
#include "platform/coredata/ManagedObjectContext.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"

#include <algorithm>

namespace cd {

namespace {

// Every error made here has the same domain and code, so only the two texts tell a failed fetch
// from a failed save.
ns::Error contextError(std::string description, std::string reason) {
    ns::Error e;
    e.domain = ns::kCocoaErrorDomain;
    e.code = 134060;
    e.localizedDescription = std::move(description);
    e.localizedFailureReason = std::move(reason);
    return e;
}

const ManagedObjectModel& emptyModel() {
    // A function-local static lives until the program ends, so model() can return a reference even
    // without a coordinator.
    static const ManagedObjectModel model;
    return model;
}

} // namespace

ManagedObjectContext::ManagedObjectContext(ConcurrencyType type) : type_(type) {}

ManagedObjectContext::~ManagedObjectContext() {
    // Objects callers still hold must not reach into a context that is gone.
    for (auto& o : objects_) {
        // The links are raw pointers to objects that may die with this context, so they go first.
        // A null context_ then makes the getters answer empty and the setters return early.
        o->detachFromGraph();
        o->context_ = nullptr;
    }
}

const ManagedObjectModel& ManagedObjectContext::model() const {
    return coordinator_ ? coordinator_->managedObjectModel() : emptyModel();
}

// Takes effect once: a later coordinator is logged and ignored, while a null one leaves the place
// free. If the coordinator has no stores at this moment, it is kept but nothing is loaded, and
// save reports that there is no store.
void ManagedObjectContext::setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator) {
    if (coordinator_) {
        ns::log("The object context has a coordinator already; it keeps it");
        return;
    }
    coordinator_ = std::move(coordinator);
    if (!coordinator_ || coordinator_->persistentStores().empty()) return;
    store_ = coordinator_->persistentStores().front().get();
    storeIdentifier_ = store_->identifier();
    load(*store_);
}

// Ties a bare object to its entity, context and key. This must happen before anyone uses the
// object, since its setters do nothing without a context and objectID dereferences the entity.
ManagedObjectPtr ManagedObjectContext::adopt(const EntityDescription& entity, std::string key) {
    ManagedObjectPtr object = entity.makeObject();
    object->entity_ = &entity;
    object->context_ = this;
    object->key_ = std::move(key);
    byKey_.emplace(object->key_, object.get());
    objects_.push_back(object);
    return object;
}

void ManagedObjectContext::load(PersistentStore& store) {
    const ManagedObjectModel& m = model();
    std::vector<StoredObject> stored = store.takeLoadedObjects();
    byKey_.reserve(stored.size());
    objects_.reserve(stored.size());
    // Objects come first and relations in a second pass, because a relation may name a key that
    // appears later in the list.
    for (StoredObject& so : stored) {
        const EntityDescription* entity = m.entity(so.entityName);
        if (!entity) continue; // the store checked every entity when it opened
        // The key is copied, not moved, because the second pass looks the object up by it; the
        // values are not needed again.
        ManagedObjectPtr object = adopt(*entity, so.key);
        object->values_ = std::move(so.values);
    }
    // Both sides of every relation, so that a file of an older model that
    // lists only one side still gives a whole graph.
    for (const StoredObject& so : stored) {
        const auto found = byKey_.find(so.key);
        if (found == byKey_.end()) continue;
        ManagedObject* object = found->second;
        for (const auto& [name, members] : so.relations) {
            const RelationshipDescription* r = object->entity_->relationship(name);
            if (!r) continue;
            for (const std::string& key : members) {
                const auto it = byKey_.find(key);
                if (it == byKey_.end()) continue;
                ManagedObject* target = it->second;
                if (r->toMany)
                    object->linkMany(*r, target);
                else
                    object->linkOne(*r, target);
                // A pair listed on both sides is linked twice, once from each end. That is
                // harmless: linkMany skips a present member and linkOne writes the same pointer
                // again.
                if (const RelationshipDescription* inv = r->inverse.empty() ? nullptr
                                                                            : target->entity_->relationship(r->inverse)) {
                    if (inv->toMany)
                        target->linkMany(*inv, object);
                    else
                        target->linkOne(*inv, object);
                }
            }
        }
    }
}

ManagedObjectPtr ManagedObjectContext::insertNewObjectForEntityForName(std::string_view entityName) {
    const EntityDescription* entity = model().entity(entityName);
    if (!entity || entity->isAbstract()) {
        ns::log("No object of the entity \"" + std::string(entityName) + "\" can be inserted");
        return nullptr;
    }
    ManagedObjectPtr object = adopt(*entity, ns::UUID().uuidString());
    object->inserted_ = true;
    hasChanges_ = true;
    {
        // What the object does to itself when it arrives is part of its
        // insertion, not a change to undo on its own.
        undoManager_.disableUndoRegistration();
        // The object is adopted by now, so setters called from awakeFromInsert work and count as
        // changes.
        object->awakeFromInsert();
        undoManager_.enableUndoRegistration();
    }
    // A weak pointer keeps the undo history from holding the object alive; if it is gone by then,
    // the action does nothing.
    std::weak_ptr<ManagedObject> weak = object;
    undoManager_.registerUndoWithAction([this, weak] {
        if (auto o = weak.lock()) deleteObject(o);
    });
    return object;
}

// Ignores null, objects of another context and objects already deleted. It visits every object
// rather than following inverses, because a relation without an inverse leaves no trace on the
// target. The cost therefore grows with the number of objects and links.
void ManagedObjectContext::deleteObject(const ManagedObjectPtr& object) {
    if (!object || object->context_ != this || object->deleted_) return;
    ManagedObject* gone = object.get();
    for (auto& o : objects_) {
        for (auto it = o->toOne_.begin(); it != o->toOne_.end();) {
            if (it->second == gone)
                it = o->toOne_.erase(it);
            else
                ++it;
        }
        for (auto& [name, members] : o->toMany_) std::erase(members, gone);
    }
    gone->detachFromGraph();
    gone->deleted_ = true;
    // From here on objectWithID no longer finds the key, and the next save leaves the object out
    // of the snapshot.
    byKey_.erase(gone->key_);
    std::erase(objects_, object);
    hasChanges_ = true;
}

// An unknown entity gives nullopt and fills the error, while a fetch that matches nothing gives an
// empty list. Unsaved insertions are included, since the search runs over the objects in memory.
std::optional<std::vector<ManagedObjectPtr>> ManagedObjectContext::executeFetchRequest(const FetchRequest& request,
                                                                                       ns::Error* error) const {
    const EntityDescription* entity = model().entity(request.entityName);
    if (!entity) {
        if (error)
            *error = contextError("The fetch could not be done.",
                                  "The model has no entity \"" + request.entityName + "\".");
        return std::nullopt;
    }
    std::vector<ManagedObjectPtr> out;
    for (const auto& o : objects_) {
        const bool kind = request.includesSubentities ? o->entity_->isKindOfEntity(*entity) : o->entity_ == entity;
        if (!kind) continue;
        if (request.predicate && !request.predicate->evaluateWithObject(*o)) continue;
        out.push_back(o);
        // Only objects that passed the predicate count towards the limit.
        if (request.fetchLimit != 0 && out.size() >= request.fetchLimit) break;
    }
    return out;
}

std::optional<std::size_t> ManagedObjectContext::countForFetchRequest(const FetchRequest& request,
                                                                      ns::Error* error) const {
    const auto all = executeFetchRequest(request, error);
    if (!all) return std::nullopt;
    // The request's limit applies to the count too: ten matches with a limit of 3 give 3.
    return all->size();
}

// The store, the key and the exact entity name must all match; an ID that names a parent entity
// finds nothing. A context with no store identifier resolves no ID.
ManagedObjectPtr ManagedObjectContext::objectWithID(const ManagedObjectID& objectID) const {
    const auto parts = objectID.parts();
    if (!parts || storeIdentifier_.empty() || parts->storeIdentifier != storeIdentifier_) return nullptr;
    const auto it = byKey_.find(parts->key);
    if (it == byKey_.end()) return nullptr;
    ManagedObject* o = it->second;
    if (o->entity_->name() != parts->entityName) return nullptr;
    return o->shared_from_this();
}

bool ManagedObjectContext::commitEditing() {
    bool all = true;
    // An editor may unregister itself while it commits.
    auto editors = editors_;
    // Every editor gets its turn even after one has returned false; the result is true only if
    // none did. Because the loop walks a copy, an editor unregistered on the way is still called.
    for (auto& [token, editor] : editors)
        if (editor && !editor()) all = false;
    return all;
}

std::uint64_t ManagedObjectContext::registerEditor(Editor editor) {
    const std::uint64_t token = nextEditor_++;
    editors_.emplace(token, std::move(editor));
    return token;
}

void ManagedObjectContext::unregisterEditor(std::uint64_t token) { editors_.erase(token); }

bool ManagedObjectContext::save(ns::Error* error) {
    if (!store_) {
        if (error) *error = contextError("The changes could not be saved.", "The context has no store.");
        return false;
    }
    // With nothing changed, save succeeds without touching the store.
    if (!hasChanges_) return true;
    std::vector<StoredObject> snapshot;
    snapshot.reserve(objects_.size());
    for (const auto& o : objects_) {
        StoredObject so;
        so.entityName = o->entity_->name();
        so.key = o->key_;
        for (const auto& [name, value] : o->values_) so.values.emplace(name, value);
        // Relations are stored as lists of keys, a to-one link as a list of one. Both sides are
        // written, each from its own object's maps.
        for (const auto& [name, target] : o->toOne_)
            if (target) so.relations[name].push_back(target->key_);
        for (const auto& [name, members] : o->toMany_) {
            auto& keys = so.relations[name];
            for (ManagedObject* m : members) keys.push_back(m->key_);
        }
        snapshot.push_back(std::move(so));
    }
    // After a failed write the inserted marks and hasChanges_ stay as they were, so a later save
    // tries again.
    if (!store_->write(model(), snapshot, error)) return false;
    for (auto& o : objects_) o->inserted_ = false;
    hasChanges_ = false;
    return true;
}

void ManagedObjectContext::registerAttributeUndo(ManagedObject& object, std::string_view key,
                                                 std::optional<ns::Value> old) {
    std::weak_ptr<ManagedObject> weak = object.weak_from_this();
    // Undoing goes through setValue_forKey, so it is checked like any other edit and registers the
    // value it replaces in turn. An empty old value clears the attribute.
    undoManager_.registerUndoWithAction([weak, name = std::string(key), old = std::move(old)] {
        if (auto o = weak.lock()) o->setValue_forKey(old, name);
    });
}

} // namespace cd
