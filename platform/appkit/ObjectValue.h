#pragma once
// What controls show and bindings carry: nil (an empty value), a
// property-list value, a colour, or any other object (an attributed
// string, a model object that answers key-value coding).
//
// The readers coerce as the framework's controls do: a number reads as
// text, text reads as its leading number, nil reads as 0, NO or "".

#include "platform/foundation/PropertyList.h"

#include <any>
#include <optional>
#include <string>

namespace ns {

class ColorObject;

using ObjectValue = std::any;

inline bool isNil(const ObjectValue& v) { return !v.has_value(); }

// A property-list value as an object value; nullopt is nil.
ObjectValue objectFromValue(const std::optional<Value>& v);
// The property-list value held; none for nil and for other objects.
std::optional<Value> valueFromObject(const ObjectValue& v);
const ColorObject* colorFromObject(const ObjectValue& v);

bool boolValueOf(const ObjectValue& v);
std::int64_t integerValueOf(const ObjectValue& v);
double doubleValueOf(const ObjectValue& v);
// Numbers in their shortest text, colours and other objects as "".
std::string stringValueOf(const ObjectValue& v);

// Equal when both are nil, or hold equal property-list values or colours.
// Other objects are equal only to nothing, so that a change is never missed.
bool objectValuesEqual(const ObjectValue& a, const ObjectValue& b);

} // namespace ns
