/*
 * Puts a look-alike of a Snap Area on this display's main view, and takes it away again. The frame
 * and styling are read from the given view once, so a later change to that view shows only after
 * another call.
 */
#include "snapareas/QLNDragPointWindowController.h"

#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointViewDouble.h"
#include "snapareas/QLNMainDragPointView.h"

void QLNDragPointWindowController::showPreviewForDragPointView(QLNDragPointView& view) {
    // The old preview goes before the main view is checked, so a call that finds no main view
    // still leaves none shown.
    if (externalDoubleView) {
        externalDoubleView->removeFromSuperview();
        externalDoubleView.reset();
    }
    // Without its window this display has nowhere to show the preview; it
    // appears only while the display's Snap Area window is up.
    const auto& main = mainDragpointView();
    if (!main) return;
    auto preview = std::make_shared<QLNDragPointViewDouble>(view.snappingPreviewFrame());
    preview->setCornerRadius(view.cornerRadius());
    preview->setBorderWidth(view.borderWidth());
    preview->setBackgroundColor(view.backgroundColor());
    preview->setBorderColor(view.borderColor());
    preview->setDashedBorder(view.dashedBorder());
    main->addSubview(preview);
    externalDoubleView = std::move(preview);
}

void QLNDragPointWindowController::removeExternalDoubleView() {
    if (!externalDoubleView) return;
    externalDoubleView->removeFromSuperview();
    if (const auto& main = mainDragpointView()) main->setNeedsDisplay(true);
    externalDoubleView.reset();
}
