/*
 * Runs one of four small editor panels, chosen by its nib name, for the Snap Area view set as its
 * represented object. loadView wraps that view in a key-value object and builds the controls,
 * whose bindings read and write through valueForKey and setValue_forKey here. viewDidLoad then
 * wires the controls that this panel has to the window controller and fills in what is not bound:
 * the frame fields, the wells, the chosen action and the recorded shortcut. After that it serves
 * as delegate of the text view and data source of the application table.
 */
#include "snapareas/panels/QLNDragPointViewController.h"

#include "platform/appkit/ArrayController.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Slider.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "settings/ShortcutRecorderControl.h"
#include "settings/QLNHotKeyRegistering.h"
#include "shell/input/ShortcutModifierFlags.h"
#include "snapareas/QLNDragPoint.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointWindowController.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/panels/QLNColorButton.h"
#include "snapareas/panels/QLNDragPointValues.h"
#include "snapareas/panels/QLNDragPointViewValues.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// The label text's font while it is empty.
constexpr double kLabelFontSize = 25;
// The layout manager's behaviour of the 10.2 systems, with compatibility.
constexpr int kTypesetterBehavior = 1;
// Stands in wherever an application's icon cannot be found.
constexpr const char* kQuestionMarkImage = "questionmark";

} // namespace

QLNDragPointViewController::QLNDragPointViewController(std::string nibName) : nibName_(std::move(nibName)) {}

// The bundle is ignored: the panels are built in code, and the name merely selects which one.
std::shared_ptr<QLNDragPointViewController> QLNDragPointViewController::initWithNibName_bundle(std::string nibName,
                                                                                              const void*) {
    return std::make_shared<QLNDragPointViewController>(std::move(nibName));
}

QLNDragPointViewController::~QLNDragPointViewController() {
    // The controls may outlive their controller a little (their callout is
    // released after it): they must not call back into it.
    for (const auto& field : {xField_, yField_, widthField_, heightField_, titleFilterField_})
        if (field) field->setDelegate(nullptr);
    if (textView_) textView_->setDelegate(nullptr);
    if (applicationTable_) applicationTable_->setDataSource(nullptr);
}

// The cast is unchecked, so nothing but a QLNDragPointView may be set as the represented object.
// With none set the result is null, which callers must test for.
std::shared_ptr<QLNDragPointView> QLNDragPointViewController::editedView() const {
    return std::static_pointer_cast<QLNDragPointView>(representedObject());
}

// The announcement makes the "hidden" bindings of the trigger's controls read the flag again, so
// it has to come after the assignment.
void QLNDragPointViewController::setShowNamedTriggerField(bool on) {
    showNamedTriggerField_ = on;
    didChangeValueForKey("showNamedTriggerField");
}

// An empty name is kept as no name, so the field's binding reads nil for it and code that tests
// the optional need not treat "" separately.
void QLNDragPointViewController::setNamedTriggerName(std::optional<std::string> name) {
    if (name && name->empty()) name.reset();
    namedTriggerName_ = std::move(name);
    didChangeValueForKey("namedTriggerName");
}

ns::ObjectValue QLNDragPointViewController::valueForKey(std::string_view key) const {
    // Key paths get the wrapper made in loadView and not the view itself; all the
    // "representedObject." bindings of the panels depend on this.
    if (key == "representedObject") return ns::objectValueOf(values_);
    if (key == "showNamedTriggerField") return ns::ObjectValue(ns::Value(showNamedTriggerField_));
    if (key == "namedTriggerName")
        return namedTriggerName_ ? ns::ObjectValue(ns::Value(*namedTriggerName_)) : ns::ObjectValue{};
    return KeyValueObject::valueForKey(key);
}

// What the bindings write arrives here. Both keys go through their setters, so the other controls
// bound to them hear of the change.
void QLNDragPointViewController::setValue_forKey(const ns::ObjectValue& value, std::string_view key) {
    if (key == "showNamedTriggerField") return setShowNamedTriggerField(ns::boolValueOf(value));
    if (key == "namedTriggerName")
        return setNamedTriggerName(ns::isNil(value) ? std::nullopt : std::optional(ns::stringValueOf(value)));
    KeyValueObject::setValue_forKey(value, key);
}

// ---------------------------------------------------------------- loading

void QLNDragPointViewController::loadView() {
    // Must come before the build functions: their bindings resolve "representedObject" through
    // this object.
    values_ = std::make_shared<QLNDragPointViewValues>(editedView());
    if (nibName_ == kSettingsNib) buildSettingsPanel();
    else if (nibName_ == kAppearanceNib) buildAppearancePanel();
    else if (nibName_ == kLabelNib) buildLabelPanel();
    else if (nibName_ == kDeleteNib) buildDeletePanel();
    else ViewController::loadView();
}

