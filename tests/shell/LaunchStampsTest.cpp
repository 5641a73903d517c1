/*
 * Checks when the launch stamps call for a reset of the privacy permissions: when the last launch
 * is newer than the last one that succeeded, the check is not switched off and fewer than three
 * resets were made. A table of cases sets the stamps directly and asks shouldResetPrivacy; a
 * second test writes them to the user defaults and takes them back through read. The stamps are
 * compared with the precision of a float, which the close times in the table are chosen to show.
 */
#include "shell/QLNLaunchStamps.h"

#include "platform/foundation/Clock.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Absolute times of December 2026, where one step of a float is 64 s:
// 819277184 is a multiple of 64, so 819277184 + 31 still rounds down to it
// and 819277184 + 33 up to the next step.
constexpr double kStep = 819277184;

struct StampCase {
    const char* what;
    std::optional<double> launch;
    std::optional<double> success;
    bool noCrashCheck;
    std::int64_t resets;
    bool reset;
};

void PrintTo(const StampCase& c, std::ostream* os) { *os << c.what; }

class CrashCheck : public ::testing::TestWithParam<StampCase> {};

TEST_P(CrashCheck, ResetsOnlyAfterALaunchThatDidNotSucceed) {
    const StampCase c = GetParam();
    QLNLaunchStamps s;
    if (c.launch) s.didLaunchTime = ns::Value(*c.launch);
    if (c.success) s.didSucceedLaunchTime = ns::Value(*c.success);
    s.noCrashCheck = c.noCrashCheck;
    s.didResetTCC = c.resets;
    EXPECT_EQ(s.shouldResetPrivacy(), c.reset) << c.what;
}

// Rounding decides the close cases. kStep + 26 and kStep + 6 both become kStep, so 20 s count as
// equal; kStep + 40 becomes kStep + 64 while kStep + 30 becomes kStep, so 10 s count as newer.
INSTANTIATE_TEST_SUITE_P(
    Stamps, CrashCheck,
    ::testing::Values(
        StampCase{"first launch ever", std::nullopt, std::nullopt, false, 0, false},
        StampCase{"launched once, died before the success stamp", kStep + 10, std::nullopt, false, 0, true},
        StampCase{"normal run: success 4 s after the launch", kStep - 3600, kStep - 3596, false, 0, false},
        StampCase{"died an hour after the last good launch", kStep + 3600, kStep, false, 0, true},
        StampCase{"100 s apart: different floats", kStep + 100, kStep, false, 0, true},
        StampCase{"20 s apart within one float step: equal", kStep + 26, kStep + 6, false, 0, false},
        StampCase{"10 s apart across a step boundary: newer", kStep + 40, kStep + 30, false, 0, true},
        StampCase{"switched off", kStep + 3600, kStep, true, 0, false},
        StampCase{"third reset still allowed", kStep + 3600, kStep, false, 2, true},
        StampCase{"three resets made: never again", kStep + 3600, kStep, false, 3, false},
        StampCase{"launch stamp of 0 is not newer than none", 0.0, std::nullopt, false, 0, false}),
    [](const ::testing::TestParamInfo<StampCase>& info) {
        // Test names may hold only letters, digits and underscores and must differ within the
        // suite, so each run of other characters becomes one underscore: "switched off" gives
        // switched_off.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
            else if (!name.empty() && name.back() != '_') name += '_';
        return name;
    });

// The stamps are read from the running program's defaults.
class LaunchStampsRead : public test::SimDesktopFixture {};

TEST_F(LaunchStampsRead, ReadsTheKeysAsTheDefaultsHoldThem) {
    test::TemporaryHome home;
    auto& defaults = ns::UserDefaults::standard();
    EXPECT_FALSE(QLNLaunchStamps::read(defaults).didLaunchTime);

    defaults.setDouble_forKey(kStep + 3600, QLNLaunchStamps::kDidLaunchTime);
    defaults.setDouble_forKey(kStep, QLNLaunchStamps::kDidSucceedLaunchTime);
    defaults.setInteger_forKey(1, QLNLaunchStamps::kDidResetTCC);
    const auto s = QLNLaunchStamps::read(defaults);
    ASSERT_TRUE(s.didLaunchTime);
    // The stamp is read in full: rounded to a float it would be kStep + 3584, so the rounding
    // belongs to the comparison and not to the reading.
    EXPECT_EQ(s.didLaunchTime->doubleValue(), kStep + 3600);
    EXPECT_EQ(s.didResetTCC, 1);
    EXPECT_FALSE(s.noCrashCheck);
    EXPECT_TRUE(s.shouldResetPrivacy());

    defaults.setBool_forKey(true, QLNLaunchStamps::kNoCrashCheck);
    EXPECT_FALSE(QLNLaunchStamps::read(defaults).shouldResetPrivacy());
}

} // namespace
