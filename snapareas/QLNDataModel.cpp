/*
 * Builds the object model in code, entity by entity: attributes with their storage types, then
 * relationships, then a factory that creates the object of the matching C++ class. Entities refer
 * to one another by name text, for the parent as well as for relationship destinations and
 * inverses, so the compiler catches no misspelling. The same texts are the keys the entity classes
 * pass to their accessors, so a rename has to be made in both places. Each call returns a separate
 * model.
 */
#include "snapareas/QLNDataModel.h"

#include "snapareas/MVLBaseEntity.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"

std::shared_ptr<cd::ManagedObjectModel> QLNDataModel::makeModel() {
    auto model = std::make_shared<cd::ManagedObjectModel>();
    // The root entity names no parent, is marked abstract and gets no factory. The other entities
    // name it as their parent, so uniqueIdentifier and updatedAt are declared here once and not
    // repeated below.
    model->addEntity(cd::EntityDescription("MVLBaseEntity", {}, true))
        .addAttribute("uniqueIdentifier", cd::AttributeType::String)
        .addAttribute("updatedAt", cd::AttributeType::Date);
    // Each attribute type must suit the accessor in QLNDragPoint: Integer64 for integerForKey,
    // Float for floatForKey, Binary for the label's dataForKey. Rectangles and colours are kept as
    // String. A relationship lists its name, its destination entity, whether it is to-many, and
    // the inverse's name: sitsOnDisplay holds one QLNCDisplay, whose displayedDragPoints leads
    // back to many areas.
    model->addEntity(cd::EntityDescription("QLNDragPoint", "MVLBaseEntity"))
        .addAttribute("uuid", cd::AttributeType::String)
        .addAttribute("dragPointFrame", cd::AttributeType::String)
        .addAttribute("previewFrame", cd::AttributeType::String)
        .addAttribute("dragPointColor", cd::AttributeType::String)
        .addAttribute("dragPointHighlightColor", cd::AttributeType::String)
        .addAttribute("previewBorderColor", cd::AttributeType::String)
        .addAttribute("previewBorderWidth", cd::AttributeType::Integer64)
        .addAttribute("roundness", cd::AttributeType::Integer64)
        .addAttribute("animationDuration", cd::AttributeType::Float)
        .addAttribute("pictogramSize", cd::AttributeType::Float)
        .addAttribute("pictogramDistanceFromLeft", cd::AttributeType::Float)
        .addAttribute("pictogramDistanceFromBottom", cd::AttributeType::Float)
        .addAttribute("showPictogram", cd::AttributeType::Boolean)
        .addAttribute("dashedBorder", cd::AttributeType::Boolean)
        .addAttribute("invisible", cd::AttributeType::Boolean)
        .addAttribute("textShadow", cd::AttributeType::Boolean)
        .addAttribute("needsAlt", cd::AttributeType::Boolean)
        .addAttribute("needsCmd", cd::AttributeType::Boolean)
        .addAttribute("needsCtrl", cd::AttributeType::Boolean)
        .addAttribute("needsFn", cd::AttributeType::Boolean)
        .addAttribute("needsShift", cd::AttributeType::Boolean)
        .addAttribute("custom1", cd::AttributeType::String)
        .addAttribute("custom2", cd::AttributeType::String)
        .addAttribute("label", cd::AttributeType::Binary)
        .addAttribute("appBundleIdentifier", cd::AttributeType::String)
        .addAttribute("dragPointBorderColor", cd::AttributeType::String)
        .addAttribute("previewColor", cd::AttributeType::String)
        .addAttribute("keyboardShortcut", cd::AttributeType::String)
        .addRelationship({"sitsOnDisplay", "QLNCDisplay", false, "displayedDragPoints"})
        .addRelationship({"snapsToDisplay", "QLNCDisplay", false, "snappedDragPoints"})
        .addRelationship({"belongsToApps", "QLNDragPointApp", true, "dragPoints"})
        .addRelationship({"belongsToPreset", "Preset", false, ""})
        .setFactory([] { return std::make_shared<QLNDragPoint>(); });
    // The two relationships mirror the to-one pair on QLNDragPoint. They stay separate because an
    // area may sit on one display and send its window to another.
    model->addEntity(cd::EntityDescription("QLNCDisplay", "MVLBaseEntity"))
        .addAttribute("displayID", cd::AttributeType::Integer64)
        .addAttribute("vendor", cd::AttributeType::Integer64)
        .addAttribute("model", cd::AttributeType::Integer64)
        .addAttribute("serialNumber", cd::AttributeType::String)
        .addAttribute("resolution", cd::AttributeType::String)
        .addAttribute("screenFrame", cd::AttributeType::String)
        .addAttribute("screenSize", cd::AttributeType::String)
        .addAttribute("builtIn", cd::AttributeType::Boolean)
        .addAttribute("mainDisplay", cd::AttributeType::Boolean)
        .addAttribute("displayName", cd::AttributeType::String)
        .addAttribute("displayUUID", cd::AttributeType::String)
        .addRelationship({"displayedDragPoints", "QLNDragPoint", true, "sitsOnDisplay"})
        .addRelationship({"snappedDragPoints", "QLNDragPoint", true, "snapsToDisplay"})
        .setFactory([] { return std::make_shared<QLNCDisplay>(); });
    // With dragPoints and belongsToApps both to-many, one application can serve several areas and
    // one area can list several applications.
    model->addEntity(cd::EntityDescription("QLNDragPointApp", "MVLBaseEntity"))
        .addAttribute("name", cd::AttributeType::String)
        .addAttribute("bundleIdentifier", cd::AttributeType::String)
        .addAttribute("custom1", cd::AttributeType::String)
        .addAttribute("custom2", cd::AttributeType::String)
        .addAttribute("custom3", cd::AttributeType::String)
        .addRelationship({"dragPoints", "QLNDragPoint", true, "belongsToApps"})
        .setFactory([] { return std::make_shared<QLNDragPointApp>(); });
    // Kept because QLNDragPoint's belongsToPreset names it as destination. It has no factory here,
    // and the accessor returns a plain cd::ManagedObjectPtr.
    model->addEntity(cd::EntityDescription("Preset", "MVLBaseEntity"));
    return model;
}