// Each panel builds just some of these controls, so each is tested before use. The actions
// belonging to the window controller are left out when there is none.
void QLNDragPointViewController::viewDidLoad() {
    QLNDragPointWindowController* wc = associatedWindowController_;
    const std::shared_ptr<QLNDragPointView> view = editedView();

    if (textView_) {
        textView_->setRulerVisible(true);
        // The size applies to a label without text; setting it on existing text would override the
        // fonts stored with it.
        if (textView_->string().empty()) textView_->setFont(ns::Font::systemFont(kLabelFontSize));
        textView_->setTypesetterBehavior(kTypesetterBehavior);
    }
    if (wc) {
        for (const auto& well : {backgroundWell_, borderWell_})
            if (well) well->setTarget_action(wc, "showColorPicker:", &QLNDragPointWindowController::showColorPicker);
        if (shadowCheckbox_)
            shadowCheckbox_->setTarget_action(wc, "shadowCheckboxChanged:",
                                              &QLNDragPointWindowController::shadowCheckboxChanged);
        if (borderWidthSlider_)
            borderWidthSlider_->setTarget_action(wc, "changedBorderWidth:",
                                                 &QLNDragPointWindowController::changedBorderWidth);
        if (cornerRadiusSlider_)
            cornerRadiusSlider_->setTarget_action(wc, "changedCornerRadius:",
                                                  &QLNDragPointWindowController::changedCornerRadius);
    }
    // Without a view or a stored area the pop-up shows "No Predefined Action".
    if (predefinedPopupButton_)
        selectPredefinedAction(view && view->representedDragPoint() ? view->representedDragPoint()->custom2()
                                                                     : std::nullopt);
    if (wc && dashedBorderCheckbox_)
        dashedBorderCheckbox_->setTarget_action(wc, "changedDash:", &QLNDragPointWindowController::changedDash);
    if (dragPointRecorderControl_) {
        setupShortcutRecorder(*dragPointRecorderControl_);
        dragPointRecorderControl_->setDelegate(wc);
        if (wc)
            dragPointRecorderControl_->setTarget_action(wc, "setHotkey:", &QLNDragPointWindowController::setHotkey);
        // Comes after the recorder has been told which keys and modifiers it accepts, so the
        // stored combination is shown under those rules.
        showRecordedShortcut();
    }
    if (wc) {
        if (showPictogramCheckbox_)
            showPictogramCheckbox_->setTarget_action(wc, "showPictogram:", &QLNDragPointWindowController::showPictogram);
        // The offsets' sliders are crossed over to the actions; all three
        // actions re-lay the pictogram alike.
        if (pixelsFromRightSlider_)
            pixelsFromRightSlider_->setTarget_action(wc, "changedPictogramPixelsFromLeft:",
                                                     &QLNDragPointWindowController::changedPictogramPixelsFromLeft);
        if (pixelsFromLeftSlider_)
            pixelsFromLeftSlider_->setTarget_action(wc, "changedPictogramPixelsFromRight:",
                                                    &QLNDragPointWindowController::changedPictogramPixelsFromRight);
        if (sizeSlider_)
            sizeSlider_->setTarget_action(wc, "changedPictogramSize:", &QLNDragPointWindowController::changedPictogramSize);
    }
    // A colour given to the controller is put into the well here, as the well does not exist
    // before loading. Without one the well keeps the colour it started with.
    if (backgroundWell_ && backgroundColor_) backgroundWell_->setInnerBackgroundColor(*backgroundColor_);
    if (borderWell_ && borderColor_) borderWell_->setInnerBackgroundColor(*borderColor_);

    const ns::Rect target = view ? view->snappingPreviewFrame() : ns::Rect{};
    for (const auto& field : {xField_, yField_, widthField_, heightField_}) {
        if (!field) continue;
        field->setDelegate(this);
        // The fraction is dropped, not rounded: a width of 300.7 shows as 300. Without a view all
        // four fields show 0.
        field->setIntegerValue(static_cast<std::int64_t>(std::trunc(frameComponentOf(*field, target))));
    }
}

// Fields are told apart by identity. Whatever is not x, y or width counts as the height, so
// callers pass one of the four frame fields.
double QLNDragPointViewController::frameComponentOf(const ns::TextField& field, const ns::Rect& frame) const {
    if (&field == xField_.get()) return frame.origin.x;
    if (&field == yField_.get()) return frame.origin.y;
    if (&field == widthField_.get()) return frame.size.width;
    return frame.size.height;
}

// Reads custom2 as the panel's actions write it: "2001Foo" selects Named Trigger, "2" selects Left
// Half, and nil or an empty text selects no action. At least five characters are asked for, so
// that a name follows the prefix. The pop-up must exist; viewDidLoad checks that.
void QLNDragPointViewController::selectPredefinedAction(const std::optional<std::string>& custom2) {
    if (!custom2 || custom2->empty()) {
        predefinedPopupButton_->selectItemWithTag(kNoActionTag);
    } else if (custom2->starts_with("2001") && custom2->size() >= 5) {
        predefinedPopupButton_->selectItemWithTag(kNamedTriggerTag);
    } else {
        predefinedPopupButton_->selectItemWithTag(ns::Value(*custom2).integerValue());
    }
}

// ---------------------------------------------------------------- the recorder

