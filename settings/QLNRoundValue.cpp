/*
 * Turns a bound number into a whole one by way of float, and puts one shared instance in the
 * transformer registry under its name.
 */
#include "settings/QLNRoundValue.h"

#include <cmath>

ns::ObjectValue QLNRoundValue::transformedValue(const ns::ObjectValue& value) const {
    // Narrowing comes before rounding and can change the result: 0.49999999 becomes 0.5f and so
    // gives 1, where rounding the double would give 0.
    const float f = static_cast<float>(ns::doubleValueOf(value));
    // NaN and the infinities have no integer value to convert to, so they show as 0.
    if (!std::isfinite(f)) return ns::objectFromValue(ns::Value(std::int64_t{0}));
    return ns::objectFromValue(ns::Value(static_cast<std::int64_t>(std::round(f))));
}

void QLNRoundValue::registerTransformer() {
    if (!ns::ValueTransformer::valueTransformerForName(kName))
        ns::ValueTransformer::setValueTransformer_forName(std::make_shared<QLNRoundValue>(), kName);
}
