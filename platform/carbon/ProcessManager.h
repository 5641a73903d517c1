#pragma once
// The process manager: processes by serial number, and bringing one to the
// front.

#include "platform/carbon/Status.h"
#include "platform/foundation/ProcessIdentifier.h"

#include <cstdint>

namespace carbon {

struct ProcessSerialNumber {
    std::uint32_t highLongOfPSN = 0;
    std::uint32_t lowLongOfPSN = 0;
    friend bool operator==(const ProcessSerialNumber&, const ProcessSerialNumber&) = default;
};

inline constexpr std::uint32_t kSetFrontProcessFrontWindowOnly = 1 << 0;
inline constexpr std::uint32_t kSetFrontProcessCausedByUser = 1 << 1;

OSStatus getProcessForPID(ns::ProcessIdentifier pid, ProcessSerialNumber* psn);
OSStatus getProcessPID(const ProcessSerialNumber& psn, ns::ProcessIdentifier* pid);
OSStatus getFrontProcess(ProcessSerialNumber* psn);
// Without the front-window-only option all of its windows come forward.
OSStatus setFrontProcessWithOptions(const ProcessSerialNumber& psn, std::uint32_t options);

} // namespace carbon
