#pragma once
// The Snap Area object model, as the application bundle carries it: the
// abstract MVLBaseEntity and below it QLNDragPoint (a Snap Area), QLNCDisplay
// (a remembered display), QLNDragPointApp (an application an area is
// limited to) and Preset (no attributes; nothing uses it). Each entity's
// objects are of the class of the entity's name.

#include "platform/coredata/ManagedObjectModel.h"

#include <memory>

class QLNDataModel {
public:
    static std::shared_ptr<cd::ManagedObjectModel> makeModel();
};
