#include "settings/QLNRoundValue.h"

#include <cmath>
#include <cstdint>
#include <limits>

ns::ObjectValue QLNRoundValue::transformedValue(const ns::ObjectValue& value) const {
    const double d = ns::doubleValueOf(value);
    if (std::isnan(d)) return ns::objectFromValue(ns::Value(std::int64_t{0}));
    // Beyond the integers a number has no nearest one to show: it stands at
    // the end of the range instead of wrapping round to a number of the
    // other sign. 2^63 is the first double past the largest integer.
    constexpr double kPastLargest = 9223372036854775808.0;
    if (d >= kPastLargest) return ns::objectFromValue(ns::Value(std::numeric_limits<std::int64_t>::max()));
    if (d <= -kPastLargest) return ns::objectFromValue(ns::Value(std::numeric_limits<std::int64_t>::min()));
    const float f = static_cast<float>(d);
    const double rounded = std::round(static_cast<double>(f));
    // Single precision may round a number just below 2^63 up to it.
    if (rounded >= kPastLargest) return ns::objectFromValue(ns::Value(std::numeric_limits<std::int64_t>::max()));
    if (rounded <= -kPastLargest) return ns::objectFromValue(ns::Value(std::numeric_limits<std::int64_t>::min()));
    return ns::objectFromValue(ns::Value(static_cast<std::int64_t>(rounded)));
}

void QLNRoundValue::registerTransformer() {
    if (!ns::ValueTransformer::valueTransformerForName(kName))
        ns::ValueTransformer::setValueTransformer_forName(std::make_shared<QLNRoundValue>(), kName);
}
