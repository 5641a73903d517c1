#pragma once
// The controller of the four small panels the rectangle editor's bar opens
// beside a Snap Area: settings, appearance, label and delete. One class
// serves all four; each layout fills only the outlets its panel holds, and
// the set-up steps for the others do nothing.
//
// The edited area is the associated window controller's
// lastCreatedDragpointView, which is also the controller's represented
// object; the panels' bindings write the area's attributes through it
// ("representedObject.borderWidth", "representedObject.representedDragPoint.needsCmd").
//
// Spread over files by concern:
//   QLNDragPointViewController.cpp           loading, set-up, key-value coding
//   QLNDragPointViewController+Layouts.cpp   the four panels' layouts
//   QLNDragPointViewController+Actions.cpp   the frame fields, the predefined action, the
//                                            applications, the default look, the label's panels
//
// Main thread only.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/KeyValueObject.h"
#include "platform/appkit/TableView.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/TextView.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/WindowDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLNColorButton;
class QLNDragPointView;
class QLNDragPointViewValues;
class QLNDragPointWindowController;
class ShortcutRecorderControl;

namespace ns {
class ArrayController;
class Button;
class PopUpButton;
class Slider;
class TextField;
class TextView;
} // namespace ns

class QLNDragPointViewController : public ns::ViewController,
                                   public ns::KeyValueObject,
                                   public ns::ControlTextEditingDelegate,
                                   public ns::WindowDelegate,
                                   public ns::TableViewDataSource,
                                   public ns::TextViewDelegate {
public:
    // The layouts of the four panels, by the names of their interface files.
    static constexpr const char* kSettingsNib = "QLNDragPointSettingsQLN";
    static constexpr const char* kAppearanceNib = "QLNDragPointAppearanceView";
    static constexpr const char* kLabelNib = "QLNDragPointLabel";
    static constexpr const char* kDeleteNib = "QLNDragPointDelete";

    // The title filter among the settings panel's fields.
    static constexpr std::int64_t kTitleFilterFieldTag = 1337;
    // The pop-up's choice of a named trigger, and of no predefined action.
    static constexpr std::int64_t kNamedTriggerTag = 2001;
    static constexpr std::int64_t kNoActionTag = -10;
    // What the settings panel's recorder accepts: Shift, Control, Option,
    // Command and Function.
    static constexpr std::uint64_t kRecorderAllowedFlags = 0x9E0000;

    // initWithNibName:bundle: (the bundle is the program's own).
    explicit QLNDragPointViewController(std::string nibName);
    static std::shared_ptr<QLNDragPointViewController> initWithNibName_bundle(std::string nibName,
                                                                              const void* bundle = nullptr);
    ~QLNDragPointViewController() override;

    const std::string& nibName() const { return nibName_; }

    // The per-display controller that opened the panel; it owns the panel
    // controller while the callout is open.
    QLNDragPointWindowController* associatedWindowController() const { return associatedWindowController_; }
    void setAssociatedWindowController(QLNDragPointWindowController* controller) {
        associatedWindowController_ = controller;
    }
    // The edited area view (the represented object, typed).
    std::shared_ptr<QLNDragPointView> editedView() const;

    // ---- Outlets (empty where the panel has no such control) ---------------------------
    const std::shared_ptr<QLNColorButton>& backgroundWell() const { return backgroundWell_; }
    const std::shared_ptr<QLNColorButton>& borderWell() const { return borderWell_; }
    const std::shared_ptr<ns::Slider>& borderWidthSlider() const { return borderWidthSlider_; }
    const std::shared_ptr<ns::Slider>& cornerRadiusSlider() const { return cornerRadiusSlider_; }
    const std::shared_ptr<ns::Button>& dashedBorderCheckbox() const { return dashedBorderCheckbox_; }
    const std::shared_ptr<ns::TextField>& xField() const { return xField_; }
    const std::shared_ptr<ns::TextField>& yField() const { return yField_; }
    const std::shared_ptr<ns::TextField>& widthField() const { return widthField_; }
    const std::shared_ptr<ns::TextField>& heightField() const { return heightField_; }
    const std::shared_ptr<ns::Button>& shadowCheckbox() const { return shadowCheckbox_; }
    const std::shared_ptr<ns::Slider>& pixelsFromLeftSlider() const { return pixelsFromLeftSlider_; }
    const std::shared_ptr<ns::Slider>& pixelsFromRightSlider() const { return pixelsFromRightSlider_; }
    const std::shared_ptr<ns::Slider>& sizeSlider() const { return sizeSlider_; }
    const std::shared_ptr<ns::ArrayController>& startupController() const { return startupController_; }
    const std::shared_ptr<ShortcutRecorderControl>& dragPointRecorderControl() const {
        return dragPointRecorderControl_;
    }
    const std::shared_ptr<ns::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ns::PopUpButton>& predefinedPopupButton() const { return predefinedPopupButton_; }
    const std::shared_ptr<ns::Button>& showPictogramCheckbox() const { return showPictogramCheckbox_; }
    const std::shared_ptr<ns::TextField>& namedTriggerField() const { return namedTriggerField_; }
    // The settings panel's list of applications, shown from startupController.
    const std::shared_ptr<ns::TableView>& applicationTable() const { return applicationTable_; }

    // ---- Set in code -------------------------------------------------------------------------
    // The area's colours, handed over before the panel loads.
    const std::optional<ns::ColorObject>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<ns::ColorObject> color) { backgroundColor_ = std::move(color); }
    const std::optional<ns::ColorObject>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ns::ColorObject> color) { borderColor_ = std::move(color); }
    // Both are bound by key ("showNamedTriggerField", "namedTriggerName").
    bool showNamedTriggerField() const { return showNamedTriggerField_; }
    void setShowNamedTriggerField(bool on);
    const std::optional<std::string>& namedTriggerName() const { return namedTriggerName_; }
    // An empty name is no name.
    void setNamedTriggerName(std::optional<std::string> name);

    // ---- Loading -------------------------------------------------------------------------------
    // Builds the panel's layout, then runs viewDidLoad.
    void loadView() override;
    void viewDidLoad() override;

    // ---- Actions -------------------------------------------------------------------------------
    void deleteSnapArea(const void* sender);
    void showColorPanel(const void* sender);
    void showFontPanel(const void* sender);
    // The frame fields' values become the area's target.
    void saveTextFields();
    void changeSnapToPredefinedAction(const void* sender);
    void namedTriggerChanged(const void* sender);
    // Adds an application, chosen in an open panel, to the area's list.
    void selectStartupApplication(const void* sender);
    // The panel's look becomes the look of new Snap Areas.
    void saveAsDefault(const void* sender);

    // The settings panel's recorder: keys without modifiers may be
    // recorded, Escape never, with the modifiers of kRecorderAllowedFlags.
    static void setupShortcutRecorder(ShortcutRecorderControl& recorder);
    // The name an application path is listed under: its file name without
    // the extension, every "." made "_".
    static std::string applicationNameForPath(std::string_view path);
    // The workspace icon of the application a path names, found by the
    // bundle identifier of that path; the image "questionmark" otherwise.
    static std::shared_ptr<ns::Image> iconForApplicationPath(const std::optional<std::string>& path);

    // ---- Delegates -------------------------------------------------------------------------------
    // The label text: the editor and the area view take it.
    void textDidChange(const ns::Notification& note) override;
    // The title filter and the frame fields.
    void controlTextDidChange(const ns::Notification& note) override;
    bool control_textShouldEndEditing(ns::Control&) override { return true; }
    std::int64_t numberOfRowsInTableView(ns::TableView& tableView) override;
    ns::ObjectValue tableView_objectValueForTableColumn_row(ns::TableView& tableView, ns::TableColumn* column,
                                                            std::int64_t row) override;

    // "representedObject" (the edited view, by key), "showNamedTriggerField",
    // "namedTriggerName".
    ns::ObjectValue valueForKey(std::string_view key) const override;
    void setValue_forKey(const ns::ObjectValue& value, std::string_view key) override;

