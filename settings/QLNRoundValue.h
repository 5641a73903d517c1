#pragma once
// Rounds a bound number for display: the integer nearest to its
// single-precision value, halves away from zero. Registered by its class
// name, under which the settings window's bindings use it.

#include "platform/appkit/ValueTransformer.h"

class QLNRoundValue final : public ns::ValueTransformer {
public:
    static constexpr const char* kName = "QLNRoundValue";

    ns::ObjectValue transformedValue(const ns::ObjectValue& value) const override;
    // Safe to call repeatedly.
    static void registerTransformer();
};
