// Showing the window and building the views of the Snap Areas that apply to
// the window being dragged.

#include "snapareas/QLNDragPointWindowController.h"

#include "engine/KDMacWinHandler.h"
#include "platform/quartz/EventSource.h"
#include "engine/KDFrontmostApplication.h"
#include "snapareas/NSAttributedStringToNSDataValueTransformer.h"
#include "snapareas/QLNCDisplay.h"
#include "snapareas/QLNDisplay.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindow.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/SnapAreaFilters.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>

namespace {

// No value when there is no host or it knows no frontmost application; the application filter then
// has to decide without a path.
std::optional<std::string> frontmostAppPath() {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    if (!host || !host->frontmostApplication()) return std::nullopt;
    return host->frontmostApplication()->frontmostBundlePath();
}

std::optional<ns::ColorObject> colorOf(const std::optional<std::string>& text) {
    if (!text) return RGBStringAdditions::colorWithRGBAString(std::nullopt);
    return RGBStringAdditions::colorWithRGBAString(ns::Value(*text));
}

// Both filters must pass, the title first. The values read from bundleIdentifier() are handed over
// as paths, to be judged against the frontmost application's bundle path.
bool offeredTo(const QLNDragPoint& area, const std::optional<std::string>& title,
               const std::optional<std::string>& frontPath) {
    if (!snapareas::titlePasses(area.custom1(), title)) return false;
    std::vector<std::optional<std::string>> paths;
    for (const auto& app : area.belongsToApps()) paths.push_back(app->bundleIdentifier());
    return snapareas::applicationPasses(paths, frontPath);
}

// An area without a target, or whose target is not among the connected displays, is not built.
// Displays are compared by pointer, so both sides must hold the same object.
bool targetConnected(const QLNDragPoint& area) {
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (!center) return false;
    const std::shared_ptr<QLNCDisplay> target = area.snapsToDisplay();
    if (!target) return false;
    const auto& connected = center->currentlyConnectedDisplays;
    return std::find(connected.begin(), connected.end(), target) != connected.end();
}

} // namespace

void QLNDragPointWindowController::showDragpointWindow() { showDragpointWindowTriggeredByFlagChange(false); }

// Creates the window if needed, reloads the areas and brings it to the front. createWindow must
// leave a main view and an editor behind, as both are used without a test.
void QLNDragPointWindowController::showDragpointWindowTriggeredByFlagChange(bool flagChange) {
    if (!window()) createWindow();
    // During an add the reload is skipped: it would empty the view list, which holds the unplaced
    // area, and the main view has to stay hidden behind the add view.
    if (!currentlyAdding_) {
        loadDragPointViewsForCurrentApplication(flagChange);
        mainDragpointView_->setHidden(false);
        rubberBand_->setHidden(true);
    }
    const std::shared_ptr<ns::Window> w = window();
    w->setIsVisible(true);
    w->makeKeyAndOrderFront(this);
    showWindow(this);
}

void QLNDragPointWindowController::loadDragPointViewsForCurrentApplication() {
    loadDragPointViewsForCurrentApplication(false);
}

// Rebuilds the area views from the stored records, so changes made to a view but not saved are
// lost. Outside adding and editing, an area must pass the title, application and modifier filters;
// its target display must be connected in any mode.
void QLNDragPointWindowController::loadDragPointViewsForCurrentApplication(bool flagChange) {
    // A modifier key may change which areas show, but it must not bring up a window that is not on
    // screen.
    if (flagChange && !(window() && window()->isVisible())) return;
    if (!window()) createWindow();
    // The window is fitted to the display's current screen frame at each load.
    if (auto* w = dynamic_cast<QLNDragPointWindow*>(window().get()))
        w->setFrameSpecial_display(correspondingDisplay_ ? correspondingDisplay_->screenFrame : ns::Rect{}, true);

    std::vector<std::shared_ptr<QLNDragPoint>> candidates;
    if (coreDataDisplay_) candidates = coreDataDisplay_->displayedDragPoints();
    // While adding or editing, the user must reach areas that the present title, application or
    // keys would hide.
    const bool allAreas = currentlyAdding_ || currentlyEditing_;
    if (!allAreas) {
        // Title and path are read once, so all candidates are judged against the same window.
        const std::optional<std::string> title = KDMacWinHandler::sharedInstance().movingWindowTitle;
        const std::optional<std::string> frontPath = frontmostAppPath();
        std::erase_if(candidates, [&](const auto& area) { return !offeredTo(*area, title, frontPath); });
    }

    // Walks dragPointViews_, so it must run before that list is cleared below.
    removeTrackingAreas();
    // A copy: removing a view changes the list of subviews.
    const std::vector<std::shared_ptr<ns::View>> subviews = mainDragpointView_->subviews();
    for (const auto& view : subviews)
        if (!dynamic_cast<RubberBandView*>(view.get())) view->removeFromSuperview();
    dragPointViews_.clear();
    // Added back before the area views, so the editor lies beneath them; showEditorForView raises
    // it when an area is opened.
    rubberBand_->removeFromSuperview();
    mainDragpointView_->addSubview(rubberBand_);

    // Asks for the modifier keys held at this moment, not those of some earlier event, and uses
    // the one answer for the whole loop.
    const cg::EventFlags held = cg::eventSourceFlagsState(cg::EventSourceStateID::HIDSystemState);
    for (const auto& area : candidates) {
        if (!allAreas && !snapareas::modifiersPass(snapareas::ModifierNeeds::of(*area), held)) continue;
        if (!targetConnected(*area)) continue;

        auto view = QLNDragPointView::initWithFrame(ns::rectFromString(area->dragPointFrame().value_or("")));
        mainDragpointView_->addSubview(view);
        view->setSnappingPreviewFrame(ns::rectFromString(area->previewFrame().value_or("")));
        // The frame to return to when the editor has no rectangle to offer.
        view->setOriginalFrame(view->frame());
        view->setBorderColor(colorOf(area->previewBorderColor()));
        // An attribute missing from the record becomes zero, and a missing switch becomes off.
        view->setBorderWidth(area->previewBorderWidth().value_or(0));
        view->setCornerRadius(area->roundness().value_or(0));
        view->setShowPictogram(area->showPictogram().value_or(false));
        view->setPictogramSize(area->pictogramSize().value_or(0));
        view->setPictogramDistanceFromLeft(area->pictogramDistanceFromLeft().value_or(0));
        view->setPictogramDistanceFromBottom(area->pictogramDistanceFromBottom().value_or(0));
        view->setDashedBorder(area->dashedBorder().value_or(false));
        // An area stored as invisible is shown during editing so that it can be clicked, while the
        // next line keeps the stored choice. Such an area has false and true here in edit mode,
        // and true and true during a drag.
        view->setInvisible(area->invisible().value_or(false) && !currentlyEditing_);
        view->setInvisibleSetting(area->invisible().value_or(false));
        view->setAnimationDuration(area->animationDuration().value_or(0));
        view->setTextShadow(area->textShadow().value_or(false));
        if (area->label()) view->setLabel(NSAttributedStringToNSDataValueTransformer().transformedValue(area->label()));
        view->setBackgroundColor(colorOf(area->dragPointColor()));
        view->setHighlightedColor(colorOf(area->dragPointHighlightColor()));
        view->setRepresentedDragPoint(area);

        // Takes no arguments, so the size, distances and switch for the pictogram must be set on
        // the view before this call.
        view->addPictoView();
        dragPointViews_.push_back(view);
        view->resetCursorRects();
    }
}
