// The four panels, built in code as their interface files would hold them:
// their controls, titles and bindings. Every binding reaches the edited area
// through the controller: "representedObject.KEY" is the area view's,
// "representedObject.representedDragPoint.KEY" the stored area's.

#include "snapareas/panels/QLNDragPointViewController.h"

#include "engine/KDMacWinHandler.h"
#include "engine/QLNWindowActionID.h"
#include "platform/appkit/ArrayController.h"
#include "platform/appkit/Bindable.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/ScrollView.h"
#include "platform/appkit/Slider.h"
#include "platform/appkit/TableView.h"
#include "platform/appkit/TextView.h"
#include "platform/appkit/ValueTransformer.h"
#include "platform/foundation/Bundle.h"
#include "settings/ShortcutRecorderControl.h"
#include "snapareas/NSAttributedStringToNSDataValueTransformer.h"
#include "snapareas/panels/QLNColorButton.h"

#include <array>
#include <utility>

namespace {

// The English text is itself the key of the translation, so changing a title here also changes the
// key that is looked up.
std::string localized(std::string_view text) { return ns::Bundle::mainBundle().localizedStringForKey(text); }

constexpr const char* kViewKey = "representedObject.";
constexpr const char* kAreaKey = "representedObject.representedDragPoint.";
// viewKey("borderWidth") gives "representedObject.borderWidth". The controller answers the first
// part with its values object, which is why the bindings can name the controller itself as their
// source.
std::string viewKey(std::string_view key) { return kViewKey + std::string(key); }
std::string areaKey(std::string_view key) { return kAreaKey + std::string(key); }

// The label's data in the store, shown as the text it archives.
class LabelDataTransformer final : public ns::ValueTransformer {
public:
    // The label is edited in the panel as well as shown, so the binding must also be able to turn
    // text back into data.
    bool allowsReverseTransformation() const override { return true; }
    // A missing value, or one that is not data, is passed on as no data; if no text comes of it,
    // the binding receives nil.
    ns::ObjectValue transformedValue(const ns::ObjectValue& value) const override {
        const auto v = ns::valueFromObject(value);
        const ns::Data* data = v ? v->asData() : nullptr;
        const auto text = transformer_.transformedValue(data ? std::optional<ns::Data>(*data) : std::nullopt);
        return text ? ns::ObjectValue(*text) : ns::ObjectValue{};
    }
    // The cast takes exactly an ns::AttributedString; any other type counts as no text. The
    // resulting data is wrapped in an ns::Value because transformedValue unwraps it from one.
    ns::ObjectValue reverseTransformedValue(const ns::ObjectValue& value) const override {
        const auto* text = std::any_cast<ns::AttributedString>(&value);
        const auto data = transformer_.reverseTransformedValue(text ? std::optional(*text) : std::nullopt);
        return data ? ns::ObjectValue(ns::Value(*data)) : ns::ObjectValue{};
    }

private:
    NSAttributedStringToNSDataValueTransformer transformer_;
};

// The pop-up's choices: none, the window actions an area can run, a named trigger.
struct PredefinedAction {
    // The tag identifies the choice in the area's custom2, so changing a tag changes what areas
    // already stored will select and run. The order of the entries may change freely.
    std::int64_t tag;
    const char* title;
};
// The entries stand in the order of the menu. The count is part of the type: a row added needs a
// higher count to compile, and a row removed without lowering it leaves an entry with a null
// title.
constexpr std::array<PredefinedAction, 23> kPredefinedActions{{
    {QLNDragPointViewController::kNoActionTag, "No Predefined Action"},
    {0, "Maximize"},
    {2, "Left Half"},
    {4, "Right Half"},
    {15, "Top Half"},
    {16, "Bottom Half"},
    {11, "Top Left Quarter"},
    {12, "Top Right Quarter"},
    {13, "Bottom Left Quarter"},
    {14, "Bottom Right Quarter"},
    {19, "Left Third"},
    {20, "Middle Third"},
    {21, "Right Third"},
    {105, "Left Two Thirds"},
    {106, "Right Two Thirds"},
    {17, "Center"},
    {7, "Maximize Height"},
    {10, "Restore Old Size"},
    {1, "Maximize On Next Monitor"},
    {18, "Center On Next Monitor"},
    {8, "Move To Next Monitor"},
    {5461, "Float On Top"},
    {QLNDragPointViewController::kNamedTriggerTag, "Named Trigger"},
}};

// A panel's content view: its controls keep their distance from the top
// when the panel grows (the appearance panel shows the pictogram's
// controls below the others that way).
std::shared_ptr<ns::View> panelView(double width, double height) {
    return std::make_shared<ns::View>(ns::Rect{0, 0, width, height});
}

// Returns the view in its own type, so a caller can keep it in a member or go straight on to bind
// it. The flexible margin is the one below the view, which holds its distance from the top.
template <class V>
std::shared_ptr<V> place(ns::View& parent, std::shared_ptr<V> view, const ns::Rect& frame) {
    view->setFrame(frame);
    view->setAutoresizingMask(ns::kViewMinYMargin);
    parent.addSubview(view);
    return view;
}

// For captions that stay as they are: no pointer is returned, and the parent holds the view.
// Captions that get hidden are made with place() so that they can be bound.
void label(ns::View& parent, std::string_view text, const ns::Rect& frame) {
    place(parent, ns::TextField::labelWithString(localized(text)), frame);
}

std::shared_ptr<ns::Button> checkbox(ns::View& parent, std::string_view title, const ns::Rect& frame) {
    return place(parent, ns::Button::checkboxWithTitle(localized(title)), frame);
}

// Starts at its minimum until a binding supplies the value. Being continuous, it reports while the
// knob is dragged, which lets the area follow the drag.
std::shared_ptr<ns::Slider> slider(ns::View& parent, double min, double max, const ns::Rect& frame) {
    auto s = place(parent, ns::Slider::sliderWithValue(min, min, max), frame);
    s->setContinuous(true);
    return s;
}

std::shared_ptr<ns::TextField> field(ns::View& parent, const ns::Rect& frame) {
    return place(parent, ns::TextField::textFieldWithString(""), frame);
}

} // namespace

