#pragma once
// The object context: where objects are inserted, changed, deleted and
// fetched, and saved to the coordinator's store all or nothing. Joined to a
// coordinator, it reads the whole graph of the coordinator's store.
//
// Main thread only (the confinement the store's readers use).

#include "platform/coredata/FetchRequest.h"
#include "platform/coredata/ManagedObject.h"
#include "platform/coredata/ManagedObjectID.h"
#include "platform/coredata/PersistentStoreCoordinator.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/UndoManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cd {

enum class ConcurrencyType { MainQueue, Confinement };

class ManagedObjectContext {
public:
    explicit ManagedObjectContext(ConcurrencyType type = ConcurrencyType::MainQueue);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext&) = delete;
    ManagedObjectContext& operator=(const ManagedObjectContext&) = delete;

    // Reads the objects of the coordinator's first store; a context has one
    // coordinator for its life.
    void setPersistentStoreCoordinator(std::shared_ptr<PersistentStoreCoordinator> coordinator);
    PersistentStoreCoordinator* persistentStoreCoordinator() const { return coordinator_.get(); }
    ConcurrencyType concurrencyType() const { return type_; }
    const ManagedObjectModel& model() const;
    // The identifier of the store objects are saved to; empty without one.
    const std::string& storeIdentifier() const { return storeIdentifier_; }

    // Null for an entity that is unknown or abstract, or without a coordinator.
    ManagedObjectPtr insertNewObjectForEntityForName(std::string_view entityName);
    template <class T>
    std::shared_ptr<T> insertNewObject(std::string_view entityName) {
        return std::dynamic_pointer_cast<T>(insertNewObjectForEntityForName(entityName));
    }
    // Takes the object out of every relation at once; it is gone from the
    // store at the next save.
    void deleteObject(const ManagedObjectPtr& object);

    // Unsorted, in the order the objects joined the store. None, with the
    // reason in *error, for an unknown entity.
    std::optional<std::vector<ManagedObjectPtr>> executeFetchRequest(const FetchRequest& request,
                                                                    ns::Error* error = nullptr) const;
    template <class T>
    std::vector<std::shared_ptr<T>> fetch(const FetchRequest& request) const {
        std::vector<std::shared_ptr<T>> out;
        if (auto all = executeFetchRequest(request))
            for (auto& o : *all)
                if (auto t = std::dynamic_pointer_cast<T>(o)) out.push_back(std::move(t));
        return out;
    }
    std::optional<std::size_t> countForFetchRequest(const FetchRequest& request, ns::Error* error = nullptr) const;

    // The live object the identifier names; null for an identifier of
    // another store, of another entity, or of an object that was deleted.
    ManagedObjectPtr objectWithID(const ManagedObjectID& objectID) const;
    ManagedObjectPtr existingObjectWithID(const ManagedObjectID& objectID) const { return objectWithID(objectID); }

    bool hasChanges() const { return hasChanges_; }
    // Editors bound to the context finish what is being typed; false when
    // one of them cannot.
    bool commitEditing();
    using Editor = std::function<bool()>;
    std::uint64_t registerEditor(Editor editor);
    void unregisterEditor(std::uint64_t token);

    // All or nothing: on failure the file is as it was, the objects keep
    // their changes and hasChanges stays YES.
    bool save(ns::Error* error = nullptr);

    ns::UndoManager* undoManager() { return &undoManager_; }

    // Every live object, in store order.
    const std::vector<ManagedObjectPtr>& registeredObjects() const { return objects_; }

private:
    friend class ManagedObject;
    void noteChange() { hasChanges_ = true; }
    void registerAttributeUndo(ManagedObject& object, std::string_view key, std::optional<ns::Value> old);
    void load(PersistentStore& store);
    ManagedObjectPtr adopt(const EntityDescription& entity, std::string key);

    ConcurrencyType type_;
    std::shared_ptr<PersistentStoreCoordinator> coordinator_;
    PersistentStore* store_ = nullptr;
    std::string storeIdentifier_;
    std::vector<ManagedObjectPtr> objects_;
    std::unordered_map<std::string, ManagedObject*> byKey_;
    bool hasChanges_ = false;
    ns::UndoManager undoManager_;
    std::map<std::uint64_t, Editor> editors_;
    std::uint64_t nextEditor_ = 1;
};

} // namespace cd
