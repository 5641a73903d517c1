/*
 * Reads and compares the type-erased values that controls and bindings pass around. Each reader
 * asks the std::any for one exact type and falls back to null, zero or empty text when something
 * else is held, so callers need not test the type first.
 */
#include "platform/appkit/ObjectValue.h"

#include "platform/appkit/ColorObject.h"
#include "platform/appkit/KeyValueObject.h"

namespace ns {

ObjectValue objectFromValue(const std::optional<Value>& v) {
    if (!v) return {};
    return ObjectValue(*v);
}

std::optional<Value> valueFromObject(const ObjectValue& v) {
    if (const auto* value = std::any_cast<Value>(&v)) return *value;
    return std::nullopt;
}

// The pointer looks into v itself, so it lasts only as long as v lives and keeps its content.
const ColorObject* colorFromObject(const ObjectValue& v) { return std::any_cast<ColorObject>(&v); }

const ObjectList* listFromObject(const ObjectValue& v) { return std::any_cast<ObjectList>(&v); }

const IndexSet* indexSetFromObject(const ObjectValue& v) { return std::any_cast<IndexSet>(&v); }

bool boolValueOf(const ObjectValue& v) {
    if (const auto* value = std::any_cast<Value>(&v)) return value->boolValue();
    return false;
}

std::int64_t integerValueOf(const ObjectValue& v) {
    if (const auto* value = std::any_cast<Value>(&v)) return value->integerValue();
    return 0;
}

double doubleValueOf(const ObjectValue& v) {
    if (const auto* value = std::any_cast<Value>(&v)) return value->doubleValue();
    return 0;
}

std::string stringValueOf(const ObjectValue& v) {
    if (const auto* value = std::any_cast<Value>(&v)) return value->stringValue().value_or("");
    return {};
}

bool objectValuesEqual(const ObjectValue& a, const ObjectValue& b) {
    // Two nils are equal, nil and anything else are not.
    if (!a.has_value() || !b.has_value()) return a.has_value() == b.has_value();
    if (const auto* va = std::any_cast<Value>(&a)) {
        const auto* vb = std::any_cast<Value>(&b);
        return vb && *va == *vb;
    }
    if (const auto* ca = std::any_cast<ColorObject>(&a)) {
        const auto* cb = std::any_cast<ColorObject>(&b);
        return cb && *ca == *cb;
    }
    // Reached for types without a comparison here, so even a copy of the same list counts as
    // different.
    return false;
}

bool isSameObject(const ObjectValue& a, const ObjectValue& b) {
    if (objectValuesEqual(a, b)) return true;
    // Identity is by address; the null test keeps two values that hold no model object from
    // matching as null with null.
    const KeyValueObject* oa = keyValueObjectFrom(a);
    return oa != nullptr && oa == keyValueObjectFrom(b);
}

} // namespace ns
