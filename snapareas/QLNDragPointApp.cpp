/*
 * Reads the inverse of belongsToApps: the areas limited to this application.
 */
#include "snapareas/QLNDragPointApp.h"

#include "snapareas/QLNDragPoint.h"

std::vector<std::shared_ptr<QLNDragPoint>> QLNDragPointApp::dragPoints() const {
    return typedObjectsForKey<QLNDragPoint>("dragPoints");
}
