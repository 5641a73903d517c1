// What the panels' own controls do: the frame and title fields, the
// predefined action, the application list, saving the look as the default
// of new Snap Areas, the label's colour and font panels, and deleting.

#include "snapareas/panels/QLNDragPointViewController.h"

#include "platform/appkit/ArrayController.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Slider.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Screen.h"
#include "platform/coredata/ManagedObjectContext.h"
#include "platform/foundation/UTF8.h"
#include "platform/foundation/UserDefaults.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointApp.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/RGBStringAdditions.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/panels/PanelPlacement.h"
#include "snapareas/panels/QLNColorButton.h"
#include "snapareas/panels/QLNDragPointValues.h"
#include "snapareas/panels/QLNDragPointViewValues.h"
#include "snapareas/QLNSnapAreaHost.h"

#include <algorithm>
#include <cmath>

namespace {

// Asked of the colour panel; its level policy makes it the shielding level.
constexpr int kColorPanelLevel = 2147483631;
// A font panel narrower than this is widened to it when the two panels are placed, so the row's
// width is known before the frames are set.
constexpr double kFontPanelMinimumWidth = 450;
constexpr double kColorPanelSide = 300;

// The last character of a text (UTF-8), as typed.
std::string_view lastCharacter(std::string_view text) {
    // Cutting at the start of the last character, not at the last byte, keeps a multi-byte
    // character whole. The caller has already turned away an empty text.
    return text.substr(ns::previousCharacterIndex(text, text.size()));
}

// A character of several bytes fails the size test, so digits of other scripts are refused along
// with letters and signs.
bool isDigit(std::string_view character) { return character.size() == 1 && character[0] >= '0' && character[0] <= '9'; }

} // namespace

// The window controller does the deleting; a panel without one ignores the press.
void QLNDragPointViewController::deleteSnapArea(const void*) {
    if (associatedWindowController_) associatedWindowController_->deleteCurrentSnapArea();
}

// ---------------------------------------------------------------- the frame and the title filter

void QLNDragPointViewController::controlTextDidChange(const ns::Notification& note) {
    // One delegate serves the title filter and the four frame fields. The filter is told apart by
    // its tag and takes any text, so it must be handled before the digit check.
    auto* field = dynamic_cast<ns::TextField*>(ControlTextEditingDelegate::controlOf(note));
    if (!field) return;
    if (field->tag() == kTitleFilterFieldTag) {
        // Written on each change under the key the field is also bound to, so the stored filter
        // follows the typing.
        if (values_ && values_->representedDragPoint())
            values_->representedDragPoint()->setValue_forKey(ns::ObjectValue(ns::Value(field->stringValue())), "custom1");
        return;
    }
    const std::string text = field->stringValue();
    // An emptied field is neither saved nor refused: the user can clear it and type a new number
    // without a zero being stored in between.
    if (text.empty()) return;
    // Only digits are taken: anything else, a sign first of all, is refused.
    if (isDigit(lastCharacter(text))) {
        saveTextFields();
        return;
    }
    // A refused character undoes the field's text, not just the character: typing "12a" into the
    // width field of a preview 300.6 wide beeps and shows 301. Without an edited view the field
    // falls back to 0.
    ns::beep();
    const bool frameField =
        field == xField_.get() || field == yField_.get() || field == widthField_.get() || field == heightField_.get();
    if (!frameField) return;
    const std::shared_ptr<QLNDragPointView> view = editedView();
    const ns::Rect target = view ? view->snappingPreviewFrame() : ns::Rect{};
    field->setIntegerValue(static_cast<std::int64_t>(std::round(frameComponentOf(*field, target))));
}

// Reads all four fields and stores them as one frame, so typing in one field also writes the whole
// numbers shown in the other three. It needs the settings panel's fields; on the other panels they
// are null and nothing happens.
void QLNDragPointViewController::saveTextFields() {
    const std::shared_ptr<QLNDragPointView> view = editedView();
    if (!view || !xField_ || !yField_ || !widthField_ || !heightField_) return;
    const ns::Rect target{static_cast<double>(xField_->integerValue()), static_cast<double>(yField_->integerValue()),
                          static_cast<double>(widthField_->integerValue()),
                          static_cast<double>(heightField_->integerValue())};
    // The highlight below is generated from the stored area, not from the view, so the view takes
    // the frame and saves it first.
    view->setSnappingPreviewFrame(target);
    view->saveToCoreData();
    const std::shared_ptr<QLNDragPoint> area = view->representedDragPoint();
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared(); center && area)
        center->setHighlightFrame_animate(center->generateAcessibilitySnappingRectFrom(*area), true);
    // A typed trigger name holds only while the named trigger is the
    // choice: a frame typed after another action was chosen keeps it.
    if (area && namedTriggerName_ && showNamedTriggerField_) area->setCustom2("2001" + *namedTriggerName_);
}

