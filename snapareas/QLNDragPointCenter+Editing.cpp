// Adding, editing and selecting Snap Areas: the status menu's commands and
// the fan-outs through which one display's editor reaches the others.

#include "snapareas/QLNDragPointCenter.h"

#include "engine/KDMacWinHandler.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Workspace.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/Bundle.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>

namespace {

std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

// Fetches without a predicate, so areas on displays that are not connected count too. With no
// host, no context or a failed count the result is 0, and the callers then show the alert below
// instead of opening an editor.
std::size_t storedSnapAreas() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    return context ? context->countForFetchRequest(QLNDragPoint::fetchRequest()).value_or(0) : 0;
}

void showNoSnapAreasAlert() {
    ns::runInformationalAlertPanel(localized("No Snap Areas to edit"),
                                   localized("Before you can edit Snap Areas please create some by using the "
                                             "add-item in the menu"),
                                   localized("OK"));
}

// Undoes makeWindowsIgnoreClicks for one controller, so that its window can be clicked while areas
// are added, edited or selected. A window that is not loaded yet is left alone.
void takeMouseEvents(QLNDragPointWindowController& wc) {
    if (wc.isWindowLoaded()) wc.window()->setIgnoresMouseEvents(false);
}

} // namespace

void QLNDragPointCenter::createDragPointFromCurrentlyActiveWindow() {
    // Read first, because activePSN reports whichever application is active at the moment of the
    // call, and later steps may bring this one to the front.
    const carbon::ProcessSerialNumber psn = activePSN();
    const auto front = ns::Workspace::shared().frontmostApplication();
    const ax::Pid pid = front ? front->processIdentifier() : 0;
    const ns::Rect frame = KDMacWinHandler::sharedInstance().getWindowRectForCurrentlyFocusedWindowWithProcessID(pid);
    // An all-zero frame is the only sign of failure here. No highlight is shown and no controller
    // is told, so no mode has to be undone.
    if (frame.isZero()) {
        ns::Application::shared().activateIgnoringOtherApps(true);
        later([] {
            ns::Alert alert;
            alert.setMessageText(localized("An Error Occured"));
            alert.setInformativeText(localized("Sorry, Quillane was unable to get the dimensions of the "
                                               "currently active window. Please "
                                               "make sure the window that you want to use as template is "
                                               "currently active."));
            alert.runModal();
        });
        return;
    }
    // The frame is in top-left coordinates, which setHighlightFrame_animate flips itself. The
    // controllers below get the same unflipped frame.
    setHighlightFrame_animate(frame, true);
    // The loop walks a copy of the list. A controller may cause dragPointWCs to change during its
    // call without invalidating the loop, and the copied shared pointers keep each controller
    // alive until the loop ends.
    for (const auto& wc : std::vector(dragPointWCs)) {
        takeMouseEvents(*wc);
        wc->createDragPointFromCurrentlyActiveWindow(frame);
        wc->setLastActivePSN(psn);
    }
}

void QLNDragPointCenter::editSnappingPoints() {
    // Activation comes before the count, so that the alert, too, appears with the application in
    // front.
    ns::Application::shared().activateIgnoringOtherApps(true);
    if (storedSnapAreas() == 0) {
        showNoSnapAreasAlert();
        return;
    }
    for (const auto& wc : std::vector(dragPointWCs)) {
        takeMouseEvents(*wc);
        wc->editSnappingPoints();
    }
}

// The callback and the mode are set before any controller runs selectSnappingPoints, so both are
// in place by the time an area can be picked.
void QLNDragPointCenter::selectSnapArea(SnapAreaTriggerCallback callback) {
    setSnapareaTriggerCallback(std::move(callback));
    setCurrentlySelecting(true);
    ns::Application::shared().activateIgnoringOtherApps(true);
    if (storedSnapAreas() == 0) {
        showNoSnapAreasAlert();
        return;
    }
    for (const auto& wc : std::vector(dragPointWCs)) {
        takeMouseEvents(*wc);
        wc->selectSnappingPoints();
    }
}

void QLNDragPointCenter::setLastPSN(const carbon::ProcessSerialNumber& psn) {
    // Walks the list itself, not a copy, as do the mode setters and queries below. What they call
    // on a controller must therefore not add or remove controllers.
    for (const auto& wc : dragPointWCs) wc->setLastActivePSN(psn);
}

