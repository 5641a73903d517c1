#include "shell/input/QLNRescuedValue.h"

#include "platform/foundation/Log.h"

namespace {

// Far more rescues than a user's settings will ever see; the bound only
// keeps a loop over the keys finite.
constexpr int kMostRescues = 1000;

} // namespace

std::optional<std::string> keepUnreadableValue(ns::UserDefaults& defaults, std::string_view key,
                                               const ns::Value& value) {
    for (int n = 1; n <= kMostRescues; ++n) {
        std::string candidate(key);
        if (n > 1) candidate += "-" + std::to_string(n);
        const auto existing = defaults.objectForKey(candidate);
        if (existing && *existing == value) return candidate;
        if (existing) continue;
        defaults.setObject_forKey(value, candidate);
        return candidate;
    }
    ns::log("Cannot keep an unreadable value aside: the keys \"" + std::string(key) + "\" to \"" + std::string(key) +
            "-" + std::to_string(kMostRescues) + "\" are all taken");
    return std::nullopt;
}