// ---------------------------------------------------------------- settings

void QLNDragPointViewController::buildSettingsPanel() {
    constexpr double W = 380, H = 430;
    auto root = panelView(W, H);
    ns::View& v = *root;

    label(v, "Target frame (x, y, width, height):", {12, 402, 356, 18});
    // The four fields are 80 wide at steps of 92, so the last runs from 288 to 368, leaving the
    // same 12 at the right as at the left. They are not bound: viewDidLoad fills them and
    // saveTextFields stores them.
    xField_ = field(v, {12, 374, 80, 22});
    yField_ = field(v, {104, 374, 80, 22});
    widthField_ = field(v, {196, 374, 80, 22});
    heightField_ = field(v, {288, 374, 80, 22});

    label(v, "Only for windows whose title contains:", {12, 346, 356, 18});
    titleFilterField_ = field(v, {12, 320, 356, 22});
    // controlTextDidChange knows the filter by this tag; without it the text would be held to the
    // digits-only rule of the frame fields.
    titleFilterField_->setTag(kTitleFilterFieldTag);
    titleFilterField_->setPlaceholderString(localized("Any window title"));
    // The binding brings the stored filter into the field, and the delegate writes it back on each
    // change of the text.
    titleFilterField_->bind("value", *this, areaKey("custom1"));
    titleFilterField_->setDelegate(this);

    label(v, "Predefined action:", {12, 290, 124, 18});
    // Floating on top needs floating copies, which not every system has.
    std::vector<PredefinedAction> offered;
    for (const auto& a : kPredefinedActions)
        if (a.tag != WindowAction::FloatOnTop || KDMacWinHandler::floatingCopiesAvailable()) offered.push_back(a);
    std::vector<std::string> titles;
    for (const auto& a : offered) titles.push_back(localized(a.title));
    predefinedPopupButton_ = place(v, ns::PopUpButton::popUpButtonWithTitles(titles), {140, 286, 228, 26});
    // Titles and tags are matched by position, so both must come from `offered`. Without Float On
    // Top the item at index 21 is Named Trigger; taking tags from the full table would give it
    // 5461 instead.
    for (std::size_t i = 0; i < offered.size(); ++i) predefinedPopupButton_->itemAtIndex(i)->setTag(offered[i].tag);
    predefinedPopupButton_->setTarget_action(this, "changeSnapToPredefinedAction:",
                                             &QLNDragPointViewController::changeSnapToPredefinedAction);

    auto triggerLabel = place(v, ns::TextField::labelWithString(localized("Trigger name:")), {12, 260, 124, 18});
    namedTriggerField_ = field(v, {140, 256, 228, 22});
    namedTriggerField_->setPlaceholderString(localized("Name of the trigger"));
    ns::BindingOptions continuous;
    // The name reaches the controller at each keystroke, because saveTextFields and
    // namedTriggerChanged read it from there and not from the field.
    continuous.continuouslyUpdatesValue = true;
    namedTriggerField_->bind("value", *this, "namedTriggerName", continuous);
    // Ending the edit sends namedTriggerChanged, which puts the name into the area; until then
    // typing changes just the controller's copy.
    namedTriggerField_->setSendsActionOnEndEditing(true);
    namedTriggerField_->setTarget_action(this, "namedTriggerChanged:", &QLNDragPointViewController::namedTriggerChanged);
    // Caption and field hide together. The controller's flag says "show" while the bound property
    // is "hidden", hence the negation. The casts give the two pointers the common type that the
    // list needs.
    for (ns::Control* c : {static_cast<ns::Control*>(triggerLabel.get()), static_cast<ns::Control*>(namedTriggerField_.get())})
        c->bind("hidden", *this, "showNamedTriggerField", ns::BindingOptions::transformedBy("NSNegateBoolean"));

    label(v, "Shortcut:", {12, 226, 124, 18});
    // Left bare here: viewDidLoad sets which keys it takes, its delegate and action, and the
    // combination it shows.
    dragPointRecorderControl_ = place(v, std::make_shared<ShortcutRecorderControl>(), {140, 222, 160, 24});

    label(v, "Only while holding:", {12, 194, 356, 18});
    // Each pair is a checkbox title and the area attribute it switches.
    constexpr std::array<std::pair<const char*, const char*>, 5> kModifiers{{{"Option", "needsAlt"},
                                                                             {"Command", "needsCmd"},
                                                                             {"Control", "needsCtrl"},
                                                                             {"Fn", "needsFn"},
                                                                             {"Shift", "needsShift"}}};
    double x = 12;
    for (const auto& [title, key] : kModifiers) {
        // The boxes are laid out from left to right by the length of their title: "Option" gets 6
        // * 8 + 26 = 74, so the next one starts at 12 + 74 + 6 = 92.
        const double width = std::string_view(title).size() * 8.0 + 26;
        checkbox(v, title, {x, 170, width, 18})->bind("value", *this, areaKey(key));
        x += width + 6;
    }

    label(v, "Only for these applications:", {12, 142, 356, 18});
    startupController_ = std::make_shared<ns::ArrayController>();
    // The array controller stands between the stored area and the table: it holds the application
    // list, and the table, its name column and the remove button all work on it.
    startupController_->bind("contentSet", *this, areaKey("belongsToApps"));
    auto scroll = place(v, std::make_shared<ns::ScrollView>(), {12, 38, 356, 100});
    scroll->setHasVerticalScroller(true);
    applicationTable_ = std::make_shared<ns::TableView>(ns::Rect{0, 0, 356, 100});
    // This column has no binding; its images come from tableView_objectValueForTableColumn_row,
    // which recognises it by the identifier "icon".
    auto icon = std::make_shared<ns::TableColumn>("icon");
    icon->setWidth(24);
    applicationTable_->addTableColumn(icon);
    auto name = std::make_shared<ns::TableColumn>("name");
    name->setTitle(localized("Application"));
    name->setWidth(326);
    name->bind("value", *startupController_, "arrangedObjects.name");
    applicationTable_->addTableColumn(name);
    applicationTable_->setHeaderHidden(true);
    applicationTable_->setRowHeight(20);
    applicationTable_->bind("content", *startupController_, "arrangedObjects");
    // Sharing the selection with the array controller is what tells "-" which application to
    // remove.
    applicationTable_->bind("selectionIndexes", *startupController_, "selectionIndexes");
    applicationTable_->setDataSource(this);
    scroll->setDocumentView(applicationTable_);

    auto add = place(v, ns::Button::buttonWithTitle("+"), {12, 8, 30, 24});
    // Adding goes through the view controller, since an application must first be picked in an
    // open panel and inserted into the store.
    add->setTarget_action(this, "selectStartupApplication:", &QLNDragPointViewController::selectStartupApplication);
    auto remove = place(v, ns::Button::buttonWithTitle("-"), {46, 8, 30, 24});
    remove->setTarget(startupController_.get());
    // Removal is the array controller's own action. The closure holds it weakly, so the button
    // does not keep it alive, and a press after it is gone does nothing.
    remove->setAction({"remove:", [controller = std::weak_ptr(startupController_)](ns::Control& sender) {
                           if (const auto c = controller.lock()) c->remove(&sender);
                       }});
    setView(root);
}

