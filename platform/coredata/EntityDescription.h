#pragma once
// One entity of an object model: its name (also its class's name), its
// parent entity, whether it is abstract, and its own attributes and
// relations. An entity has its parent's attributes and relations as well.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class ManagedObject;

enum class AttributeType { String, Integer64, Float, Double, Boolean, Date, Binary };

const char* attributeTypeName(AttributeType type);

struct AttributeDescription {
    std::string name;
    AttributeType type = AttributeType::String;
};

struct RelationshipDescription {
    std::string name;
    std::string destinationEntity;
    bool toMany = false;
    // The relation on the destination that mirrors this one; empty: none.
    std::string inverse;
};

class EntityDescription {
public:
    // Makes an object of the entity's class; the plain ManagedObject when
    // the entity has no class of its own.
    using Factory = std::function<std::shared_ptr<ManagedObject>()>;

    explicit EntityDescription(std::string name, std::string parentName = {}, bool abstract = false);

    const std::string& name() const { return name_; }
    const std::string& managedObjectClassName() const { return name_; }
    const std::string& parentName() const { return parentName_; }
    bool isAbstract() const { return abstract_; }

    EntityDescription& addAttribute(std::string name, AttributeType type);
    EntityDescription& addRelationship(RelationshipDescription relationship);
    EntityDescription& setFactory(Factory factory);

    // Own and inherited, the parent's first.
    std::vector<AttributeDescription> attributes() const;
    std::vector<RelationshipDescription> relationships() const;
    const AttributeDescription* attribute(std::string_view name) const;
    const RelationshipDescription* relationship(std::string_view name) const;

    // Set by the model the entity joins.
    const EntityDescription* superentity() const { return superentity_; }
    // The entity itself or one of its descendants.
    bool isKindOfEntity(const EntityDescription& other) const;

    std::shared_ptr<ManagedObject> makeObject() const;

private:
    friend class ManagedObjectModel;

    std::string name_;
    std::string parentName_;
    bool abstract_ = false;
    std::vector<AttributeDescription> attributes_;
    std::vector<RelationshipDescription> relationships_;
    Factory factory_;
    const EntityDescription* superentity_ = nullptr;
};

} // namespace cd
