/*
 * Holds the entities of a model in the order they were added and answers lookups by scanning them,
 * by name or by descent. addEntity ties an entity to its parent as it joins; validate() is meant
 * for the finished model and finds the names that lead nowhere.
 */
#include "platform/coredata/ManagedObjectModel.h"

namespace cd {

EntityDescription& ManagedObjectModel::addEntity(EntityDescription entity) {
    // Each entity gets its own allocation, so the pointers handed out, superentity_ among them,
    // stay valid while entities_ grows.
    auto owned = std::make_unique<EntityDescription>(std::move(entity));
    // The parent is looked up only here: one added later leaves superentity_ null, which
    // validate() then reports.
    if (!owned->parentName_.empty()) owned->superentity_ = this->entity(owned->parentName_);
    entities_.push_back(std::move(owned));
    return *entities_.back();
}

const EntityDescription* ManagedObjectModel::entity(std::string_view name) const {
    for (const auto& e : entities_)
        if (e->name() == name) return e.get();
    return nullptr;
}

std::vector<const EntityDescription*> ManagedObjectModel::entities() const {
    std::vector<const EntityDescription*> all;
    for (const auto& e : entities_) all.push_back(e.get());
    return all;
}

std::vector<const EntityDescription*> ManagedObjectModel::kindsOf(const EntityDescription& entity) const {
    std::vector<const EntityDescription*> kinds;
    for (const auto& e : entities_)
        if (e->isKindOfEntity(entity)) kinds.push_back(e.get());
    return kinds;
}

std::string ManagedObjectModel::validate() const {
    for (const auto& e : entities_) {
        if (!e->parentName().empty() && !e->superentity())
            return "entity " + e->name() + " names the parent " + e->parentName() + ", which is not in the model";
        for (const auto& r : e->relationships()) {
            const EntityDescription* destination = entity(r.destinationEntity);
            if (!destination)
                return "relation " + e->name() + "." + r.name + " leads to " + r.destinationEntity +
                       ", which is not in the model";
            if (r.inverse.empty()) continue;
            const RelationshipDescription* inverse = destination->relationship(r.inverse);
            // The inverse has to name this relation back: if "items" has the inverse "owner", then
            // "owner" must have the inverse "items".
            if (!inverse || inverse->inverse != r.name)
                return "relation " + e->name() + "." + r.name + " has no matching inverse " + r.destinationEntity +
                       "." + r.inverse;
        }
    }
    return {};
}

} // namespace cd
