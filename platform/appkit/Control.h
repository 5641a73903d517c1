#pragma once
// Controls: views that show a value and send an action to a target when
// the user changes it. The action is a selector name with the call that
// performs it, so that a control can tell what it does as well as do it;
// the target is only compared (radio groups, "print ui"), never owned.
//
// A control takes clicks as a person gives them: the press highlights it,
// dragging out of it takes the highlight away, and the release inside it
// acts (a button sends its action, a check box flips first). A disabled
// control takes no clicks. Controls take the click that activates the
// program too, so a press on an inactive window acts at once.
//
// Bindings (Bindable.h): "value" shows and writes the control's value,
// "enabled" and "hidden" follow the model, "toolTip" too. What the user
// changes goes to the "value" binding before the action is sent.

#include "platform/appkit/Action.h"
#include "platform/appkit/Bindable.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/ControlState.h"
#include "platform/appkit/Font.h"
#include "platform/appkit/TextAlignment.h"
#include "platform/appkit/ObjectValue.h"
#include "platform/appkit/PressableTitles.h"
#include "platform/appkit/View.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ns {


enum class ControlSize { Regular = 0, Small = 1, Mini = 2, Large = 3 };

class Control : public View, public Bindable, public PressableTitles {
public:
    using Action = ns::Action<Control>;

    explicit Control(const Rect& frame = {});
    ~Control() override;

    std::string className() const override { return "NSControl"; }
    std::string uiSummary() const override;

    // ------------------------------------------------------ target, action
    const void* target() const { return target_; }
    void setTarget(const void* target) { target_ = target; }
    const Action& action() const { return action_; }
    void setAction(Action action) { action_ = std::move(action); }
    // Target and action in one: a member function of the target that takes
    // the control (or the control's own class) as sender.
    template <class T, class Sender>
    void setTarget_action(T* target, std::string selector, void (T::*method)(Sender&)) {
        target_ = target;
        action_ = Action{std::move(selector), [target, method](Control& sender) {
                             if (auto* s = dynamic_cast<Sender*>(&sender)) (target->*method)(*s);
                         }};
    }
    // An action that takes its sender as an opaque pointer.
    template <class T>
    void setTarget_action(T* target, std::string selector, void (T::*method)(const void*)) {
        target_ = target;
        action_ = Action{std::move(selector), [target, method](Control& sender) { (target->*method)(&sender); }};
    }
    template <class T>
    void setTarget_action(T* target, std::string selector, void (T::*method)()) {
        target_ = target;
        action_ = Action{std::move(selector), [target, method](Control&) { (target->*method)(); }};
    }
    // Sends the action; false when the control has none.
    bool sendAction();
    // The same action to the same target (how radio buttons group).
    bool sameActionAs(const Control& other) const;

    // ----------------------------------------------------------------- value
    virtual ObjectValue objectValue() const { return value_; }
    virtual void setObjectValue(const ObjectValue& value);
    std::string stringValue() const { return stringValueOf(objectValue()); }
    void setStringValue(std::string value) { setObjectValue(ObjectValue(Value(std::move(value)))); }
    double doubleValue() const { return doubleValueOf(objectValue()); }
    void setDoubleValue(double value) { setObjectValue(ObjectValue(Value(value))); }
    float floatValue() const { return static_cast<float>(doubleValue()); }
    void setFloatValue(float value) { setObjectValue(ObjectValue(Value(value))); }
    int intValue() const { return static_cast<int>(integerValue()); }
    void setIntValue(int value) { setIntegerValue(value); }
    std::int64_t integerValue() const { return integerValueOf(objectValue()); }
    void setIntegerValue(std::int64_t value) { setObjectValue(ObjectValue(Value(value))); }
    // Takes the other control's value.
    void takeStringValueFrom(const Control& other) { setStringValue(other.stringValue()); }
    void takeDoubleValueFrom(const Control& other) { setDoubleValue(other.doubleValue()); }
    void takeIntegerValueFrom(const Control& other) { setIntegerValue(other.integerValue()); }

    // ---------------------------------------------------------------- looks
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    // Continuous controls send their action while the user drags.
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    const Font& font() const { return font_; }
    void setFont(Font font);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    ControlSize controlSize() const { return controlSize_; }
    void setControlSize(ControlSize size) { controlSize_ = size; }

    // The title a person reads on the control, as `press "TITLE"` names it
    // (empty for controls without one).
    virtual std::string pressTitle() const { return {}; }
    // Where that person clicks for a title: the control's centre, or the
    // segment or tab that carries it; none when the control shows no such title.
    std::optional<Point> pressPointForTitle(std::string_view title) const override;

    // A click without the mouse: highlight, act, as a release inside would.
    virtual void performClick(const void* sender = nullptr);

    // ---------------------------------------------------------------- events
    bool acceptsFirstMouse(const Event&) const override { return true; }
    void mouseDown(const Event& e) override;
    void mouseDragged(const Event& e) override;
    void mouseUp(const Event& e) override;

protected:
    // A press began at the point (bounds coordinates); true tracks it.
    virtual bool startTracking(Point) { return true; }
    // The pointer moved while pressed; inside: within the bounds.
    virtual void continueTracking(Point, bool inside) { setHighlighted(inside); }
    // The release; inside: within the bounds.
    virtual void stopTracking(Point, bool inside);
    // What the release inside (or performClick) does: by default, sends the action.
    virtual void clicked() { sendAction(); }

    // The user changed the value: the "value" binding takes it, then the
    // action is sent.
    void userChangedValue();
    // The value without telling bindings or anyone; subclasses keep their
    // own values through it.
    void storeValue(const ObjectValue& value) { value_ = value; }

    void applyBoundValue(std::string_view binding, const ObjectValue& value) override;

    Point localPoint(const Event& e) const { return convertPointFromWindow(e.locationInWindow()); }
    Color textColorForState(const Color& enabledColor) const;

private:
    const void* target_ = nullptr;
    Action action_;
    ObjectValue value_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool continuous_ = false;
    bool tracking_ = false;
    Font font_ = Font::systemFont(13);
    TextAlignment alignment_ = TextAlignment::Natural;
    ControlSize controlSize_ = ControlSize::Regular;
};

} // namespace ns
