/*
 * Translates between process identifiers and two-part serial numbers, asking the backend on each
 * call whether the process still runs. Nothing is cached here.
 */
#include "platform/carbon/ProcessManager.h"

#include "platform/carbon/Backend.h"
#include "platform/carbon/MouseButtonState.h"

namespace carbon {

namespace {
// Serial numbers are made from process identifiers one to one.
constexpr std::uint32_t kHigh = 0;
} // namespace

OSStatus getProcessForPID(ns::ProcessIdentifier pid, ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    if (!backend().isProcessRunning(pid)) return procNotFound;
    *psn = {kHigh, static_cast<std::uint32_t>(pid)};
    return noErr;
}

OSStatus getProcessPID(const ProcessSerialNumber& psn, ns::ProcessIdentifier* pid) {
    if (!pid) return paramErr;
    // The low half carries the identifier: process 412 is {0, 412}, and {1, 412} is refused as
    // procNotFound.
    const ns::ProcessIdentifier p = static_cast<ns::ProcessIdentifier>(psn.lowLongOfPSN);
    if (psn.highLongOfPSN != kHigh || !backend().isProcessRunning(p)) return procNotFound;
    *pid = p;
    return noErr;
}

OSStatus getFrontProcess(ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    auto front = backend().frontProcess();
    if (!front) return procNotFound;
    // Goes through the running check again, so a front process that has just ended gives
    // procNotFound.
    return getProcessForPID(*front, psn);
}

OSStatus setFrontProcessWithOptions(const ProcessSerialNumber& psn, std::uint32_t options) {
    ns::ProcessIdentifier pid = 0;
    if (OSStatus s = getProcessPID(psn, &pid); s != noErr) return s;
    // Without the front-window-only bit all windows come forward. A refusal by the backend is also
    // reported as procNotFound.
    return backend().setFrontProcess(pid, !(options & kSetFrontProcessFrontWindowOnly)) ? noErr : procNotFound;
}

std::uint32_t getCurrentEventButtonState() { return backend().mouseButtonState(); }
std::uint32_t getCurrentButtonState() { return backend().mouseButtonState(); }

} // namespace carbon
