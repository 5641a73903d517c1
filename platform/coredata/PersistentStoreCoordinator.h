#pragma once
// Joins an object model to its stores: adds a store file and turns the URI
// text of an object identifier back into an identifier of one of its stores.

#include "platform/coredata/ManagedObjectID.h"
#include "platform/coredata/ManagedObjectModel.h"
#include "platform/coredata/PersistentStore.h"
#include "platform/foundation/Error.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class PersistentStoreCoordinator {
public:
    explicit PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model);
    PersistentStoreCoordinator(const PersistentStoreCoordinator&) = delete;
    PersistentStoreCoordinator& operator=(const PersistentStoreCoordinator&) = delete;

    const ManagedObjectModel& managedObjectModel() const { return *model_; }
    const std::shared_ptr<const ManagedObjectModel>& sharedModel() const { return model_; }

    // The XML store type only, with no configuration. Null, with the
    // reason in *error, when the file cannot be opened as a store.
    PersistentStore* addPersistentStoreWithType_configuration_URL_options_error(std::string_view type,
                                                                              std::string_view configuration,
                                                                              const std::filesystem::path& url,
                                                                              const StoreOptions& options,
                                                                              ns::Error* error);
    const std::vector<std::unique_ptr<PersistentStore>>& persistentStores() const { return stores_; }

    // None unless the text names one of these stores and an entity of the
    // model. Whether such an object exists is the context's to say.
    std::optional<ManagedObjectID> managedObjectIDForURIRepresentation(std::string_view uri) const;

private:
    std::shared_ptr<const ManagedObjectModel> model_;
    std::vector<std::unique_ptr<PersistentStore>> stores_;
};

} // namespace cd
