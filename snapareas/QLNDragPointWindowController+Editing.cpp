// The modes of a display's Snap Area window, as the coordinator starts them
// on every display: adding a Snap Area from the focused window, editing and
// selecting, and handing an area to the rectangle editor and back.

#include "snapareas/QLNDragPointWindowController.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/Window.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointAddView.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNMainDragPointView.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>

namespace {

// The placeholder frame of an area being added, until it is drawn.
const ns::Rect kPlaceholderFrame{{0, 0}, {350, 600}};
// Above every other window while an area's colour is picked.
constexpr int kColorPanelLevel = 0x7FFFFFEF;
// The bar button that closes the editor.
constexpr std::int64_t kCloseButtonTag = 0;

// Where the editor puts an area back: its rectangle, once it holds one.
ns::Rect editedFrame(const RubberBandView* editor, const QLNDragPointView& view) {
    // A missing editor or an empty rectangle gives the area its original frame back. Without this
    // test, an editor that was never filled would shrink the area to nothing.
    if (editor && !editor->getRubberRect().isEmpty()) return editor->getRubberRect();
    return view.originalFrame();
}

// A key with no stored value still goes through the converter, as an empty optional, so the
// converter alone decides what an unset colour becomes.
std::optional<ns::ColorObject> defaultColor(const char* key) {
    const auto value = ns::UserDefaults::standard().objectForKey(key);
    return RGBStringAdditions::colorWithRGBAString(value ? std::optional<ns::Value>(*value) : std::nullopt);
}

} // namespace

// Adding and editing exclude each other, so one flag goes up as the other goes down. The main view
// has no separate mode for adding: it is put in its editing mode here too, and
// disableAddingAndEditing takes it out again.
void QLNDragPointWindowController::enableAdding() {
    MATrackingArea::stopPolling();
    if (mainDragpointView_) {
        mainDragpointView_->setCurrentlyEditing(true);
        mainDragpointView_->setNeedsDisplay(true);
    }
    currentlyAdding_ = true;
    currentlyEditing_ = false;
    if (addView_) addView_->setHidden(false);
}

// Swaps the main view, and with it the areas already there, for the centred add view. The mode
// flags are left alone, so enableAdding has to run as well; stopDefiningNewDragPoint swaps the
// views back.
void QLNDragPointWindowController::startDefiningNewDragPoint() {
    MATrackingArea::stopPolling();
    const std::shared_ptr<ns::Window> w = window();
    if (addView_ && w && w->contentView()) {
        const ns::Size content = w->contentView()->bounds().size;
        addView_->setHidden(false);
        // Half of the spare room goes on each side. With 1000 points of content and an add view
        // 400 wide, x would be (1000 - 400) * 0.5 = 300. Content smaller than the view gives a
        // negative origin, and the view then overhangs evenly.
        addView_->setFrameOrigin({(content.width - QLNDragPointAddView::kWidth) * 0.5,
                                  (content.height - QLNDragPointAddView::kHeight) * 0.5});
    }
    if (mainDragpointView_) mainDragpointView_->setHidden(true);
    if (w) {
        w->setIsVisible(true);
        w->setIgnoresMouseEvents(false);
        // Command-W, Command-H and Command-Q reach a key Snap Area window
        // before a display is chosen; they act on every display alike.
        w->makeKeyWindow();
    }
}