// ---- Modes
// ---------------------------------------------------------------------

void QLNDragPointCenter::setCurrentlyEditing(bool value) {
    // The mode lives in the controllers and the centre keeps no flag of its own. With an empty
    // list the value goes nowhere, and currentlyEditing still answers false.
    for (const auto& wc : dragPointWCs) wc->setCurrentlyEditing(value);
}

void QLNDragPointCenter::setCurrentlyAdding(bool value) {
    for (const auto& wc : dragPointWCs) wc->setCurrentlyAdding(value);
}

void QLNDragPointCenter::setCurrentlySelecting(bool value) {
    for (const auto& wc : dragPointWCs) wc->setCurrentlySelecting(value);
}

bool QLNDragPointCenter::currentlyEditing() const {
    // One controller in the mode is enough: with three displays of which one is editing, the
    // answer is true.
    return std::any_of(dragPointWCs.begin(), dragPointWCs.end(), [](const auto& wc) { return wc->currentlyEditing(); });
}

bool QLNDragPointCenter::currentlyAdding() const {
    return std::any_of(dragPointWCs.begin(), dragPointWCs.end(), [](const auto& wc) { return wc->currentlyAdding(); });
}

bool QLNDragPointCenter::currentlySelecting() const {
    return std::any_of(dragPointWCs.begin(), dragPointWCs.end(),
                       [](const auto& wc) { return wc->currentlySelecting(); });
}

// Selecting is a separate mode and does not count here.
bool QLNDragPointCenter::currentlyEditingOrAdding() const { return currentlyEditing() || currentlyAdding(); }

// ---- Fan-outs of the editor
// --------------------------------------------------------

void QLNDragPointCenter::clickedAtButton(const std::vector<std::shared_ptr<ns::View>>& barAndButton) {
    for (const auto& wc : std::vector(dragPointWCs)) wc->clickedAtButton(barAndButton);
}

// Looks for the controller that holds this very view, compared by address, and opens the editor
// there only. If no controller holds it, nothing happens.
void QLNDragPointCenter::showEditorForView(QLNDragPointView& view) {
    for (const auto& wc : std::vector(dragPointWCs)) {
        const auto& views = wc->dragPointViews();
        const bool holds = std::any_of(views.begin(), views.end(), [&](const auto& v) { return v.get() == &view; });
        if (holds) {
            wc->showEditorForView(view);
            return;
        }
    }
}

void QLNDragPointCenter::closeEditor() {
    for (const auto& wc : std::vector(dragPointWCs)) wc->closeEditor();
    // Cleared once the controllers have closed. showDragpointWindow sets this flag during a drag,
    // and checkInsideView clears it at the drop.
    currentlyShowingDragpoints = false;
}

void QLNDragPointCenter::closeAddor() {
    for (const auto& wc : std::vector(dragPointWCs)) wc->closeAddor();
    currentlyShowingDragpoints = false;
}

// The calling controller is recognised by its address and skipped, so its own edit goes on while
// the other displays finish theirs.
void QLNDragPointCenter::didBeginEditingDragPoint(const QLNDragPointWindowController& controller) {
    for (const auto& wc : std::vector(dragPointWCs))
        if (wc.get() != &controller) wc->finishEditingCurrentDragPoint();
}

void QLNDragPointCenter::killAllOtherTemporaryDragPoints(const QLNDragPointWindowController& controller) {
    for (const auto& wc : std::vector(dragPointWCs))
        if (wc.get() != &controller) wc->killTemporaryDragPoint();
}

// Skips the caller as above: the display where the defining began keeps its box, and the others
// are told to close theirs.
void QLNDragPointCenter::dragPointWCStartedDefining(const QLNDragPointWindowController& controller) {
    for (const auto& wc : std::vector(dragPointWCs))
        if (wc.get() != &controller) wc->closeAddorOnNonAddingScreens();
}

// Unlike didBeginEditingDragPoint, this spares no controller.
void QLNDragPointCenter::finishEditingCurrentDragPoint() {
    for (const auto& wc : std::vector(dragPointWCs)) wc->finishEditingCurrentDragPoint();
}
