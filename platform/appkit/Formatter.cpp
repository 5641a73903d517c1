/*
 * Turns numbers into text and text into numbers. Parsing first applies the same character check
 * used during typing, then reads the whole text as a number and tests it against the limits.
 */
#include "platform/appkit/Formatter.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace ns {

std::string NumberFormatter::stringForObjectValue(const ObjectValue& value) const {
    if (isNil(value)) return {};
    const double d = doubleValueOf(value);
    // Halves round away from zero: 2.5 gives "3" and -2.5 gives "-3".
    if (!allowsFloats_) return std::to_string(static_cast<long long>(std::llround(d)));
    return formatDouble(d);
}

bool NumberFormatter::isPartialStringValid(std::string_view text) const {
    bool digits = false;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A minus is refused only when the minimum rules out negatives. Other limits wait for the
        // finished text, since with a minimum of 10 the "1" of "15" must pass.
        if (c == '-' && i == 0 && (!minimum_ || *minimum_ < 0)) continue;
        if (c == '.' && allowsFloats_ && !point) {
            point = true;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        digits = true;
    }
    (void)digits;
    return true;
}

std::optional<ObjectValue> NumberFormatter::objectValueForString(std::string_view text) const {
    if (text.empty()) return ObjectValue();
    if (!isPartialStringValid(text)) return std::nullopt;
    double d = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // A lone "-" passes the partial check but is refused here because it holds no number.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (minimum_ && d < *minimum_) return std::nullopt;
    if (maximum_ && d > *maximum_) return std::nullopt;
    if (!allowsFloats_) return ObjectValue(Value(static_cast<std::int64_t>(d)));
    return ObjectValue(Value(d));
}

} // namespace ns