// Prepares an unplaced area that will snap to the given frame. It takes its look from the user's
// defaults and has no stored record yet; finishAdding creates that once a rectangle is drawn.
void QLNDragPointWindowController::createDragPointFromCurrentlyActiveWindow(const ns::Rect& frame) {
    // finishAdding reads this flag as "a display was chosen". Clearing it first means that an add
    // ended early is abandoned and not stored.
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->continuedAdding = false;
    // Comes before enableAdding, which skips the main view and the add view when they don't exist.
    // windowClose may have let go of both.
    if (!window()) createWindow();
    enableAdding();
    MATrackingArea::stopPolling();
    ns::Application::shared().activateIgnoringOtherApps(true);

    auto view = QLNDragPointView::initWithFrame(kPlaceholderFrame);
    view->setSnappingPreviewFrame(frame);
    // While this mark is set, ending the edit, opening another area or pressing a bar button goes
    // through finishAdding first.
    view->setIsCurrentlyBeingAdded(true);
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    view->setBackgroundColor(defaultColor("QLNSnapAreaDefaultBackgroundColor"));
    // The editor stands in for the area while it is drawn, so it gets the same look. The values
    // are read back from the view, which keeps the two equal whatever the view's setter does with
    // them.
    if (rubberBand_) rubberBand_->setBackgroundColor(view->backgroundColor());
    view->setHighlightedColor(defaultColor("QLNSnapAreaDefaultHighlightColor"));
    // The cast drops the fraction, so a default of 2.7 gives a border 2 wide. The corner radius is
    // cut the same way.
    view->setBorderWidth(static_cast<std::int64_t>(defaults.floatForKey("QLNSnapAreaDefaultBorderWidth")));
    if (rubberBand_) rubberBand_->setBorderWidth(view->borderWidth());
    view->setBorderColor(defaultColor("QLNSnapAreaDefaultBorderColor"));
    if (rubberBand_) rubberBand_->setBorderColor(view->borderColor());
    view->setCornerRadius(static_cast<std::int64_t>(defaults.floatForKey("QLNSnapAreaDefaultCornerRadius")));
    if (rubberBand_) rubberBand_->setCornerRadius(view->cornerRadius());
    view->setShowPictogram(defaults.boolForKey("QLNSnapAreaDefaultShowPictogram"));
    view->setPictogramDistanceFromLeft(defaults.floatForKey("QLNSnapAreaDefaultPictoDistanceFromLeft"));
    view->setPictogramDistanceFromBottom(defaults.floatForKey("QLNSnapAreaDefaultPictoDistanceFromBottom"));
    view->setPictogramSize(defaults.floatForKey("QLNSnapAreaDefaultPictoSize"));
    view->setAnimationDuration(defaults.floatForKey("QLNSnapAreaDefaultAnimationDuration"));
    view->setDashedBorder(defaults.boolForKey("QLNSnapAreaDefaultDashedBorder"));
    if (rubberBand_) {
        // The editor may be kept from an earlier area; a new area must not show that one's label.
        rubberBand_->setLabel(std::nullopt);
        rubberBand_->setDashedBorder(view->dashedBorder());
    }
    const bool invisible = defaults.boolForKey("QLNSnapAreaDefaultInvisible");
    view->setInvisible(invisible);
    // Both values are equal here. They part when areas are loaded for editing: the first is then
    // switched off so that the area can be seen, while the second keeps the stored choice.
    view->setInvisibleSetting(invisible);
    lastCreatedDragpointView_ = view;
    // The view is listed but not yet placed in the main view; finishAdding does that. If the add
    // is abandoned, finishAdding takes it off this list again.
    dragPointViews_.push_back(view);
    startDefiningNewDragPoint();
}

// Also ends selecting, so a caller that wants to select must raise that flag afterwards, as
// enableSelecting does.
void QLNDragPointWindowController::enableEditing() {
    MATrackingArea::stopPolling();
    if (mainDragpointView_) {
        mainDragpointView_->setHidden(false);
        mainDragpointView_->setCurrentlyEditing(true);
        mainDragpointView_->setNeedsDisplay(true);
    }
    currentlyAdding_ = false;
    currentlyEditing_ = true;
    currentlySelecting_ = false;
}

// Selecting is editing with one more flag: the areas load and show as they do for editing, but a
// click on one ends the mode in showEditorForView and opens no editor.
void QLNDragPointWindowController::enableSelecting() {
    enableEditing();
    currentlySelecting_ = true;
}

// The mode is set before the window is shown, because loading reads it: in edit mode the title,
// application and modifier filters are skipped and invisible areas become visible. With
// continuedAdding set, areas put back later are also saved.
void QLNDragPointWindowController::editSnappingPoints() {
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->continuedAdding = true;
    enableEditing();
    showDragpointWindow();
}

void QLNDragPointWindowController::selectSnappingPoints() {
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->continuedAdding = true;
    enableSelecting();
    showDragpointWindow();
}

// For the displays on which the new area is not being placed: the add view goes, the areas are
// built afresh and the display joins edit mode.
void QLNDragPointWindowController::closeAddorOnNonAddingScreens() {
    if (addView_) addView_->setHidden(true);
    loadDragPointViewsForCurrentApplication();
    enableEditing();
}