private:
    void buildSettingsPanel();
    void buildAppearancePanel();
    void buildLabelPanel();
    void buildDeletePanel();
    // The pop-up's selection for a stored predefined action.
    void selectPredefinedAction(const std::optional<std::string>& custom2);
    void showRecordedShortcut();
    // The frame field's component of the target rectangle.
    double frameComponentOf(const ns::TextField& field, const ns::Rect& frame) const;

    std::string nibName_;
    QLNDragPointWindowController* associatedWindowController_ = nullptr;
    std::shared_ptr<QLNDragPointViewValues> values_;
    std::shared_ptr<QLNColorButton> backgroundWell_;
    std::shared_ptr<QLNColorButton> borderWell_;
    std::shared_ptr<ns::Slider> borderWidthSlider_;
    std::shared_ptr<ns::Slider> cornerRadiusSlider_;
    std::shared_ptr<ns::Button> dashedBorderCheckbox_;
    std::shared_ptr<ns::TextField> xField_;
    std::shared_ptr<ns::TextField> yField_;
    std::shared_ptr<ns::TextField> widthField_;
    std::shared_ptr<ns::TextField> heightField_;
    std::shared_ptr<ns::Button> shadowCheckbox_;
    std::shared_ptr<ns::Slider> pixelsFromLeftSlider_;
    std::shared_ptr<ns::Slider> pixelsFromRightSlider_;
    std::shared_ptr<ns::Slider> sizeSlider_;
    std::shared_ptr<ns::ArrayController> startupController_;
    std::shared_ptr<ShortcutRecorderControl> dragPointRecorderControl_;
    std::shared_ptr<ns::TextView> textView_;
    std::shared_ptr<ns::PopUpButton> predefinedPopupButton_;
    std::optional<ns::ColorObject> backgroundColor_;
    std::optional<ns::ColorObject> borderColor_;
    std::shared_ptr<ns::Button> showPictogramCheckbox_;
    bool showNamedTriggerField_ = false;
    std::shared_ptr<ns::TextField> namedTriggerField_;
    std::optional<std::string> namedTriggerName_;
    std::shared_ptr<ns::TableView> applicationTable_;
    // The title filter field (no outlet of its own in the panel's list).
    std::shared_ptr<ns::TextField> titleFilterField_;
};
