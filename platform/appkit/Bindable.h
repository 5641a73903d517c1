#pragma once
// Bindings: a property of a control (its value, whether it is enabled or
// hidden, a pop-up's selection) kept equal to a key path of a model
// object, such as a settings key through the shared user-defaults
// controller ("values.KEY").
//
// The model's value reaches the control when the binding is made and on
// every change of anything on the key path, passed through the value
// transformer if there is one (nil shows the null placeholder when one is
// set). Bindings that the user can change ("value", the selections) carry
// the control's new value back, reverse-transformed; a transformer that
// cannot reverse leaves the model as it is, with a log line. The other
// bindings ("enabled", "hidden", "title", ...) only follow the model.

#include "platform/appkit/KeyValueObject.h"
#include "platform/appkit/ValueTransformer.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

inline constexpr std::string_view kValueBinding = "value";
inline constexpr std::string_view kEnabledBinding = "enabled";
inline constexpr std::string_view kHiddenBinding = "hidden";
inline constexpr std::string_view kTitleBinding = "title";
inline constexpr std::string_view kToolTipBinding = "toolTip";
inline constexpr std::string_view kSelectedIndexBinding = "selectedIndex";
inline constexpr std::string_view kSelectedTagBinding = "selectedTag";
inline constexpr std::string_view kSelectedValueBinding = "selectedValue";
inline constexpr std::string_view kMinValueBinding = "minValue";
inline constexpr std::string_view kMaxValueBinding = "maxValue";

struct BindingOptions {
    // A registered transformer's name ("NSNegateBoolean", a class name).
    std::string valueTransformerName;
    // Used in place of the name when set.
    std::shared_ptr<ValueTransformer> valueTransformer;
    // Text fields: write the model on every edit, not only when editing ends.
    bool continuouslyUpdatesValue = false;
    // Shown when the model's (transformed) value is nil.
    ObjectValue nullPlaceholder;

    static BindingOptions transformedBy(std::string name) {
        BindingOptions o;
        o.valueTransformerName = std::move(name);
        return o;
    }
    static BindingOptions withNullPlaceholder(ObjectValue placeholder) {
        BindingOptions o;
        o.nullPlaceholder = std::move(placeholder);
        return o;
    }
};

struct BindingInfo {
    // Null for a binding that reads its value rather than observing it.
    KeyValueObject* observedObject = nullptr;
    std::string keyPath;
    BindingOptions options;
};

class Bindable {
public:
    Bindable();
    virtual ~Bindable();
    Bindable(const Bindable&) = delete;
    Bindable& operator=(const Bindable&) = delete;

    // Replaces a binding of the same name. The object must outlive the
    // binding or the binding stops working (and is never written through).
    void bind(std::string binding, KeyValueObject& object, std::string keyPath, BindingOptions options = {});
    // A one-way binding to a value that no model object announces changes
    // of: `read` gives the value at the key path, and is asked when the
    // binding is made and whenever the control asks for boundValue.
    void bindReading(std::string binding, std::function<ObjectValue()> read, std::string keyPath,
                     BindingOptions options = {});
    void unbind(std::string_view binding);
    void unbindAll();
    bool isBound(std::string_view binding) const;
    std::optional<BindingInfo> infoForBinding(std::string_view binding) const;
    std::vector<std::string> boundNames() const;

protected:
    // Shows the model's value (transformed) for one binding.
    virtual void applyBoundValue(std::string_view binding, const ObjectValue& value) = 0;
    // Whether the user's changes go back for this binding.
    virtual bool isTwoWayBinding(std::string_view binding) const;

    // The user changed what the binding shows: the model takes the value.
    // Nothing happens for an unbound or one-way binding.
    void pushBoundValue(std::string_view binding, const ObjectValue& value);
    // The model's value again, for every binding (after a control was set up).
    void refreshBindings();
    // The model's value for one binding as it is now, transformed; nil for
    // an unbound one or one whose object is gone.
    ObjectValue boundValue(std::string_view binding) const;

private:
    struct Entry;
    Entry& add(std::string binding, BindingInfo info);
    std::optional<ObjectValue> modelValue(const Entry& entry) const;
    void apply(Entry& entry);
    std::shared_ptr<ValueTransformer> transformerOf(const Entry& entry) const;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> bindings_;
};

} // namespace ns