// Lets go of the pointer and nothing else; the view list and the view's place on screen stay as
// they are.
void QLNDragPointWindowController::killTemporaryDragPoint() { lastCreatedDragpointView_ = nullptr; }

// Ends an add in one of two main ways. Without a usable rectangle or a chosen display, the view is
// dropped and both mode flags are cleared. Otherwise a record is created and saved, and the area
// opens in the editor, so callers that want it closed must hide the editor or put the area back
// themselves.
void QLNDragPointWindowController::finishAdding() {
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (center) center->hideHighlightWindow();
    const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_;
    if (!view) {
        currentlyAdding_ = false;
        currentlyEditing_ = false;
        return;
    }
    // Must be cleared before showEditorForView is called below. That method calls finishAdding for
    // an area still marked as being added, and the two would call each other without end.
    view->setIsCurrentlyBeingAdded(false);
    // Without an editor the rectangle is zero, which leads to the abandoned case below.
    const ns::Rect r = rubberBand_ ? rubberBand_->getRubberRect() : ns::Rect{};
    // Nothing was drawn, or no display was chosen yet (a kept editor may
    // still hold the rectangle of an earlier edit): the add is abandoned,
    // so that no area the user never placed reaches the store.
    const bool displayChosen = center && center->continuedAdding;
    // One zero side is enough to abandon the add: a drag of 300 by 0 points stores nothing.
    if (r.size.width == 0 || r.size.height == 0 || !displayChosen) {
        // The tracking area is taken off while the view is still held, as removeTrackingAreas does
        // for the listed views.
        if (view->trackingArea()) {
            MATrackingArea::removeTrackingArea_fromView(view->trackingArea(), view);
            view->setTrackingArea(nullptr);
        }
        std::erase(dragPointViews_, view);
        lastCreatedDragpointView_ = nullptr;
        currentlyAdding_ = false;
        currentlyEditing_ = false;
        return;
    }
    view->setFrame(r);
    // Loading clears the list and may have dropped this view since it was created. The search
    // keeps it from being listed twice.
    if (std::find(dragPointViews_.begin(), dragPointViews_.end(), view) == dragPointViews_.end())
        dragPointViews_.push_back(view);
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    if (!context || !center) return;
    auto area = context->insertNewObject<QLNDragPoint>(QLNDragPoint::kEntityName);
    area->setSitsOnDisplay(coreDataDisplay_);
    area->setUuid(ns::UUID().uuidString());
    // Needs the preview frame as it was captured, so it must run before the next statement
    // replaces that frame with one relative to the containing screen.
    area->setSnapsToDisplay(center->findCoreDataMonitorWhichContainsSnappingFrame(view->snappingPreviewFrame()));
    view->setSnappingPreviewFrame(center->getWindowDimensionsRelativeToContainingScreenForFrame_withCoreDataSnapPoint(
        view->snappingPreviewFrame(), *area));
    // The save further down is called on the view alone, so the record has to be linked to it
    // first.
    view->setRepresentedDragPoint(area);
    if (mainDragpointView_) {
        // Adding a subview again would move it to the top; a view already in the main view keeps
        // its place.
        if (view->superview() != mainDragpointView_.get()) mainDragpointView_->addSubview(view);
        mainDragpointView_->setNeedsDisplay(true);
    }
    if (center->continuedAdding) view->saveToCoreData();
    showEditorForView(*view);
    center->finishAddingOrDeleting();
}

