/*
 * Implements push buttons, toggles, check boxes and radio buttons in one class, whose type decides
 * how state, size and drawing work. A click runs clicked(), which steps the state, turns off the
 * other radio buttons of the group, writes the value binding and only then sends the action, so
 * the action's receiver finds everything up to date. State set from code goes through setState
 * alone, which neither writes the binding nor sends the action. Drawing picks one of two painters
 * by type.
 */
#include "platform/appkit/Button.h"

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/ControlDrawing.h"

#include <algorithm>

namespace ns {

namespace {

constexpr double kBoxSize = 14;
constexpr double kTitleGap = 6;

} // namespace

Button::Button(const Rect& frame) : Control(frame) {}

std::shared_ptr<Button> Button::buttonWithTitle(std::string title, Action action, const void* target) {
    auto b = std::make_shared<Button>();
    b->setTitle(std::move(title));
    b->setAction(std::move(action));
    b->setTarget(target);
    b->sizeToFit();
    return b;
}

std::shared_ptr<Button> Button::checkboxWithTitle(std::string title, Action action, const void* target) {
    auto b = buttonWithTitle(std::move(title), std::move(action), target);
    b->setButtonType(ButtonType::Switch);
    // buttonWithTitle measured a push button, so the size is taken again for a box: a title 40
    // points wide gives 68 there and 62 here.
    b->sizeToFit();
    return b;
}

std::shared_ptr<Button> Button::radioButtonWithTitle(std::string title, Action action, const void* target) {
    auto b = buttonWithTitle(std::move(title), std::move(action), target);
    b->setButtonType(ButtonType::Radio);
    b->sizeToFit();
    return b;
}

std::string Button::uiSummary() const {
    std::string s = "\"" + title_ + "\"";
    if (hasState()) {
        s += state_ == kControlStateValueOn ? " on" : state_ == kControlStateValueMixed ? " mixed" : " off";
    }
    if (!isEnabled()) s += " disabled";
    return s;
}

void Button::setTitle(std::string title) {
    title_ = std::move(title);
    setNeedsDisplay(true);
}

AttributedString Button::attributedTitle() const {
    TextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = textColor_;
    return AttributedString(title_, attributes);
}

void Button::setAttributedTitle(const AttributedString& title) {
    title_ = title.string();
    // One colour serves the whole title, taken from its first character; an empty title has none
    // and clears it.
    textColor_ = title.empty() ? std::nullopt : title.attributesAtIndex(0).foregroundColor;
    setNeedsDisplay(true);
}

Color Button::textColor() const {
    const AttributedString title = attributedTitle();
    if (!title.empty())
        if (const auto color = title.attributesAtIndex(0).foregroundColor) return *color;
    return ColorObject::controlTextColor().rgba().value_or(controlcolors::kText);
}

void Button::setTextColor(std::optional<Color> color) {
    AttributedString title = attributedTitle();
    TextAttributes colored = title.empty() ? TextAttributes{} : title.attributesAtIndex(0);
    colored.foregroundColor = color;
    title.setAttributes(colored, {0, title.length()});
    setAttributedTitle(title);
}

void Button::setButtonType(ButtonType type) {
    type_ = type;
    if (type == ButtonType::Switch || type == ButtonType::Radio) imagePosition_ = ImagePosition::ImageLeft;
    setNeedsDisplay(true);
}

bool Button::hasState() const {
    return type_ == ButtonType::Switch || type_ == ButtonType::Radio || type_ == ButtonType::Toggle ||
           type_ == ButtonType::PushOnPushOff || type_ == ButtonType::OnOff;
}

void Button::setState(ControlStateValue state) {
    // Two steps narrow any number to a valid state: mixed becomes on unless it is allowed, then
    // whatever is neither off nor mixed, such as 5, becomes on too.
    if (state == kControlStateValueMixed && !allowsMixed_) state = kControlStateValueOn;
    if (state != kControlStateValueOff && state != kControlStateValueMixed) state = kControlStateValueOn;
    if (state_ == state) return;
    state_ = state;
    setNeedsDisplay(true);
}

ControlStateValue Button::nextState() const {
    // Clicking a radio button that is on leaves it on; a click on another of its group is what
    // turns it off.
    if (type_ == ButtonType::Radio) return kControlStateValueOn;
    switch (state_) {
    case kControlStateValueOff: return kControlStateValueOn;
    case kControlStateValueOn: return allowsMixed_ ? kControlStateValueMixed : kControlStateValueOff;
    default: return kControlStateValueOff;
    }
}

void Button::setObjectValue(const ObjectValue& value) {
    setState(static_cast<ControlStateValue>(integerValueOf(value)));
    // Stores the state as setState settled it rather than the number passed in: 5 is kept as 1.
    storeValue(objectValue());
}

void Button::clicked() {
    if (hasState()) {
        setState(nextState());
        // The siblings go off and write their models before this button writes its own, so if they
        // share a key path the button just chosen has the last word.
        if (isRadio()) turnOffRadioSiblings();
        pushBoundValue(kValueBinding, boundValue());
    }
    sendAction();
}

// A box that is only on or off stands for a yes or no, and writes one; a
// box that may also be mixed writes its state.
ObjectValue Button::boundValue() const {
    if ((type_ == ButtonType::Switch || type_ == ButtonType::Radio) && !allowsMixed_)
        return ObjectValue(Value(state_ != kControlStateValueOff));
    return objectValue();
}

void Button::turnOffRadioSiblings() {
    View* parent = superview();
    if (!parent) return;
    // Only direct subviews of the same parent are looked at; a radio button nested in another view
    // is left alone.
    for (const auto& sibling : parent->subviews()) {
        auto* radio = dynamic_cast<Button*>(sibling.get());
        if (!radio || radio == this || !radio->isRadio() || !radio->sameActionAs(*this)) continue;
        // A sibling that is already off is passed over, so its model is not written again.
        if (radio->state() == kControlStateValueOff) continue;
        radio->setState(kControlStateValueOff);
        radio->pushBoundValue(kValueBinding, radio->boundValue());
    }
}

Size Button::fittingSize() const {
    const TextMetrics m = font().measure(title_);
    if (type_ == ButtonType::Switch || type_ == ButtonType::Radio) {
        return {kBoxSize + (title_.empty() ? 0 : kTitleGap + m.width) + 2, std::max(18.0, m.height() + 2)};
    }
    if (image_ && (title_.empty() || imagePosition_ == ImagePosition::ImageOnly)) {
        return {image_->size().width + 8, image_->size().height + 8};
    }
    // Short titles get the minimum width: 10 points of text plus 28 is 38, widened to 44.
    return {std::max(m.width + 28, 44.0), 24};
}

void Button::sizeToFit() { setFrameSize(fittingSize()); }

bool Button::performKeyEquivalent(const Event& event) {
    // Only the four modifiers listed are compared, so Caps Lock does not matter, but those must
    // match exactly: with a mask of 0, the key together with Shift is not taken.
    if (!keyEquivalent_.empty() && isEnabled() && !isHiddenOrHasHiddenAncestor() &&
        event.type() == EventType::KeyDown && event.charactersIgnoringModifiers() == keyEquivalent_ &&
        (event.eventModifierFlags() & kEventModifierFlagDeviceIndependentFlagsMask &
         (kEventModifierFlagCommand | kEventModifierFlagOption | kEventModifierFlagControl |
          kEventModifierFlagShift)) == keyMask_) {
        performClick(this);
        return true;
    }
    return Control::performKeyEquivalent(event);
}

void Button::drawRect(const Rect&, GraphicsContext& ctx) {
    // A transparent button draws nothing yet still answers its key equivalent, which does not look
    // at this flag.
    if (transparent_) return;
    if (type_ == ButtonType::Switch || type_ == ButtonType::Radio) {
        drawCheckOrRadio(ctx);
    } else {
        drawPushButton(ctx);
    }
}

void Button::drawPushButton(GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    const bool isDefault = keyEquivalent_ == "\r";
    const bool lit = isHighlighted() || (hasState() && state_ == kControlStateValueOn);
    Color text = textColor_.value_or(kText);
    if (bordered_) {
        const Rect bezel = insetRect(b, 1, 1);
        Color fill = lit ? kBezelPressed : kBezel;
        // The accent replaces the lit fill here, so a default button changes its fill when pressed
        // but not when its state is on.
        if (isDefault && isEnabled()) {
            fill = isHighlighted() ? kAccentPressed : kAccent;
            if (!textColor_) text = Color::white(1);
        }
        // Half the height rounds the ends fully: a circular bezel 22 points high gets a radius of
        // 11.
        const double radius = bezel_ == BezelStyle::Circular ? bezel.height() / 2 : 5;
        const auto path = BezierPath::roundedRect(bezel, radius, radius);
        ctx.fill(path, fill);
        ctx.stroke(path, kBorder, line(0.5));
    } else if (lit) {
        ctx.fill(BezierPath::roundedRect(b, 4, 4), kBezelPressed);
    }
    const bool drawImage = image_ && imagePosition_ != ImagePosition::NoImage;
    if (drawImage && (title_.empty() || imagePosition_ == ImagePosition::ImageOnly ||
                      imagePosition_ == ImagePosition::ImageOverlaps)) {
        const auto& img = (lit && alternateImage_) ? alternateImage_ : image_;
        const Size s = img->size();
        img->drawInRect(ctx, {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height}, isFlipped(),
                        textColorForState(text));
        // ImageOverlaps goes on to draw the title over the image; in the other cases the image
        // stands alone.
        if (imagePosition_ != ImagePosition::ImageOverlaps) return;
    }
    // The alternate title needs a button with state, while the alternate image also shows on a
    // momentary button being pressed.
    const std::string& shown = (lit && hasState() && !alternateTitle_.empty()) ? alternateTitle_ : title_;
    ctx.drawTextCentered(shown, b, font(), isEnabled() ? text : kDisabledText);
}

void Button::drawCheckOrRadio(GraphicsContext& ctx) {
    using namespace controlcolors;
    const Rect b = bounds();
    const Rect box{1, b.midY() - kBoxSize / 2, kBoxSize, kBoxSize};
    const bool on = state_ != kControlStateValueOff;
    const bool radio = isRadio();
    const auto path = radio ? BezierPath::oval(box) : BezierPath::roundedRect(box, 3, 3);
    Color fill = on ? (isHighlighted() ? kAccentPressed : kAccent) : (isHighlighted() ? kBezelPressed : kBezel);
    // Comes after the choice above so that a disabled box loses its accent and pressed colours.
    if (!isEnabled()) fill = on ? kTrack : kBezel;
    ctx.fill(path, fill);
    ctx.stroke(path, on ? fill : kBorder, line(0.5));
    if (on) {
        const Color mark = Color::white(1);
        // The radio test comes first, so a radio button shows its dot even in the mixed state.
        if (radio) {
            ctx.fill(BezierPath::oval(insetRect(box, 4.5, 4.5)), mark);
        } else if (state_ == kControlStateValueMixed) {
            ctx.fillRect({box.minX() + 3, box.midY() - 1, box.width() - 6, 2}, mark);
        } else {
            // The check mark, drawn the same whichever way y runs.
            const double dir = isFlipped() ? -1 : 1;
            BezierPath check;
            check.moveTo({box.minX() + 3, box.midY()});
            // With the box's middle at 9, a flipped view puts this corner at 12.5 and the tip at
            // 5.5; an unflipped one swaps the two, so the corner is at the bottom either way.
            check.lineTo({box.minX() + 6, box.midY() - dir * 3.5});
            check.lineTo({box.maxX() - 3, box.midY() + dir * 3.5});
            ctx.stroke(check, mark, line(2));
        }
    }
    if (!title_.empty()) {
        // The text starts at 15 + 6 = 21, so a button 62 wide leaves 41 for a title of 40; the
        // clamp keeps a button narrower than 21 from getting a negative width.
        const Rect text{box.maxX() + kTitleGap, b.minY(), std::max(0.0, b.width() - box.maxX() - kTitleGap), b.height()};
        ctx.drawTextInRect(title_, text, font(), isEnabled() ? textColor_.value_or(kText) : kDisabledText);
    }
}

} // namespace ns
