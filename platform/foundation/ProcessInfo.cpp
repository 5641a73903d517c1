/*
 * Turns the version text from the system backend into three numbers and compares them part by
 * part, so 10.9.5 ranks below 10.15.0, unlike in a text comparison. Nothing is cached, so an
 * unreadable text is logged at each call.
 */
#include "platform/foundation/ProcessInfo.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/SystemBackend.h"

#include <cctype>
#include <string>

namespace ns {

namespace {

bool parseVersion(const std::string& text, OperatingSystemVersion& out) {
    int parts[3] = {0, 0, 0};
    std::size_t i = 0;
    int count = 0;
    while (i < text.size()) {
        if (count == 3 || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        long value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + (text[i] - '0');
            if (value > 100000) return false;
            ++i;
        }
        parts[count++] = static_cast<int>(value);
        if (i == text.size()) break;
        if (text[i] != '.' || ++i == text.size()) return false;
    }
    if (count == 0) return false;
    out = {parts[0], parts[1], parts[2]};
    return true;
}

} // namespace

OperatingSystemVersion ProcessInfo::operatingSystemVersion() {
    const std::string text = systemBackend().operatingSystemVersion();
    OperatingSystemVersion v;
    if (!parseVersion(text, v)) {
        ns::log("Unreadable operating-system version \"" + text + "\"; taken as 0.0.0");
        return {};
    }
    return v;
}

bool ProcessInfo::isOperatingSystemAtLeastVersion(const OperatingSystemVersion& version) {
    return operatingSystemVersion() >= version;
}

} // namespace ns