// Opens an area in the rectangle editor. Whatever was open before is settled first, then the view
// is hidden and its frame and look are copied to the editor, which is finally raised above the
// areas. lastCreatedDragpointView_ names the open area from then on, and the panels work on that
// pointer.
void QLNDragPointWindowController::showEditorForView(QLNDragPointView& view) {
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    // A click while selecting ends the mode. The flag goes down first, then the center closes the
    // editor, and the clicked area is not opened.
    if (currentlySelecting_) {
        currentlySelecting_ = false;
        if (center) {
            center->setCurrentlySelecting(false);
            center->closeEditor();
        }
        return;
    }
    // An area was open before when the editor holds a rectangle.
    const bool animate = rubberBand_ && rubberBand_->getRubberRect().size.width >= 1;
    if (center) center->didBeginEditingDragPoint(*this);
    // The pictogram in the editor belongs to the area open before; the new area's own is inserted
    // further down if it shows one.
    removePictogram();
    if (lastCreatedDragpointView_ && lastCreatedDragpointView_->isCurrentlyBeingAdded()) {
        // On success this opens the new area in the editor through a nested call, so the block
        // below then puts it back like any other open area.
        finishAdding();
        enableEditing();
    }
    // Another area of this display was open: it goes back to its place on top.
    if (rubberBand_ && !rubberBand_->isHidden() && lastCreatedDragpointView_ && mainDragpointView_) {
        const std::shared_ptr<QLNDragPointView> previous = lastCreatedDragpointView_;
        // Removing and adding again puts the view last among the subviews, and so on top.
        previous->removeFromSuperview();
        mainDragpointView_->addSubview(previous);
        previous->setHidden(false);
        const ns::Rect frame = editedFrame(rubberBand_.get(), *previous);
        previous->setFrame(frame);
        // Keeps the fallback of editedFrame in step with the new place; an old value could later
        // move the area back.
        previous->setOriginalFrame(frame);
        previous->saveToCoreData();
    }
    // The target is marked once the areas open before are put back: storing
    // a new area on the way opens it, and with it its own target.
    if (center)
        if (const auto& area = view.representedDragPoint())
            center->setHighlightFrame_animate(center->generateAcessibilitySnappingRectFrom(*area), animate);
    // The caller passes a plain reference, so the shared pointer is found by address. A view not
    // on the list leaves no open area, and the panels then have nothing to change.
    const auto held =
        std::find_if(dragPointViews_.begin(), dragPointViews_.end(), [&](const auto& v) { return v.get() == &view; });
    lastCreatedDragpointView_ = held == dragPointViews_.end() ? nullptr : *held;
    view.setHidden(true);
    // The clicked area gave up the keys as it hid; the main view hands them
    // to the editor, so the arrows nudge the area at once.
    if (ns::Window* w = mainDragpointView_ ? mainDragpointView_->window() : nullptr)
        if (w->firstResponder() != rubberBand_.get()) w->makeFirstResponder(mainDragpointView_.get());
    if (rubberBand_) {
        // The view's frame is used without conversion, and editedFrame hands the rectangle back
        // the same way. The editor must therefore keep the same coordinates as the main view.
        rubberBand_->addRubberBandRectNotNormalized(view.frame());
        rubberBand_->setDashedBorder(view.dashedBorder());
        rubberBand_->setLabel(view.label());
        rubberBand_->setTextShadow(view.textShadow());
        rubberBand_->setBackgroundColor(view.backgroundColor());
        rubberBand_->setBorderColor(view.borderColor());
        rubberBand_->setBorderWidth(view.borderWidth());
        rubberBand_->setCornerRadius(view.cornerRadius());
        // insertPictogram reads the open area and the editor's rectangle, so both must be set by
        // now.
        if (view.showPictogram()) insertPictogram();
        rubberBand_->setHidden(false);
        rubberBand_->setNeedsDisplay(true);
    }
    // The colour panel follows the area when a colour well opened it.
    if (lastPressedColorButtonTag_ == 1 || lastPressedColorButtonTag_ == 2) {
        // Tag 1 is the fill well and tag 2 the border well; openPanel sets 3 for the label, which
        // leaves the colour panel alone here. The open area is already switched, since
        // changeColorWhenActive writes to whichever area is open.
        const auto& color = lastPressedColorButtonTag_ == 1 ? view.backgroundColor() : view.borderColor();
        ns::ColorPanel& panel = ns::ColorPanel::sharedColorPanel();
        if (color) panel.setColor(*color);
        panel.setLevel(kColorPanelLevel);
    }
    if (rubberBand_) {
        // Above every area.
        if (mainDragpointView_) {
            const std::shared_ptr<RubberBandView> editor = rubberBand_;
            editor->removeFromSuperview();
            mainDragpointView_->addSubview(editor);
        }
    }
}

