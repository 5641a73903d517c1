#pragma once
// The controller of the four small panels the rectangle editor's bar opens
// beside a Snap Area: settings, appearance, label and delete. One class
// serves all four; each layout fills only the outlets its panel holds, and
// the set-up steps for the others do nothing.
//
// The edited area is the associated window controller's
// lastCreatedDragpointView, which is also the controller's represented
// object; the panels' bindings write the area's attributes through it.
//
// Main thread only.

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/TextField.h"
#include "platform/appkit/ViewController.h"

#include <memory>
#include <optional>
#include <string>

class QLNColorButton;
class QLNDragPointView;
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

class QLNDragPointViewController : public ns::ViewController, public ns::ControlTextEditingDelegate {
public:
    // The layouts of the four panels, by the names of their interface files.
    static constexpr const char* kSettingsNib = "QLNDragPointSettingsQLN";
    static constexpr const char* kAppearanceNib = "QLNDragPointAppearanceView";
    static constexpr const char* kLabelNib = "QLNDragPointLabel";
    static constexpr const char* kDeleteNib = "QLNDragPointDelete";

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

    // ---- Set in code -------------------------------------------------------------------------
    // The area's colours, handed over before the panel loads.
    const std::optional<ns::ColorObject>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<ns::ColorObject> color) { backgroundColor_ = std::move(color); }
    const std::optional<ns::ColorObject>& borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<ns::ColorObject> color) { borderColor_ = std::move(color); }
    bool showNamedTriggerField() const { return showNamedTriggerField_; }
    void setShowNamedTriggerField(bool on);
    const std::optional<std::string>& namedTriggerName() const { return namedTriggerName_; }
    void setNamedTriggerName(std::optional<std::string> name);

    // ---- Loading -------------------------------------------------------------------------------
    // Builds the panel's layout, then runs viewDidLoad.
    void loadView() override;
    void viewDidLoad() override;

    // ---- Actions -------------------------------------------------------------------------------
    void deleteSnapArea(const void* sender);
    void showColorPanel(const void* sender);
    void showFontPanel(const void* sender);
    void saveTextFields();
    void changeSnapToPredefinedAction(const void* sender);
    void namedTriggerChanged(const void* sender);
    void selectStartupApplication(const void* sender);
    void saveAsDefault(const void* sender);

private:
    std::string nibName_;
    QLNDragPointWindowController* associatedWindowController_ = nullptr;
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
};
