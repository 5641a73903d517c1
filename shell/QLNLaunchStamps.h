#pragma once
// The stamps the start-up leaves in the settings: when a launch began and
// when it got past its first seconds. A launch stamp newer than the success
// stamp means the previous launch died early, which is how a broken privacy
// permission shows; the crash check then has the permissions reset, at most
// three times in the program's life.
//
// The two stamps are compared in single precision: stamps less than one
// step of a float apart (64 s for dates between 2018 and 2035) count as
// equal, that is as a launch that succeeded.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <cstdint>
#include <optional>
#include <string_view>

struct QLNLaunchStamps {
    static constexpr std::string_view kDidLaunchTime = "QLNDidLaunchTime";
    static constexpr std::string_view kDidSucceedLaunchTime = "QLNDidSucceedLaunchTime";
    static constexpr std::string_view kDidResetTCC = "QLNDidResetTCC";
    static constexpr std::string_view kNoCrashCheck = "QLNNoCrashCheck";
    // Resets are made while the counter stands at most here.
    static constexpr std::int64_t kLastCountBeforeReset = 2;

    std::optional<ns::Value> didLaunchTime;
    std::optional<ns::Value> didSucceedLaunchTime; // absent reads as 0
    bool noCrashCheck = false;
    std::int64_t didResetTCC = 0;

    static QLNLaunchStamps read(ns::UserDefaults& defaults);

    // Whether the previous launch did not reach its success stamp and a
    // reset may still be made.
    bool shouldResetPrivacy() const;
};