// ---------------------------------------------------------------- appearance

void QLNDragPointViewController::buildAppearancePanel() {
    // The pictogram's controls lie below the panel's bottom edge; the
    // callout grows by their height while the pictogram is shown.
    constexpr double W = 300, H = 232, kPictogramSection = 80;
    auto root = panelView(W, H);
    ns::View& v = *root;

    label(v, "Fill:", {12, 204, 44, 18});
    backgroundWell_ = place(v, std::make_shared<QLNColorButton>(), {56, 196, 48, 32});
    backgroundWell_->setTitle("");
    // Both wells send the same action, set in viewDidLoad; the tag tells them apart, 1 for the
    // fill and 2 for the border.
    backgroundWell_->setTag(1);
    label(v, "Border:", {130, 204, 56, 18});
    borderWell_ = place(v, std::make_shared<QLNColorButton>(), {188, 196, 48, 32});
    borderWell_->setTitle("");
    borderWell_->setTag(2);

    label(v, "Border width:", {12, 166, 110, 18});
    borderWidthSlider_ = slider(v, 0, 20, {124, 164, 164, 22});
    // The binding carries the value; viewDidLoad also gives this slider an action of the window
    // controller. The corner radius is wired the same way, while the preview duration has the
    // binding alone.
    borderWidthSlider_->bind("value", *this, viewKey("borderWidth"));
    label(v, "Corner radius:", {12, 138, 110, 18});
    cornerRadiusSlider_ = slider(v, 0, 60, {124, 136, 164, 22});
    cornerRadiusSlider_->bind("value", *this, viewKey("cornerRadius"));
    label(v, "Preview duration:", {12, 110, 110, 18});
    slider(v, 0, 1, {124, 108, 164, 22})->bind("value", *this, viewKey("animationDuration"));

    dashedBorderCheckbox_ = checkbox(v, "Dashed border", {12, 82, 130, 18});
    dashedBorderCheckbox_->bind("value", *this, viewKey("dashedBorder"));
    // Not kept in a member, so saveAsDefault asks the view for this setting.
    checkbox(v, "Invisible", {150, 82, 130, 18})->bind("value", *this, viewKey("invisibleSetting"));
    showPictogramCheckbox_ = checkbox(v, "Show pictogram", {12, 56, 200, 18});
    showPictogramCheckbox_->bind("value", *this, viewKey("showPictogram"));

    auto save = place(v, ns::Button::buttonWithTitle(localized("Save As Default")), {12, 12, 150, 28});
    save->setTarget_action(this, "saveAsDefault:", &QLNDragPointViewController::saveAsDefault);

    const ns::BindingOptions hiddenWithoutPictogram = ns::BindingOptions::transformedBy("NSNegateBoolean");
    // The rows count upwards from 80 below the bottom edge: the size row at 56 puts its label at
    // -24 and its slider at -26, and the last row's label lies at -72. Once the panel has grown by
    // 80 they are at 56, 54 and 8, since the views keep their distance from the top.
    const double top = -kPictogramSection;
    // Builds one row whose label and slider are both hidden while the pictogram is off. The slider
    // runs from 0 to 1 and comes back without a value binding, so that each row can be bound to
    // its own key.
    const auto pictogramRow = [&](std::string_view title, double y) {
        auto l = place(v, ns::TextField::labelWithString(localized(title)), {12, top + y, 110, 18});
        l->bind("hidden", *this, viewKey("showPictogram"), hiddenWithoutPictogram);
        auto s = slider(v, 0, 1, {124, top + y - 2, 164, 22});
        s->bind("hidden", *this, viewKey("showPictogram"), hiddenWithoutPictogram);
        return s;
    };
    sizeSlider_ = pictogramRow("Pictogram size:", 56);
    sizeSlider_->bind("value", *this, viewKey("pictogramSize"));
    pixelsFromLeftSlider_ = pictogramRow("From the left:", 32);
    pixelsFromLeftSlider_->bind("value", *this, viewKey("pictogramDistanceFromLeft"));
    // The member's name says right, but the slider sets the distance from the bottom;
    // saveAsDefault relies on that.
    pixelsFromRightSlider_ = pictogramRow("From the bottom:", 8);
    pixelsFromRightSlider_->bind("value", *this, viewKey("pictogramDistanceFromBottom"));
    setView(root);
}

