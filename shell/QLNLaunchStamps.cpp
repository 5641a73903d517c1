/*
 * Takes the stored values into a snapshot once and decides from that snapshot alone, so the caller
 * must write any new count itself.
 */
#include "shell/QLNLaunchStamps.h"

#include <algorithm>

QLNLaunchStamps QLNLaunchStamps::read(ns::UserDefaults& defaults) {
    QLNLaunchStamps s;
    s.didLaunchTime = defaults.objectForKey(kDidLaunchTime);
    s.didSucceedLaunchTime = defaults.objectForKey(kDidSucceedLaunchTime);
    s.noCrashCheck = defaults.boolForKey(kNoCrashCheck);
    // No count is below none; a negative one would allow resets without end.
    s.didResetTCC = std::max<std::int64_t>(0, defaults.integerForKey(kDidResetTCC));
    return s;
}

bool QLNLaunchStamps::shouldResetPrivacy() const {
    if (!didLaunchTime || noCrashCheck) return false;
    const float launched = didLaunchTime->floatValue();
    // Without a success stamp any positive launch stamp is newer; counts 0, 1 and 2 then allow a
    // reset and 3 does not.
    const float succeeded = didSucceedLaunchTime ? didSucceedLaunchTime->floatValue() : 0.0f;
    return launched > succeeded && didResetTCC <= kLastCountBeforeReset;
}
