#pragma once
// Buttons: push buttons, check boxes, radio buttons and toggles.
//
// A check box or toggle flips its state on each click (through the mixed
// state first when it allows one: off, on, mixed, off); a radio button
// turns on and turns off every other radio button of its superview that
// sends the same action to the same target, which is how the framework
// groups them. The state is the button's value: the "value" binding reads
// and writes it as a number (0 off, 1 on, -1 mixed).
//
// A button with a key equivalent ("\r" for the default button) is clicked
// by that key in its window.

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/Control.h"
#include "platform/appkit/Image.h"

#include <memory>
#include <string>

namespace ns {

enum class ButtonType {
    MomentaryLight = 0,
    PushOnPushOff = 1,
    Toggle = 2,
    Switch = 3, // a check box
    Radio = 4,
    MomentaryChange = 5,
    OnOff = 6,
    MomentaryPushIn = 7,
};

enum class BezelStyle {
    Rounded = 1,
    RegularSquare = 2,
    Disclosure = 5,
    ShadowlessSquare = 6,
    Circular = 7,
    TexturedSquare = 8,
    HelpButton = 9,
    SmallSquare = 10,
    Inline = 15,
    Recessed = 13,
};

enum class ImagePosition { NoImage = 0, ImageOnly = 1, ImageLeft = 2, ImageRight = 3, ImageBelow = 4, ImageAbove = 5, ImageOverlaps = 6 };

class Button : public Control {
public:
    explicit Button(const Rect& frame = {});

    // The framework's ready-made buttons, sized to their title.
    static std::shared_ptr<Button> buttonWithTitle(std::string title, Action action = {}, const void* target = nullptr);
    static std::shared_ptr<Button> checkboxWithTitle(std::string title, Action action = {}, const void* target = nullptr);
    static std::shared_ptr<Button> radioButtonWithTitle(std::string title, Action action = {},
                                                        const void* target = nullptr);

    std::string className() const override { return "NSButton"; }
    std::string uiSummary() const override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& alternateTitle() const { return alternateTitle_; }
    void setAlternateTitle(std::string title) { alternateTitle_ = std::move(title); }
    // The title with its attributes: the font, and the text colour when one
    // was set. Setting it takes the text and the first character's colour.
    AttributedString attributedTitle() const;
    void setAttributedTitle(const AttributedString& title);
    // The colour of the title's first character; the control text colour
    // when the title carries none.
    Color textColor() const;
    // The colour over the whole title (none: the control text colour again).
    void setTextColor(std::optional<Color> color);

    ButtonType buttonType() const { return type_; }
    void setButtonType(ButtonType type);
    bool isCheckbox() const { return type_ == ButtonType::Switch; }
    bool isRadio() const { return type_ == ButtonType::Radio; }
    // Keeps a state between clicks (check boxes, radio buttons, toggles).
    bool hasState() const;
    BezelStyle bezelStyle() const { return bezel_; }
    void setBezelStyle(BezelStyle style) { bezel_ = style; setNeedsDisplay(true); }
    bool isBordered() const { return bordered_; }
    void setBordered(bool on) { bordered_ = on; setNeedsDisplay(true); }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool on) { transparent_ = on; setNeedsDisplay(true); }

    ControlStateValue state() const { return state_; }
    void setState(ControlStateValue state);
    bool allowsMixedState() const { return allowsMixed_; }
    void setAllowsMixedState(bool on) { allowsMixed_ = on; }
    // The state the next click gives.
    ControlStateValue nextState() const;
    void setNextState() { setState(nextState()); }

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); setNeedsDisplay(true); }
    const std::shared_ptr<Image>& alternateImage() const { return alternateImage_; }
    void setAlternateImage(std::shared_ptr<Image> image) { alternateImage_ = std::move(image); }
    ImagePosition imagePosition() const { return imagePosition_; }
    void setImagePosition(ImagePosition p) { imagePosition_ = p; setNeedsDisplay(true); }

    // "\r" for return; compared with the key's characters, modifiers exact.
    const std::string& keyEquivalent() const { return keyEquivalent_; }
    void setKeyEquivalent(std::string key) { keyEquivalent_ = std::move(key); setNeedsDisplay(true); }
    EventModifierFlags keyEquivalentModifierMask() const { return keyMask_; }
    void setKeyEquivalentModifierMask(EventModifierFlags mask) { keyMask_ = mask; }

    ObjectValue objectValue() const override { return ObjectValue(Value(state_)); }
    // What a click writes through the value binding.
    ObjectValue boundValue() const;
    void setObjectValue(const ObjectValue& value) override;

    // The size that fits the title (and box or circle).
    Size fittingSize() const;
    void sizeToFit();

    std::string pressTitle() const override { return title_; }
    bool performKeyEquivalent(const Event& event) override;
    void drawRect(const Rect& dirtyRect, GraphicsContext& context) override;

protected:
    void clicked() override;

private:
    void turnOffRadioSiblings();
    void drawPushButton(GraphicsContext& ctx);
    void drawCheckOrRadio(GraphicsContext& ctx);

    std::string title_ = "Button";
    std::string alternateTitle_;
    std::optional<Color> textColor_;
    ButtonType type_ = ButtonType::MomentaryPushIn;
    BezelStyle bezel_ = BezelStyle::Rounded;
    bool bordered_ = true;
    bool transparent_ = false;
    ControlStateValue state_ = kControlStateValueOff;
    bool allowsMixed_ = false;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> alternateImage_;
    ImagePosition imagePosition_ = ImagePosition::NoImage;
    std::string keyEquivalent_;
    EventModifierFlags keyMask_ = 0;
};

} // namespace ns