// ---------------------------------------------------------------- label

void QLNDragPointViewController::buildLabelPanel() {
    constexpr double W = 320, H = 200;
    auto root = panelView(W, H);
    ns::View& v = *root;

    auto scroll = place(v, std::make_shared<ns::ScrollView>(), {10, 48, 300, 142});
    scroll->setHasVerticalScroller(true);
    textView_ = std::make_shared<ns::TextView>(ns::Rect{0, 0, 300, 142});
    ns::BindingOptions archived;
    // The store holds the label as archived data while the text view needs attributed text, so the
    // binding converts in both directions.
    archived.valueTransformer = std::make_shared<LabelDataTransformer>();
    textView_->bind("attributedString", *this, areaKey("label"), archived);
    // As delegate the controller hears of each edit and passes the text to the editor and the
    // area's view, so the label changes on screen while it is typed.
    textView_->setDelegate(this);
    scroll->setDocumentView(textView_);

    auto colors = place(v, ns::Button::buttonWithTitle(localized("Colors")), {10, 10, 80, 28});
    // This button and the next work on the text view's selection and select the whole label when
    // nothing is selected.
    colors->setTarget_action(this, "showColorPanel:", &QLNDragPointViewController::showColorPanel);
    auto fonts = place(v, ns::Button::buttonWithTitle(localized("Fonts")), {96, 10, 80, 28});
    fonts->setTarget_action(this, "showFontPanel:", &QLNDragPointViewController::showFontPanel);
    shadowCheckbox_ = checkbox(v, "Text shadow", {188, 15, 120, 18});
    // As with the border sliders, the value goes through the binding, and viewDidLoad adds an
    // action of the window controller.
    shadowCheckbox_->bind("value", *this, viewKey("textShadow"));
    setView(root);
}

// ---------------------------------------------------------------- delete

void QLNDragPointViewController::buildDeletePanel() {
    constexpr double W = 260, H = 84;
    auto root = panelView(W, H);
    ns::View& v = *root;
    label(v, "Delete this Snap Area?", {12, 52, 236, 18});
    auto button = place(v, ns::Button::buttonWithTitle(localized("Delete")), {12, 12, 100, 28});
    // Closing the panel without pressing this leaves the area as it is; the press goes on to the
    // window controller.
    button->setTarget_action(this, "deleteSnapArea:", &QLNDragPointViewController::deleteSnapArea);
    setView(root);
}
