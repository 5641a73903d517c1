/*
 * Relationship accessors of a Snap Area, kept out of the header because it only forward-declares
 * the display and application classes.
 */
#include "snapareas/QLNDragPoint.h"

#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDragPointApp.h"

std::shared_ptr<QLNCDisplay> QLNDragPoint::sitsOnDisplay() const { return typedObjectForKey<QLNCDisplay>("sitsOnDisplay"); }

// dragPointFrame is measured in this display's Snap Area window, so changing the display alone
// changes where the stored rectangle lies.
void QLNDragPoint::setSitsOnDisplay(const std::shared_ptr<QLNCDisplay>& display) {
    setObject_forKey(display, "sitsOnDisplay");
}

std::shared_ptr<QLNCDisplay> QLNDragPoint::snapsToDisplay() const {
    return typedObjectForKey<QLNCDisplay>("snapsToDisplay");
}

// The same bond ties previewFrame to this display.
void QLNDragPoint::setSnapsToDisplay(const std::shared_ptr<QLNCDisplay>& display) {
    setObject_forKey(display, "snapsToDisplay");
}

std::vector<std::shared_ptr<QLNDragPointApp>> QLNDragPoint::belongsToApps() const {
    return typedObjectsForKey<QLNDragPointApp>("belongsToApps");
}

void QLNDragPoint::addBelongsToAppsObject(const std::shared_ptr<QLNDragPointApp>& app) {
    addObject_forKey(app, "belongsToApps");
}

// Removing the last application widens the area to every application, since an empty list means no
// limit.
void QLNDragPoint::removeBelongsToAppsObject(const std::shared_ptr<QLNDragPointApp>& app) {
    removeObject_forKey(app, "belongsToApps");
}
