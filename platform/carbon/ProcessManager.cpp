#include "platform/carbon/ProcessManager.h"

#include "platform/carbon/MouseButtonState.h"
#include "platform/sim/Desktop.h"

namespace carbon {

namespace {
// Serial numbers are made from process identifiers one to one.
constexpr std::uint32_t kHigh = 0;
} // namespace

OSStatus getProcessForPID(sim::Pid pid, ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    if (!sim::Desktop::current().application(pid)) return procNotFound;
    *psn = {kHigh, static_cast<std::uint32_t>(pid)};
    return noErr;
}

OSStatus getProcessPID(const ProcessSerialNumber& psn, sim::Pid* pid) {
    if (!pid) return paramErr;
    const sim::Pid p = static_cast<sim::Pid>(psn.lowLongOfPSN);
    if (psn.highLongOfPSN != kHigh || !sim::Desktop::current().application(p)) return procNotFound;
    *pid = p;
    return noErr;
}

OSStatus getFrontProcess(ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    auto front = sim::Desktop::current().frontmostPid();
    if (!front) return procNotFound;
    return getProcessForPID(*front, psn);
}

OSStatus setFrontProcessWithOptions(const ProcessSerialNumber& psn, std::uint32_t options) {
    sim::Pid pid = 0;
    if (OSStatus s = getProcessPID(psn, &pid); s != noErr) return s;
    return sim::Desktop::current().activate(pid, !(options & kSetFrontProcessFrontWindowOnly)) ? noErr : procNotFound;
}

std::uint32_t getCurrentEventButtonState() { return sim::Desktop::current().pressedMouseButtons(); }
std::uint32_t getCurrentButtonState() { return sim::Desktop::current().pressedMouseButtons(); }

} // namespace carbon
