/*
 * Turns mouse events into clicks, and carries values between the control and its bindings. A press
 * goes from mouseDown through startTracking and continueTracking to stopTracking, which calls
 * clicked; tracking_ links these steps. Bound values come in through applyBoundValue and go out
 * through userChangedValue.
 */
#include "platform/appkit/Control.h"

namespace ns {

Control::Control(const Rect& frame) : View(frame) {}

// Bindings are dropped while the fields that applyBoundValue writes still exist.
Control::~Control() { unbindAll(); }

std::string Control::uiSummary() const {
    std::string s = "value \"" + stringValue() + "\"";
    if (!enabled_) s += " disabled";
    return s;
}

bool Control::sendAction() {
    if (!action_) return false;
    // The action may replace the control's action or remove the control.
    const std::shared_ptr<View> keep = sharedFromThis();
    const Action action = action_;
    action.perform(*this);
    return true;
}

bool Control::sameActionAs(const Control& other) const {
    // Selectors are compared because std::function objects can't be. Two controls with no target
    // and no selector also count as the same.
    return target_ == other.target_ && action_.selector == other.action_.selector;
}

void Control::setObjectValue(const ObjectValue& value) {
    value_ = value;
    setNeedsDisplay(true);
}

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) setHighlighted(false);
    setNeedsDisplay(true);
}

void Control::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    setNeedsDisplay(true);
}

void Control::setFont(Font font) {
    font_ = std::move(font);
    setNeedsDisplay(true);
}

void Control::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay(true);
}

std::optional<Point> Control::pressPointForTitle(std::string_view title) const {
    // Without the empty test, an empty title would match every control whose pressTitle is empty.
    if (title.empty() || pressTitle() != title) return std::nullopt;
    const Rect b = bounds();
    return Point{b.midX(), b.midY()};
}

void Control::performClick(const void*) {
    if (!enabled_) return;
    setHighlighted(true);
    setHighlighted(false);
    clicked();
}

void Control::mouseDown(const Event& e) {
    if (!enabled_) return;
    // If startTracking refuses the press, the drags and release that follow are ignored.
    tracking_ = startTracking(localPoint(e));
    if (tracking_) continueTracking(localPoint(e), true);
}

void Control::mouseDragged(const Event& e) {
    if (!tracking_) return;
    const Point p = localPoint(e);
    continueTracking(p, pointInRect(p, bounds()));
}

void Control::mouseUp(const Event& e) {
    if (!tracking_) return;
    // Cleared before stopTracking, so the press is already over when clicked runs an action.
    tracking_ = false;
    const Point p = localPoint(e);
    stopTracking(p, pointInRect(p, bounds()));
}

void Control::stopTracking(Point, bool inside) {
    setHighlighted(false);
    // Enabled is tested again because the control may have been disabled since the press.
    if (inside && enabled_) clicked();
}

void Control::userChangedValue() {
    // The binding is written first, so an action that reads the model finds the new value.
    pushBoundValue(kValueBinding, objectValue());
    sendAction();
}

void Control::applyBoundValue(std::string_view binding, const ObjectValue& value) {
    // A value from the model goes through the setters, not userChangedValue, so this step sends no
    // action. Other binding names are ignored.
    if (binding == kValueBinding) {
        setObjectValue(value);
    } else if (binding == kEnabledBinding) {
        setEnabled(boolValueOf(value));
    } else if (binding == kHiddenBinding) {
        setHidden(boolValueOf(value));
    } else if (binding == kToolTipBinding) {
        setToolTip(stringValueOf(value));
    }
}

Color Control::textColorForState(const Color& enabledColor) const {
    return enabled_ ? enabledColor : Color::white(0.55);
}

} // namespace ns
