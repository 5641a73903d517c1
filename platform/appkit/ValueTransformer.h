#pragma once
// Value transformers: what a binding passes a value through on its way
// from the model to a control (transformedValue) and back
// (reverseTransformedValue, for transformers that allow it).
//
// Transformers are known by name. The framework's own are registered from
// the start: "NSNegateBoolean" (reversible), "NSIsNil", "NSIsNotNil" (not) and
// "NSKeyedUnarchiveFromData" (a keyed archive of a colour to the colour and
// back). A program registers its own under its class name, which is how
// its interface files name them.

#include "platform/appkit/ObjectValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

inline constexpr std::string_view kNegateBooleanTransformerName = "NSNegateBoolean";
inline constexpr std::string_view kIsNilTransformerName = "NSIsNil";
inline constexpr std::string_view kIsNotNilTransformerName = "NSIsNotNil";
inline constexpr std::string_view kKeyedUnarchiveFromDataTransformerName = "NSKeyedUnarchiveFromData";

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    // As the system's: a transformer reverses unless it says it cannot, and
    // its reverse is its forward transformation unless it gives its own.
    virtual bool allowsReverseTransformation() const { return true; }
    virtual ObjectValue transformedValue(const ObjectValue& value) const = 0;
    // Only asked of transformers that allow it.
    virtual ObjectValue reverseTransformedValue(const ObjectValue& value) const { return transformedValue(value); }

    // Null unregisters the name. The framework's names can be replaced.
    static void setValueTransformer_forName(std::shared_ptr<ValueTransformer> transformer, std::string name);
    // Null for an unknown name.
    static std::shared_ptr<ValueTransformer> valueTransformerForName(std::string_view name);
    static std::vector<std::string> valueTransformerNames();
};

// NO for YES and YES for NO (nil reads as NO); reversible.
class NegateBooleanTransformer final : public ValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    ObjectValue transformedValue(const ObjectValue& value) const override;
    ObjectValue reverseTransformedValue(const ObjectValue& value) const override;
};

// YES when the value is nil (or, inverted, when it is not).
class IsNilTransformer final : public ValueTransformer {
public:
    explicit IsNilTransformer(bool inverted = false) : inverted_(inverted) {}
    // A yes or no says nothing of the value it came from.
    bool allowsReverseTransformation() const override { return false; }
    ObjectValue transformedValue(const ObjectValue& value) const override;

private:
    bool inverted_;
};

// Data holding a keyed archive of a colour to that colour; a colour back to
// its archive. Anything that does not decode reads as nil.
class KeyedUnarchiveFromDataTransformer final : public ValueTransformer {
public:
    bool allowsReverseTransformation() const override { return true; }
    ObjectValue transformedValue(const ObjectValue& value) const override;
    ObjectValue reverseTransformedValue(const ObjectValue& value) const override;
};

} // namespace ns
