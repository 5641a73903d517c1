// The editor's panels: each opens in a callout beside the pointer and
// closes at a click elsewhere; what is changed in one reaches the rectangle
// editor, which stands in for the hidden area view while it is edited. Also
// the colour panel's link to the fill and border wells, the pictogram
// inside the editor, and the area's shortcut.

#include "snapareas/QLNDragPointWindowController.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Screen.h"
#include "platform/foundation/ProcessState.h"
#include "platform/foundation/RunLoop.h"
#include "settings/QLNHotKeyRegistering.h"
#include "snapareas/HighlightWindowController.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindow.h"
#include "snapareas/QLNPreviewPictoView.h"
#include "snapareas/editor/QLNAttachedWindow.h"
#include "snapareas/panels/PanelPlacement.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/editor/ThinButtonBar.h"
#include "snapareas/panels/MVLData.h"
#include "snapareas/panels/QLNColorButton.h"
#include "snapareas/panels/QLNDragPointViewController.h"
#include "snapareas/QLNSnapAreaHost.h"

namespace {

// Above every other window; the colour panel's level policy turns it into
// the shielding level.
constexpr int kColorPanelLevel = 0x7FFFFFEF;
// What the pictogram's sliders take in the appearance panel.
constexpr double kPictogramSectionHeight = 80;
// The arrow points just below the pointer.
constexpr double kArrowOffset = 15;
// More than a heading: changeColorWhenActive recognises the label callout by this title and then
// leaves the area's colours alone.
constexpr const char* kLabelCalloutTitle = "Label";
// The Snap Area windows and the target highlight while no alert is up.
constexpr int kSnapAreaWindowLevel = 1500;

// One click monitor serves the whole program: that of the one open panel,
// whichever controller opened it.
struct ClickMonitorSlot {
    // An empty token means that no monitor is installed. The owner lets a controller that goes
    // away remove its own monitor and leave another controller's in place.
    ns::EventMonitorToken token;
    const QLNDragPointWindowController* owner = nullptr;
};
ClickMonitorSlot& clickMonitorSlot() { return ns::processState("snapareas").piece<ClickMonitorSlot>(); }
void clearClickMonitorSlot() {
    ClickMonitorSlot& slot = clickMonitorSlot();
    // The monitor is removed before the slot is reset, as the token is the one handle to it. An
    // empty slot is fine, so callers need not check.
    if (slot.token) ns::EventMonitor::removeMonitor(slot.token);
    slot = {};
}

void hidePanel(ns::Panel* panel) {
    if (panel) panel->orderOut(nullptr);
}
// Asking for the shared panel would create it, so its existence is tested first; nothing is built
// just to be hidden. The font panel is treated the same way.
ns::Panel* colorPanelIfAny() {
    return ns::ColorPanel::sharedColorPanelExists() ? &ns::ColorPanel::sharedColorPanel() : nullptr;
}
ns::Panel* fontPanelIfAny() {
    return ns::FontPanel::sharedFontPanelExists() ? &ns::FontPanel::sharedFontPanel() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- opening and closing

void QLNDragPointWindowController::toggleSettingsEditor() { openPanel(EditorPanel::Settings); }
// Like its three neighbours, this opens and never closes: an open callout goes when the click
// monitor sees the press on the button.
void QLNDragPointWindowController::toggleAppearanceEditor() { openPanel(EditorPanel::Appearance); }
void QLNDragPointWindowController::toggleLabelEditor() { openPanel(EditorPanel::Label); }
void QLNDragPointWindowController::toggleDelete() { openPanel(EditorPanel::Delete); }

// Builds the panel's controller, installs the click monitor and hangs the callout beside the
// pointer. When another bar button is pressed with a callout open, the monitor closes the old one
// on the mouse press and passes the event on, so the button finds the place free.
void QLNDragPointWindowController::openPanel(EditorPanel panel) {
    const bool label = panel == EditorPanel::Label;
    // Tags 1 and 2 stand for the fill and border wells. With 3, later changes in the colour panel
    // match neither and leave the area's colours alone.
    if (label) lastPressedColorButtonTag_ = 3;
    // The delete panel is the starting value, which is why its case below does nothing.
    const char* nib = QLNDragPointViewController::kDeleteNib;
    switch (panel) {
    case EditorPanel::Settings: nib = QLNDragPointViewController::kSettingsNib; break;
    case EditorPanel::Appearance: nib = QLNDragPointViewController::kAppearanceNib; break;
    case EditorPanel::Label: nib = QLNDragPointViewController::kLabelNib; break;
    case EditorPanel::Delete: break;
    }
    auto vc = QLNDragPointViewController::initWithNibName_bundle(nib);
    vc->setAssociatedWindowController(this);
    vc->setRepresentedObject(lastCreatedDragpointView_);
    const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_;
    if ((panel == EditorPanel::Appearance || panel == EditorPanel::Delete) && view) {
        vc->setBorderColor(view->borderColor());
        vc->setBackgroundColor(view->backgroundColor());
    }
    // This pointer keeps the controller alive while no callout holds it, for instance when the
    // method returns early for want of a window.
    currentDragPointVC_ = vc;

    if (!isWindowLoaded() || !window()) return;
    const std::shared_ptr<ns::Window> w = window();
    ns::Point p = w->convertPointFromScreen(ns::Event::mouseLocation());

    // A monitor left in the slot by an earlier panel would keep closing
    // panels and outlive its controller: it goes before the new one comes.
    clearClickMonitorSlot();
    // Set along with the token, so that releasePanel can tell whose monitor this is. The handler
    // captures this controller by plain pointer and must be removed before the controller goes.
    clickMonitorSlot().owner = this;
    clickMonitorSlot().token = ns::EventMonitor::addLocalMonitorForEventsMatchingMask(
        ns::kEventMaskLeftMouseDown | ns::kEventMaskRightMouseDown | ns::kEventMaskOtherMouseDown,
        [this, label](const ns::Event& event) -> std::optional<ns::Event> {
            if (shouldAttachedWindowBeClosedAfterEvent(event)) {
                if (label) hidePanel(colorPanelIfAny());
                hidePanel(fontPanelIfAny());
                hidePanel(colorPanelIfAny());
                closeAttachedWindow();
            }
            // Handing the event back lets the click reach its target; returning nothing would
            // swallow it, and the bar's buttons would stop working while a callout is open.
            return event;
        });

    // One callout at a time: the controller and monitor above are renewed, but the callout on
    // screen stays.
    if (attachedWindow_) return;
    // Window coordinates grow upwards, so subtracting lowers the point: a pointer at 500 gives an
    // arrow at 485.
    p.y -= kArrowOffset;
    auto callout = QLNAttachedWindow::initWithView_attachedToPoint_inWindow(vc->view(), p, w.get());
    // changeColorWhenActive finds the panel's colour wells through this delegate.
    callout->setDelegate(vc.get());
    if (label) callout->setTitle(kLabelCalloutTitle);
    const bool dark = MVLData::isDarkMode(callout->contentView().get());
    callout->setBackgroundColor(ns::ColorObject::calibratedWhite(dark ? 0.0 : 1.0, 0.94));
    callout->setBorderColor(ns::ColorObject::calibratedWhite(0.0, 0.84));
    callout->setBorderWidth(1.0);
    // The appearance panel needs room for the sliders from the start when the area shows a
    // pictogram, so a height of 300 becomes 380. showPictogram adds or takes off the same amount
    // later, so the two must agree.
    if (panel == EditorPanel::Appearance && view && view->showPictogram()) {
        ns::Rect frame = callout->viewFrame();
        frame.size.height += kPictogramSectionHeight;
        callout->setWindowAndViewFrame(frame);
    }
    // The rectangle and its bar stay in sight and the bar's other buttons in
    // reach, also when the callout must stand above its point.
    if (rubberBand_) {
        // The rectangle and the bar lie in different views, so both are converted to window
        // coordinates before they are joined, and the result then goes to screen coordinates.
        ns::Rect editor = rubberBand_->convertRect_toView(rubberBand_->getRubberRect(), nullptr);
        if (const auto& bar = rubberBand_->buttonBar(); bar && bar->superview())
            editor = ns::unionRect(editor, bar->convertRect_toView(bar->bounds(), nullptr));
        callout->keepClearOf(w->convertRectToScreen(editor));
    }
    w->addChildWindow_ordered(callout, ns::WindowOrderingMode::Above);
    attachedWindow_ = callout;
    // A second owner: currentDragPointVC_ may be replaced by a later call while this callout is
    // still up.
    calloutViewController_ = vc;
}

// Decides by the window that was clicked. The colour and font panels keep the callout open, as
// they are used together with it. A click in the Snap Area window closes it, and so does one
// outside any window.
bool QLNDragPointWindowController::shouldAttachedWindowBeClosedAfterEvent(const ns::Event& event) {
    const ns::Window* target = event.window();
    if (dynamic_cast<const ns::ColorPanel*>(target) || dynamic_cast<const ns::FontPanel*>(target)) return false;
    const ns::Window* own = isWindowLoaded() ? window().get() : nullptr;
    if (own && target == own) return true;
    // This keeps clicks in the callout from closing it: it is a window of its own, but it normally
    // lies over the Snap Area window, so their frames meet.
    if (target && own && ns::rectsIntersect(target->frame(), own->frame())) return false;
    return true;
}

// Can be called with nothing open: the controller pointers and the click monitor are cleared in
// any case.
void QLNDragPointWindowController::closeAttachedWindow() {
    if (attachedWindow_) {
        // The member is emptied before the window is ordered out, so code that runs during the
        // closing finds no callout and cannot close it twice.
        const std::shared_ptr<QLNAttachedWindow> callout = std::move(attachedWindow_);
        attachedWindow_ = nullptr;
        if (isWindowLoaded() && window()) window()->removeChildWindow(*callout);
        callout->orderOut(nullptr);
        // The click that closes the callout may still be on its way through
        // one of its controls (the delete button): both go on the next turn.
        ns::dispatchMain([callout, vc = std::move(calloutViewController_)] {});
    }
    calloutViewController_ = nullptr;
    clearClickMonitorSlot();
    // Released on the next turn for the same reason as the callout: a control of this panel may
    // still be handling the click.
    if (currentDragPointVC_) ns::dispatchMain([vc = std::move(currentDragPointVC_)] {});
    currentDragPointVC_ = nullptr;
}

// Cuts the ties that lead back to this controller and its panel at once, without putting anything
// off to a later turn. The delegate is cleared because the callout may outlive the panel's
// controller.
void QLNDragPointWindowController::releasePanel() {
    if (attachedWindow_) {
        if (isWindowLoaded() && window()) window()->removeChildWindow(*attachedWindow_);
        attachedWindow_->orderOut(nullptr);
        attachedWindow_->setDelegate(nullptr);
    }
    // The slot is shared, so a monitor installed by another display's controller must stay.
    if (clickMonitorSlot().owner == this) clearClickMonitorSlot();
}

// ---------------------------------------------------------------- carrying changes to the editor

void QLNDragPointWindowController::changedFrame(const ns::Rect&) { changedFrame(); }

// The pictogram is sized and placed from the rectangle, so after a resize it is made anew. An area
// without one needs nothing.
void QLNDragPointWindowController::changedFrame() {
    if (!lastCreatedDragpointView_ || !lastCreatedDragpointView_->showPictogram()) return;
    removePictogram();
    insertPictogram();
}

// Copies the value from the open area to the editor, so the area must already hold the new width
// when this is called. With no area open, the editor falls back to zero.
void QLNDragPointWindowController::changedBorderWidth(const void*) {
    if (!rubberBand_) return;
    rubberBand_->setBorderWidth(lastCreatedDragpointView_ ? lastCreatedDragpointView_->borderWidth() : 0);
    rubberBand_->setNeedsDisplay(true);
}

void QLNDragPointWindowController::changedCornerRadius(const void*) {
    if (!rubberBand_) return;
    rubberBand_->setCornerRadius(lastCreatedDragpointView_ ? lastCreatedDragpointView_->cornerRadius() : 0);
    rubberBand_->setNeedsDisplay(true);
}

void QLNDragPointWindowController::changedDash(const void*) {
    if (!rubberBand_) return;
    rubberBand_->setDashedBorder(lastCreatedDragpointView_ && lastCreatedDragpointView_->dashedBorder());
    rubberBand_->setNeedsDisplay(true);
}

// An area without a label clears the one in the editor.
void QLNDragPointWindowController::changedLabel(const void*) {
    if (!rubberBand_) return;
    rubberBand_->setLabel(lastCreatedDragpointView_ ? lastCreatedDragpointView_->label() : std::nullopt);
    rubberBand_->setNeedsDisplay(true);
}

// Unlike the handlers above, this takes the value from the checkbox itself and writes it to both
// the editor and the area.
void QLNDragPointWindowController::shadowCheckboxChanged(ns::Button& checkbox) {
    const bool on = checkbox.state() == ns::kControlStateValueOn;
    if (rubberBand_) {
        rubberBand_->setTextShadow(on);
        rubberBand_->setNeedsDisplay(true);
    }
    if (lastCreatedDragpointView_) {
        lastCreatedDragpointView_->setTextShadow(on);
        lastCreatedDragpointView_->setNeedsDisplay(true);
    }
}

void QLNDragPointWindowController::showPictogram(ns::Button& checkbox) {
    // Anything but off counts as on, a mixed state included.
    const bool on = checkbox.state() != ns::kControlStateValueOff;
    if (!on) removePictogram();
    if (attachedWindow_) {
        ns::Rect frame = attachedWindow_->viewFrame();
        // A step relative to the present height, so it must run once for each change of the
        // checkbox: 300 becomes 380 when switched on and 300 again when switched off.
        frame.size.height += on ? kPictogramSectionHeight : -kPictogramSectionHeight;
        attachedWindow_->setWindowAndViewFrame(frame);
    }
    if (on) insertPictogram();
}

// The three handlers share one path: size and both distances are read again from the open area,
// and the pictogram is rebuilt.
void QLNDragPointWindowController::changedPictogramPixelsFromLeft(const void*) { insertPictogram(); }
void QLNDragPointWindowController::changedPictogramPixelsFromRight(const void*) { insertPictogram(); }
void QLNDragPointWindowController::changedPictogramSize(const void*) { insertPictogram(); }

// ---------------------------------------------------------------- the colour panel

void QLNDragPointWindowController::showColorPicker(ns::Button& well) {
    // Stored before the panel can report a colour, because changeColorWhenActive uses the tag to
    // choose between fill and border.
    lastPressedColorButtonTag_ = well.tag();
    ns::Application::shared().activateIgnoringOtherApps(true);
    ns::ColorPanel& panel = ns::ColorPanel::sharedColorPanel();
    panel.setShowsAlpha(true);
    panel.setMode(1);
    panel.makeKeyAndOrderFront(nullptr);
    panel.setLevel(kColorPanelLevel);
    if (rubberBand_ && isWindowLoaded() && window()) {
        const std::shared_ptr<ns::Window> w = window();
        // A panel's origin is given in screen coordinates, so the rectangle goes from the editor
        // to the window and from there to the screen.
        const ns::Rect area = w->convertRectToScreen(rubberBand_->convertRect_toView(rubberBand_->getRubberRect(), nullptr));
        const std::optional<ns::Screen> screen = w->screen();
        // Without a screen, the window's own frame serves as the space to place the panel in.
        const ns::Rect visible = screen ? screen->visibleFrame() : w->frame();
        panel.setFrameOrigin(snapareas::panelOriginBesideArea(area, panel.frame().size, visible));
    }
    ns::Application::shared().activateIgnoringOtherApps(true);
    if (!rubberBand_) return;
    // Tag 1 starts the panel with the fill colour, any other tag with the border colour.
    const auto& color = lastPressedColorButtonTag_ == 1 ? rubberBand_->backgroundColor() : rubberBand_->borderColor();
    if (color) panel.setColor(*color);
}

// Carries a colour picked in the panel to three places: the open area, which keeps it, the editor,
// which shows it, and the well in the open callout. A hidden panel is ignored, and so is a tag
// other than 1 or 2.
void QLNDragPointWindowController::changeColorWhenActive(const ns::Notification&) {
    if (!ns::ColorPanel::sharedColorPanelExists()) return;
    ns::ColorPanel& panel = ns::ColorPanel::sharedColorPanel();
    if (!panel.isVisible()) return;
    // The label panel's colours go to its text, never to the area.
    if (attachedWindow_ && attachedWindow_->title() == kLabelCalloutTitle) return;
    const ns::ColorObject color = panel.color();
    // No callout, or one with a different delegate, gives a null pointer; the area and the editor
    // are then updated without a well.
    auto* panelController = attachedWindow_ ? dynamic_cast<QLNDragPointViewController*>(attachedWindow_->delegate())
                                            : nullptr;
    const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_;
    if (lastPressedColorButtonTag_ == 1) {
        if (view) view->setBackgroundColor(color);
        if (rubberBand_) {
            rubberBand_->setBackgroundColor(color);
            rubberBand_->setNeedsDisplay(true);
        }
        if (panelController && panelController->backgroundWell() && view && view->backgroundColor())
            panelController->backgroundWell()->setInnerBackgroundColor(*view->backgroundColor());
    } else if (lastPressedColorButtonTag_ == 2) {
        if (view) view->setBorderColor(color);
        if (rubberBand_) {
            rubberBand_->setBorderColor(color);
            rubberBand_->setNeedsDisplay(true);
        }
        if (panelController && panelController->borderWell() && view && view->borderColor())
            panelController->borderWell()->setInnerBackgroundColor(*view->borderColor());
    }
    if (view) view->setNeedsDisplay(true);
}

// The handler holds this controller by plain pointer, so the registration must end before the
// controller does.
void QLNDragPointWindowController::observeColorPanel() {
    ns::NotificationCenter::defaultCenter().addObserver(this, ns::kColorPanelColorDidChangeNotification, nullptr,
                                                        [this](const ns::Notification& note) {
                                                            changeColorWhenActive(note);
                                                        });
}

// ---------------------------------------------------------------- the pictogram inside the editor

void QLNDragPointWindowController::removePictogram() {
    if (!rubberBand_ || !rubberBand_->pictoView()) return;
    // A pictogram that sits in some other view is not the editor's to remove. The editor keeps its
    // pointer to the one taken out until insertPictogram replaces it.
    if (rubberBand_->pictoView()->superview() != rubberBand_.get()) return;
    rubberBand_->pictoView()->removeFromSuperview();
    rubberBand_->setNeedsDisplay(true);
}

// Rebuilds the pictogram from the open area's present values, so it serves any change of size,
// distance or frame. The old one is taken out first, since its pointer is overwritten below and it
// would otherwise stay on screen.
void QLNDragPointWindowController::insertPictogram() {
    removePictogram();
    const std::shared_ptr<QLNDragPointView> view = lastCreatedDragpointView_;
    if (!rubberBand_ || !view) return;
    const ns::Rect r = rubberBand_->getRubberRect();
    // The pictogram is computed for the rectangle's size.
    view->setFrame(r);
    rubberBand_->setPictoView(view->generatePictoView());
    const std::shared_ptr<QLNPreviewPictoView> picto = rubberBand_->pictoView();
    if (!picto) return;
    const ns::Size size = picto->frame().size;
    // The distance is a fraction of the width. With a rectangle at 100, 400 wide, and a distance
    // of 0.5, x is 300. A pictogram 250 wide would end at 550, past the right edge at 500, so x
    // moves back to 250. One wider than the rectangle sticks out on the left. The height works the
    // same way from the bottom.
    double x = r.origin.x + view->pictogramDistanceFromLeft() * r.size.width;
    if (x + size.width > r.maxX()) x = r.maxX() - size.width;
    double y = r.origin.y + view->pictogramDistanceFromBottom() * r.size.height;
    if (y + size.height > r.maxY()) y = r.maxY() - size.height;
    picto->setFrameOrigin({x, y});
    rubberBand_->addSubview(picto);
    // The pictogram was just added on top, so the button bar has to be raised again to stay in
    // reach.
    rubberBand_->bringButtonBarToFront();
    rubberBand_->setNeedsDisplay(true);
}

// ---------------------------------------------------------------- the area's shortcut

void QLNDragPointWindowController::setHotkey(ShortcutRecorderControl& recorder) {
    shortcutRecorder_keyComboDidChange(recorder, recorder.keyCombo());
}

void QLNDragPointWindowController::shortcutRecorder_keyComboDidChange(ShortcutRecorderControl&, KeyCombo newKeyCombo) {
    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    if (!host || !host->hotKeyRegistering()) return;
    const std::shared_ptr<QLNDragPoint> area =
        lastCreatedDragpointView_ ? lastCreatedDragpointView_->representedDragPoint() : nullptr;
    // An area still being drawn has no record yet, so there is nothing a shortcut could be tied
    // to.
    if (!area) return;
    // The shortcut is registered under the record's identifier, not the view, since views are
    // rebuilt at each load.
    host->hotKeyRegistering()->registerNewHotKeyForManagedObjectID_keyCodes_modifierKeys(
        area->objectID(), newKeyCombo.code, static_cast<std::int64_t>(newKeyCombo.flags));
}

// ---------------------------------------------------------------- alerts

void QLNDragPointWindowController::willShowAlert() {
    // Level 0 is that of normal windows. At their usual level the Snap Area windows would cover
    // the alert. didShowAlert must follow to raise them again.
    if (isWindowLoaded() && window()) window()->setLevel(0);
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared(); center && center->highlightWC && center->highlightWC->window())
        center->highlightWC->window()->setLevel(0);
}

void QLNDragPointWindowController::didShowAlert() {
    if (isWindowLoaded() && window()) window()->setLevel(kSnapAreaWindowLevel);
    // The highlight has a level of its own, so it is not given that of the Snap Area window.
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared(); center && center->highlightWC && center->highlightWC->window())
        center->highlightWC->window()->setLevel(HighlightWindowController::kLevel);
}
