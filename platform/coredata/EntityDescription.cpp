/*
 * Describes one entity and answers questions about it by walking superentity_ up to the root. The
 * add and set calls return the entity itself, so a description can be built in one chain. Until
 * superentity_ is set, lookups see only the entity's own members. makeObject gives a bare object,
 * which the context must still tie to its entity, key and itself.
 */
#include "platform/coredata/EntityDescription.h"

#include "platform/coredata/ManagedObject.h"

namespace cd {

const char* attributeTypeName(AttributeType type) {
    switch (type) {
    case AttributeType::String: return "string";
    case AttributeType::Integer64: return "integer";
    case AttributeType::Float: return "float";
    case AttributeType::Double: return "double";
    case AttributeType::Boolean: return "boolean";
    case AttributeType::Date: return "date";
    case AttributeType::Binary: return "binary";
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return "string";
}

EntityDescription::EntityDescription(std::string name, std::string parentName, bool abstract)
    : name_(std::move(name)), parentName_(std::move(parentName)), abstract_(abstract) {}

EntityDescription& EntityDescription::addAttribute(std::string name, AttributeType type) {
    attributes_.push_back({std::move(name), type});
    return *this;
}

EntityDescription& EntityDescription::addRelationship(RelationshipDescription relationship) {
    relationships_.push_back(std::move(relationship));
    return *this;
}

EntityDescription& EntityDescription::setFactory(Factory factory) {
    factory_ = std::move(factory);
    return *this;
}

std::vector<AttributeDescription> EntityDescription::attributes() const {
    // The recursion puts the root's attributes first: a parent with a and b and a child with c
    // give a, b, c. A name declared at both levels is listed twice.
    std::vector<AttributeDescription> all = superentity_ ? superentity_->attributes() : std::vector<AttributeDescription>{};
    all.insert(all.end(), attributes_.begin(), attributes_.end());
    return all;
}

std::vector<RelationshipDescription> EntityDescription::relationships() const {
    std::vector<RelationshipDescription> all =
        superentity_ ? superentity_->relationships() : std::vector<RelationshipDescription>{};
    all.insert(all.end(), relationships_.begin(), relationships_.end());
    return all;
}

// Searches the own attributes before the parent's, so the nearest declaration of a name wins. The
// pointer leads into attributes_, whose storage a later addAttribute may move.
const AttributeDescription* EntityDescription::attribute(std::string_view name) const {
    for (const auto& a : attributes_)
        if (a.name == name) return &a;
    return superentity_ ? superentity_->attribute(name) : nullptr;
}

const RelationshipDescription* EntityDescription::relationship(std::string_view name) const {
    for (const auto& r : relationships_)
        if (r.name == name) return &r;
    return superentity_ ? superentity_->relationship(name) : nullptr;
}

bool EntityDescription::isKindOfEntity(const EntityDescription& other) const {
    // Compares addresses, not names, so both entities must come from the same model instance.
    for (const EntityDescription* e = this; e; e = e->superentity_)
        if (e == &other) return true;
    return false;
}

std::shared_ptr<ManagedObject> EntityDescription::makeObject() const {
    if (factory_) return factory_();
    return std::make_shared<ManagedObject>();
}

} // namespace cd