void QLNDragPointViewController::setupShortcutRecorder(ShortcutRecorderControl& recorder) {
    // A key without modifiers may be recorded, while the Escape key may not.
    recorder.setAllowsKeyOnly_escapeKeysRecord(true, false);
    recorder.setAllowedFlags(kRecorderAllowedFlags);
}

// The shortcut is not part of the area: it is looked up in the user defaults, in a dictionary
// keyed by the URI of the area's object ID. If the area, the store, the entry or its key code is
// missing, the empty combination is shown.
void QLNDragPointViewController::showRecordedShortcut() {
    KeyCombo combo;
    const std::shared_ptr<QLNDragPointView> view = editedView();
    if (view && view->representedDragPoint()) {
        const std::string key = view->representedDragPoint()->objectID().URIRepresentation();
        const ns::Dictionary store =
            ns::UserDefaults::standard().dictionaryForKey(QLNHotKeyRegistering::kStoreKey).value_or(ns::Dictionary{});
        if (const auto entry = store.find(key); entry != store.end()) {
            if (const ns::Dictionary* fields = entry->second.asDictionary()) {
                const auto code = fields->find("keyCode");
                const auto modifiers = fields->find("modifiers");
                // Key code 0 is a real key on the Mac, so a missing code is marked by -1.
                combo.code = code != fields->end() ? code->second.integerValue() : -1;
                // The store keeps Carbon modifier bits while the recorder works with Cocoa flags.
                combo.flags = shortcut_flags::cocoaFromCarbon(
                    modifiers != fields->end() ? static_cast<std::uint64_t>(modifiers->second.integerValue()) : 0);
                // Without a key the modifiers are dropped as well, so the recorder does not show
                // modifiers on their own.
                if (combo.code < 0) combo = {};
            }
        }
    }
    // Also set when nothing was found, which clears whatever the recorder showed before.
    dragPointRecorderControl_->setKeyCombo(combo);
}

// ---------------------------------------------------------------- the label text

void QLNDragPointViewController::textDidChange(const ns::Notification&) {
    if (!textView_) return;
    const ns::AttributedString label = textView_->attributedString();
    if (associatedWindowController_) {
        if (const auto& editor = associatedWindowController_->rubberBand()) {
            editor->setLabel(label);
            editor->setNeedsDisplay(true);
        }
    }
    if (const std::shared_ptr<QLNDragPointView> view = editedView()) {
        view->setLabel(label);
        view->setNeedsDisplay(true);
    }
}

// ---------------------------------------------------------------- the application list

std::int64_t QLNDragPointViewController::numberOfRowsInTableView(ns::TableView&) {
    // Counts the same arranged list that the icon lookup indexes, so table rows and applications
    // stay in step.
    return startupController_ ? static_cast<std::int64_t>(startupController_->arrangedObjects().size()) : 0;
}

ns::ObjectValue QLNDragPointViewController::tableView_objectValueForTableColumn_row(ns::TableView&,
                                                                                     ns::TableColumn* column,
                                                                                     std::int64_t row) {
    // Only the icon column is answered from the list; the name column takes its text from its
    // binding.
    if (!column || column->identifier() != "icon" || !startupController_)
        return ns::ObjectValue(ns::Image::artworkNamed(kQuestionMarkImage));
    const auto objects = startupController_->arrangedObjects();
    // A row outside the list gets the question mark instead of an index past the end.
    if (row < 0 || row >= static_cast<std::int64_t>(objects.size()))
        return ns::ObjectValue(ns::Image::artworkNamed(kQuestionMarkImage));
    std::optional<std::string> path;
    if (const ns::KeyValueObject* app = ns::keyValueObjectFrom(objects[static_cast<std::size_t>(row)])) {
        // The key says identifier, but the value is the application's path, as stored by
        // selectStartupApplication.
        const ns::ObjectValue value = app->valueForKey("bundleIdentifier");
        if (!ns::isNil(value)) path = ns::stringValueOf(value);
    }
    return ns::ObjectValue(iconForApplicationPath(path));
}

// Goes from the path to the bundle's identifier, and from there to the place where the workspace
// finds that application, whose icon is used. If any step fails, for instance because no bundle is
// at the path any more, the question mark is returned.
std::shared_ptr<ns::Image> QLNDragPointViewController::iconForApplicationPath(const std::optional<std::string>& path) {
    if (path && !path->empty()) {
        if (const auto bundle = ns::Bundle::bundleInfoWithPath(*path); bundle && bundle->bundleIdentifier) {
            ns::Workspace& workspace = ns::Workspace::shared();
            if (const auto appPath = workspace.absolutePathForAppBundleWithIdentifier(*bundle->bundleIdentifier))
                if (auto icon = workspace.iconForFile(*appPath)) return icon;
        }
    }
    return ns::Image::artworkNamed(kQuestionMarkImage);
}

// "/Applications/My.Tool.app/" gives "My_Tool". The trailing slash is removed first, because a
// path ending in one has an empty stem; a lone "/" is left as it is and gives an empty name.
std::string QLNDragPointViewController::applicationNameForPath(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    std::string name = std::filesystem::path(path).stem().string();
    // stem() takes off just the last extension, so dots inside the name are still there and become
    // underscores.
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}
