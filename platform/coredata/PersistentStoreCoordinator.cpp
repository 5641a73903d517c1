/*
 * Keeps the opened stores and resolves identifier texts against them: a store joins the list only
 * after PersistentStore::open has accepted its file for the model, and a URI resolves only if its
 * store is in that list.
 */
#include "platform/coredata/PersistentStoreCoordinator.h"

namespace cd {

PersistentStoreCoordinator::PersistentStoreCoordinator(std::shared_ptr<const ManagedObjectModel> model)
    : model_(std::move(model)) {}

PersistentStore* PersistentStoreCoordinator::addPersistentStoreWithType_configuration_URL_options_error(
    std::string_view type, std::string_view configuration, const std::filesystem::path& url,
    const StoreOptions& options, ns::Error* error) {
    if (type != kXMLStoreType || !configuration.empty()) {
        if (error) {
            error->domain = ns::kCocoaErrorDomain;
            error->code = 134000;
            error->localizedDescription = "The store could not be added.";
            error->localizedFailureReason = "Only XML stores without a configuration are known.";
        }
        return nullptr;
    }
    auto store = PersistentStore::open(*model_, url, options, error);
    if (!store) return nullptr;
    stores_.push_back(std::move(store));
    // The pointer stays good when later stores are added, since the vector moves its unique_ptrs
    // and not the stores they own. The coordinator keeps ownership.
    return stores_.back().get();
}

std::optional<ManagedObjectID> PersistentStoreCoordinator::managedObjectIDForURIRepresentation(
    std::string_view uri) const {
    ManagedObjectID id{std::string(uri)};
    const auto parts = id.parts();
    if (!parts) return std::nullopt;
    const EntityDescription* entity = model_->entity(parts->entityName);
    // An abstract entity is refused like an unknown one, even when the store identifier would
    // match.
    if (!entity || entity->isAbstract()) return std::nullopt;
    for (const auto& s : stores_)
        if (s->identifier() == parts->storeIdentifier) return id;
    return std::nullopt;
}

} // namespace cd
