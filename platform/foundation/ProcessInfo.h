#pragma once
// The process's view of the system it runs on: the operating-system
// version, read from the system at each call.

#include <compare>

namespace ns {

struct OperatingSystemVersion {
    int majorVersion = 0;
    int minorVersion = 0;
    int patchVersion = 0;
    friend auto operator<=>(const OperatingSystemVersion&, const OperatingSystemVersion&) = default;
};

class ProcessInfo {
public:
    // "10.15.7" reads as 10, 15, 7; missing parts are 0. A text that is not a
    // version is logged and reads as 0.0.0, so no "at least" test passes.
    static OperatingSystemVersion operatingSystemVersion();
    static bool isOperatingSystemAtLeastVersion(const OperatingSystemVersion& version);
};

} // namespace ns