// ---------------------------------------------------------------- the predefined action

void QLNDragPointViewController::changeSnapToPredefinedAction(const void*) {
    // The chosen item's tag goes into custom2 as text, ahead of the trigger name if there is one.
    // Without a name, Left Half stores "2", which selectPredefinedAction turns back into the item
    // when the panel is next loaded.
    if (!predefinedPopupButton_) return;
    const std::int64_t tag = predefinedPopupButton_->selectedTag();
    if (const std::shared_ptr<QLNDragPointView> view = editedView(); view && view->representedDragPoint())
        view->representedDragPoint()->setCustom2(std::to_string(tag) + namedTriggerName_.value_or(""));
    // Going through the setter announces the change, which shows or hides the trigger's label and
    // field through their "hidden" bindings.
    setShowNamedTriggerField(tag == kNamedTriggerTag);
}

// Runs when editing of the name ends; by then the continuous binding has already put the text into
// namedTriggerName_. "Foo" is stored as "2001Foo", while no name clears custom2, so that the panel
// next opens on "No Predefined Action".
void QLNDragPointViewController::namedTriggerChanged(const void*) {
    const std::shared_ptr<QLNDragPointView> view = editedView();
    if (!view || !view->representedDragPoint()) return;
    if (namedTriggerName_ && !namedTriggerName_->empty())
        view->representedDragPoint()->setCustom2("2001" + *namedTriggerName_);
    else
        view->representedDragPoint()->setCustom2(std::nullopt);
}

// ---------------------------------------------------------------- the applications

void QLNDragPointViewController::selectStartupApplication(const void*) {
    const auto panel = ns::OpenPanel::openPanel();
    panel->center();
    panel->setCanChooseFiles(true);
    panel->setAllowsMultipleSelection(false);
    panel->setDirectoryURL("/Applications");
    panel->setAllowedFileTypes({"app"});
    // Cancelling returns before anything has been inserted or saved.
    if (panel->runModal() != ns::ModalResponseOK || panel->URLs().empty()) return;
    const std::string path = panel->URLs().front().string();

    QLNSnapAreaHost* host = QLNSnapAreaHost::current();
    cd::ManagedObjectContext* context = host ? host->managedObjectContext() : nullptr;
    // Everything needed later is checked before the insertion, so a missing piece leaves no
    // unattached application object in the context.
    if (!context || !values_ || !values_->representedDragPoint() || !startupController_) return;
    auto app = context->insertNewObject<QLNDragPointApp>(QLNDragPointApp::kEntityName);
    if (!app) return;
    app->setName(applicationNameForPath(path));
    // The icon column later reads the bundle at this path to find the icon.
    app->setBundleIdentifier(path);
    // The new application joins the list through the array controller, whose contentSet binding
    // ties it to the area's "belongsToApps". The save follows, so that it takes in both the new
    // object and its place in the list.
    startupController_->addObject(values_->representedDragPoint()->memberFor(app));
    host->saveAction(this);
    // The icon column is filled by the data source and not by a binding, so the table is told to
    // ask for its rows again.
    if (applicationTable_) applicationTable_->reloadData();
}

// ---------------------------------------------------------------- the default look