// Puts the open area back in the main view and hides the editor, while the window stays up and
// edit mode goes on. An area still being added is stored first.
void QLNDragPointWindowController::finishEditingCurrentDragPoint() {
    QLNDragPointCenter* center = QLNDragPointCenter::shared();
    if (lastCreatedDragpointView_ && lastCreatedDragpointView_->isCurrentlyBeingAdded()) {
        finishAdding();
        // Storing opened the new area; it is put back at once, and edit
        // mode marks no target.
        if (center) center->hideHighlightWindow();
        if (rubberBand_) rubberBand_->setHidden(true);
        enableEditing();
    }
    if (rubberBand_) rubberBand_->setHidden(true);
    if (const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_) {
        if (mainDragpointView_) {
            view->removeFromSuperview();
            mainDragpointView_->addSubview(view);
            mainDragpointView_->setNeedsDisplay(true);
        }
        view->setHidden(false);
        // Hiding the editor does not stop its rectangle from being read, so the area still gets
        // the place it was dragged to.
        const ns::Rect frame = editedFrame(rubberBand_.get(), *view);
        view->setFrame(frame);
        view->setOriginalFrame(frame);
        if (center && center->continuedAdding) view->saveToCoreData();
    }
    lastCreatedDragpointView_ = nullptr;
}

// Saves the open area without closing it: the editor stays and the area remains the open one. The
// rectangle is taken only from a visible editor, because a hidden one may still hold that of
// another area.
void QLNDragPointWindowController::storeEditedArea() {
    const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_;
    // An area still being drawn has no record to keep.
    if (!view || view->isCurrentlyBeingAdded() || !view->representedDragPoint()) return;
    if (rubberBand_ && !rubberBand_->isHidden()) {
        const ns::Rect frame = editedFrame(rubberBand_.get(), *view);
        view->setFrame(frame);
        view->setOriginalFrame(frame);
    }
    view->saveToCoreData();
}

void QLNDragPointWindowController::closeEditor() {
    // Comes first because it needs the editor and the open area, and windowClose at the end may
    // let go of both.
    finishEditingCurrentDragPoint();
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) {
        center->setCurrentlyEditing(false);
        center->setCurrentlyAdding(false);
        center->setCurrentlySelecting(false);
        center->hideHighlightWindow();
    }
    if (const std::shared_ptr<ns::Window> w = window()) {
        w->close();
        w->setHasShadow(false);
    }
    // With memorySaver_ set, windowClose returns early and keeps the views. They are therefore
    // left as the next showing needs them, with the editor hidden and the main view in sight.
    if (rubberBand_) rubberBand_->setHidden(true);
    if (mainDragpointView_) mainDragpointView_->setHidden(false);
    disableAddingAndEditing();
    windowClose();
}

// finishAdding may leave the new area open in the editor, which is why the editor is hidden and
// the open area cleared afterwards.
void QLNDragPointWindowController::closeAddor() {
    finishAdding();
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) {
        center->setCurrentlyEditing(false);
        center->setCurrentlyAdding(false);
    }
    if (const std::shared_ptr<ns::Window> w = window()) {
        w->close();
        w->setHasShadow(false);
    }
    if (rubberBand_) rubberBand_->setHidden(true);
    if (mainDragpointView_) {
        mainDragpointView_->setHidden(false);
        mainDragpointView_->setRubberBandView(rubberBand_);
    }
    // Cleared here too, since windowClose leaves this pointer alone when it keeps the window.
    lastCreatedDragpointView_ = nullptr;
    disableAddingAndEditing();
    windowClose();
}

// Takes the bar first and the button second. A click on a bar in another window is ignored, so
// each controller answers for its own display.
void QLNDragPointWindowController::clickedAtButton(const std::vector<std::shared_ptr<ns::View>>& barAndButton) {
    if (barAndButton.size() < 2 || !barAndButton[0] || !barAndButton[1]) return;
    const std::shared_ptr<ns::Window> w = window();
    if (!w || barAndButton[0]->window() != w.get()) return;
    if (!currentlyAdding_ && !currentlyEditing_) return;
    // The panels need an area with a record, so a new one is stored before the button acts. If the
    // add is abandoned, no area is open afterwards.
    if (lastCreatedDragpointView_ && lastCreatedDragpointView_->isCurrentlyBeingAdded()) finishAdding();
    switch (barAndButton[1]->tag()) {
    case kCloseButtonTag:
        if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->closeEditor();
        break;
    case RubberBandView::SettingsButton: toggleSettingsEditor(); break;
    case RubberBandView::AppearanceButton: toggleAppearanceEditor(); break;
    case RubberBandView::LabelButton: toggleLabelEditor(); break;
    case RubberBandView::DeleteButton: toggleDelete(); break;
    default: break;
    }
}
