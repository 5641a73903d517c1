// A Snap Area view on one display shows or drops its preview on the display
// its target lies on.

#include "snapareas/QLNDragPointCenter.h"

#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindowController.h"

#include <vector>

void QLNDragPointCenter::tellWindowControllerToShowPreviewForView(QLNDragPointView& view) {
    const auto& area = view.representedDragPoint();
    const auto target = area ? area->snapsToDisplay() : nullptr;
    if (!target) return;
    for (const auto& wc : std::vector(dragPointWCs))
        if (wc->coreDataDisplay() == target) wc->showPreviewForDragPointView(view);
}

void QLNDragPointCenter::removeExternalDoubleViewForDragPointView(QLNDragPointView& view) {
    const auto& area = view.representedDragPoint();
    const auto target = area ? area->snapsToDisplay() : nullptr;
    if (!target) return;
    for (const auto& wc : std::vector(dragPointWCs))
        if (wc->coreDataDisplay() == target) wc->removeExternalDoubleView();
}
