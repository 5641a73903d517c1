#pragma once
// An error as the platform reports one: a domain, a code and the texts a
// person reads when it is presented.

#include <cstdint>
#include <string>

namespace ns {

inline constexpr const char* kCocoaErrorDomain = "NSCocoaErrorDomain";

struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::string localizedDescription;
    std::string localizedFailureReason;     // empty: none
    std::string localizedRecoverySuggestion; // empty: none
};

} // namespace ns
