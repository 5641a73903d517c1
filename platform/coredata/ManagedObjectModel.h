#pragma once
// An object model: the entities of a store. A model is complete once every
// parent, relation destination and inverse it names is one of its own;
// validate() says what is missing.

#include "platform/coredata/EntityDescription.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class ManagedObjectModel {
public:
    ManagedObjectModel() = default;
    ManagedObjectModel(const ManagedObjectModel&) = delete;
    ManagedObjectModel& operator=(const ManagedObjectModel&) = delete;

    // Parents join before their children.
    EntityDescription& addEntity(EntityDescription entity);

    const EntityDescription* entity(std::string_view name) const;
    // In the order added.
    std::vector<const EntityDescription*> entities() const;
    // The entity and every entity below it, in the order added.
    std::vector<const EntityDescription*> kindsOf(const EntityDescription& entity) const;

    // Empty when the model is complete, else the first thing missing.
    std::string validate() const;

private:
    std::vector<std::unique_ptr<EntityDescription>> entities_;
};

} // namespace cd