void QLNDragPointViewController::saveAsDefault(const void*) {
    // Takes the look from the controls where the controller keeps a pointer to them, and skips the
    // ones its panel did not build. Defaults that are skipped keep their earlier value.
    ns::UserDefaults& defaults = ns::UserDefaults::standard();
    const std::shared_ptr<QLNDragPointView> view = editedView();
    if (backgroundWell_)
        defaults.setObject_forKey(RGBStringAdditions::stringFromColor(backgroundWell_->innerBackgroundColor()),
                                  "QLNSnapAreaDefaultBackgroundColor");
    if (borderWell_)
        defaults.setObject_forKey(RGBStringAdditions::stringFromColor(borderWell_->innerBackgroundColor()),
                                  "QLNSnapAreaDefaultBorderColor");
    if (borderWidthSlider_) defaults.setFloat_forKey(borderWidthSlider_->floatValue(), "QLNSnapAreaDefaultBorderWidth");
    // The duration slider and the "Invisible" checkbox are not kept as members, so these two
    // values are read from the view they are bound to.
    if (view)
        defaults.setFloat_forKey(static_cast<float>(view->animationDuration()), "QLNSnapAreaDefaultAnimationDuration");
    if (cornerRadiusSlider_)
        defaults.setFloat_forKey(cornerRadiusSlider_->floatValue(), "QLNSnapAreaDefaultCornerRadius");
    if (view) defaults.setBool_forKey(view->invisibleSetting(), "QLNSnapAreaDefaultInvisible");
    // Stored as the number 1 or 0, unlike the pictogram flag below, which is stored as a boolean.
    // Code reading the default has to match.
    if (dashedBorderCheckbox_)
        defaults.setFloat_forKey(dashedBorderCheckbox_->state() == ns::kControlStateValueOn ? 1.0f : 0.0f,
                                 "QLNSnapAreaDefaultDashedBorder");
    if (showPictogramCheckbox_)
        defaults.setBool_forKey(showPictogramCheckbox_->state() == ns::kControlStateValueOn,
                                "QLNSnapAreaDefaultShowPictogram");
    if (pixelsFromLeftSlider_)
        defaults.setFloat_forKey(pixelsFromLeftSlider_->floatValue(), "QLNSnapAreaDefaultPictoDistanceFromLeft");
    // Despite its name this slider holds the distance from the bottom: the appearance panel binds
    // it to "pictogramDistanceFromBottom".
    if (pixelsFromRightSlider_)
        defaults.setFloat_forKey(pixelsFromRightSlider_->floatValue(), "QLNSnapAreaDefaultPictoDistanceFromBottom");
    if (sizeSlider_) defaults.setFloat_forKey(sizeSlider_->floatValue(), "QLNSnapAreaDefaultPictoSize");
}

// ---------------------------------------------------------------- the label's colour and font panels

namespace {

// Both panels go side by side beside the area, the font panel first: left
// of it when they fit there, else right of it, and below the menu bar.
void placeLabelPanels(QLNDragPointWindowController* wc) {
    ns::FontPanel& fonts = ns::FontPanel::sharedFontPanel();
    ns::ColorPanel& colors = ns::ColorPanel::sharedColorPanel();
    // Without an editor or a loaded window there is no area to stand beside, and both panels stay
    // where they are.
    if (!wc || !wc->rubberBand() || !wc->isWindowLoaded()) return;
    const std::shared_ptr<ns::Window>& w = wc->window();
    RubberBandView& editor = *wc->rubberBand();
    // The rubber band's rectangle is in the editor view's coordinates; it goes to the window's
    // (the null view) and then to the screen's, which the placement and the panels' frames use.
    const ns::Rect area = w->convertRectToScreen(editor.convertRect_toView(editor.getRubberRect(), nullptr));
    const std::optional<ns::Screen> screen = w->screen();
    // A window that is on no screen bounds the panels by its own frame instead.
    const ns::Rect visible = screen ? screen->visibleFrame() : w->frame();
    const ns::Rect fontFrame = fonts.frame();
    const double fontWidth = std::max(fontFrame.size.width, kFontPanelMinimumWidth);
    const ns::Size row{fontWidth + kColorPanelSide, std::max(fontFrame.size.height, kColorPanelSide)};
    // The row is placed as if it were one panel. A font panel of 400 by 250 gives a row of 750 by
    // 300; with the area's left edge at 800 and the display's at 0, p.x is 800 - 5 - 750 = 45. The
    // font panel spans 45 to 495 and the colour panel 495 to 795, 5 points short of the area.
    const ns::Point p = snapareas::panelOriginBesideArea(area, row, visible, 5, 10);
    fonts.setFrame_display({p.x, p.y, fontWidth, fontFrame.size.height}, true);
    colors.setFrame_display({p.x + fontWidth, p.y, kColorPanelSide, kColorPanelSide}, true);
}

} // namespace

void QLNDragPointViewController::showColorPanel(const void*) {
    // With nothing selected the whole label is selected, so that the colour picked has text to
    // apply to.
    if (textView_ && textView_->selectedRange().length == 0) textView_->selectAll();
    placeLabelPanels(associatedWindowController_);
    ns::ColorPanel& colors = ns::ColorPanel::sharedColorPanel();
    colors.setShowsAlpha(true);
    colors.setMode(1);
    colors.makeKeyAndOrderFront(nullptr);
    // The level is set once the panel is up; the second ordering then brings it to the front
    // within that level.
    colors.setLevel(kColorPanelLevel);
    colors.orderFront(nullptr);
}

void QLNDragPointViewController::showFontPanel(const void*) {
    if (textView_ && textView_->selectedRange().length == 0) textView_->selectAll();
    // Both panels are moved although one is shown, so opening the other later does not shift this
    // one while the area stays put.
    placeLabelPanels(associatedWindowController_);
    ns::FontPanel::sharedFontPanel().orderFront(nullptr);
}
