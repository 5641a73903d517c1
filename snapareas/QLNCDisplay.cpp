/*
 * Reads and extends a display's two to-many relationships by key. The key texts must equal the
 * relationship names in QLNDataModel, whose inverses are QLNDragPoint's sitsOnDisplay and
 * snapsToDisplay.
 */
#include "snapareas/QLNCDisplay.h"

#include "snapareas/QLNDragPoint.h"

std::vector<std::shared_ptr<QLNDragPoint>> QLNCDisplay::displayedDragPoints() const {
    return typedObjectsForKey<QLNDragPoint>("displayedDragPoints");
}

void QLNCDisplay::addDisplayedDragPointsObject(const std::shared_ptr<QLNDragPoint>& area) {
    addObject_forKey(area, "displayedDragPoints");
}

std::vector<std::shared_ptr<QLNDragPoint>> QLNCDisplay::snappedDragPoints() const {
    return typedObjectsForKey<QLNDragPoint>("snappedDragPoints");
}

void QLNCDisplay::addSnappedDragPointsObject(const std::shared_ptr<QLNDragPoint>& area) {
    addObject_forKey(area, "snappedDragPoints");
}
