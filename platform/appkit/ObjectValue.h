#pragma once
// What controls show and bindings carry: nil (an empty value), a
// property-list value, a colour, or any other object (an attributed
// string, a model object that answers key-value coding).
//
// The readers coerce as the framework's controls do: a number reads as
// text, text reads as its leading number, nil reads as 0, NO or "".

#include "platform/foundation/PropertyList.h"

#include <any>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ns {

class ColorObject;

using ObjectValue = std::any;

// A list of objects in order: a to-many relationship, an array
// controller's content, one value per row of a bound table column.
using ObjectList = std::vector<ObjectValue>;
// Row or item numbers, ascending: a table's selected rows.
using IndexSet = std::set<std::int64_t>;

inline bool isNil(const ObjectValue& v) { return !v.has_value(); }

// A property-list value as an object value; nullopt is nil.
ObjectValue objectFromValue(const std::optional<Value>& v);
// The property-list value held; none for nil and for other objects.
std::optional<Value> valueFromObject(const ObjectValue& v);
const ColorObject* colorFromObject(const ObjectValue& v);
// The list or index set held; null for anything else.
const ObjectList* listFromObject(const ObjectValue& v);
const IndexSet* indexSetFromObject(const ObjectValue& v);

bool boolValueOf(const ObjectValue& v);
std::int64_t integerValueOf(const ObjectValue& v);
double doubleValueOf(const ObjectValue& v);
// Numbers in their shortest text, colours and other objects as "".
std::string stringValueOf(const ObjectValue& v);

// Equal when both are nil, or hold equal property-list values or colours.
// Other objects are equal only to nothing, so that a change is never missed.
bool objectValuesEqual(const ObjectValue& a, const ObjectValue& b);
// The same object: equal values or colours, or the same model object
// (held as a shared or plain KeyValueObject pointer). Other objects are
// never the same.
bool isSameObject(const ObjectValue& a, const ObjectValue& b);

} // namespace ns
