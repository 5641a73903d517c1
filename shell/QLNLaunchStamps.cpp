#include "shell/QLNLaunchStamps.h"

QLNLaunchStamps QLNLaunchStamps::read(ns::UserDefaults& defaults) {
    QLNLaunchStamps s;
    s.didLaunchTime = defaults.objectForKey(kDidLaunchTime);
    s.didSucceedLaunchTime = defaults.objectForKey(kDidSucceedLaunchTime);
    s.noCrashCheck = defaults.boolForKey(kNoCrashCheck);
    s.didResetTCC = defaults.integerForKey(kDidResetTCC);
    return s;
}

bool QLNLaunchStamps::shouldResetPrivacy() const {
    if (!didLaunchTime || noCrashCheck) return false;
    const float launched = didLaunchTime->floatValue();
    const float succeeded = didSucceedLaunchTime ? didSucceedLaunchTime->floatValue() : 0.0f;
    return launched > succeeded && didResetTCC <= kLastCountBeforeReset;
}
