/*
 * Checks how a major and minor version number become a set of system flags. A table of supported
 * systems runs through one parameterised test, and a separate test covers older and unreadable
 * versions. Two kinds of flag are kept apart: those that mean this version or later, and those
 * that hold for a single version only.
 */
#include "shell/QLNOSVersionFlags.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct FlagCase {
    long major, minor;
    // These add up: a system that has a later one has the earlier ones too, so 10.15 sets all
    // three.
    bool atLeast10_13, atLeast10_14, atLeast10_15;
    // At most one of these is set, and the minor version plays no part: 12.3 sets only12.
    bool only11, only12, only13;
};

// GoogleTest finds this by its name and the argument's namespace, so it must stay beside FlagCase.
// Failures then read "12.3" and not a dump of bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.major << "." << c.minor; }

class OSVersionFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(OSVersionFlags, LaterOrEqualFlagsAndExactMajorFlags) {
    const FlagCase c = GetParam();
    const auto f = QLNOSVersionFlags::forVersion(c.major, c.minor);
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));

    // Every supported system is 10.12 or later and not exactly 10.8.
    for (bool flag : {f.runningOnLion, f.runningOnMavericks, f.runningOnYosemite, f.runningOnElCapitan,
                      f.runningOnSierra})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(f.runningOnMountainLion);

    EXPECT_EQ(f.runningOnHighSierra, c.atLeast10_13);
    EXPECT_EQ(f.runningOnMojave, c.atLeast10_14);
    EXPECT_EQ(f.runningOnCatalina, c.atLeast10_15);
    EXPECT_EQ(f.runningOn_11_0, c.only11);
    EXPECT_EQ(f.runningOn_12_0, c.only12);
    EXPECT_EQ(f.runningOn_13_0, c.only13);

    // The twins never disagree.
    EXPECT_EQ(f.runningOnLion, f.runningOn_10_7);
    // Both names of a flag are filled separately, so a change to one has to be made to the other.
    EXPECT_EQ(f.runningOnMountainLion, f.runningOn_10_8);
    EXPECT_EQ(f.runningOnMavericks, f.runningOn_10_9);
    EXPECT_EQ(f.runningOnYosemite, f.runningOn_10_10);
    EXPECT_EQ(f.runningOnElCapitan, f.runningOn_10_11);
    EXPECT_EQ(f.runningOnSierra, f.runningOn_10_12);
    EXPECT_EQ(f.runningOnHighSierra, f.runningOn_10_13);
    EXPECT_EQ(f.runningOnMojave, f.runningOn_10_14);
    EXPECT_EQ(f.runningOnCatalina, f.runningOn_10_15);
}

INSTANTIATE_TEST_SUITE_P(SupportedSystems, OSVersionFlags,
                         ::testing::Values(FlagCase{10, 12, false, false, false, false, false, false},
                                           FlagCase{10, 15, true, true, true, false, false, false},
                                           FlagCase{11, 0, true, true, true, true, false, false},
                                           FlagCase{12, 3, true, true, true, false, true, false},
                                           FlagCase{13, 0, true, true, true, false, false, true},
                                           // On 14 none of the three exact-major flags is set.
                                           FlagCase{14, 0, true, true, true, false, false, false}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "macOS10_12" and no dot.
                             return "macOS" + std::to_string(info.param.major) + "_" + std::to_string(info.param.minor);
                         });

TEST(OSVersionFlagsOlder, MountainLionIsExactAndMinorVersionsCountOnlyUnderTen) {
    const auto lion8 = QLNOSVersionFlags::forVersion(10, 8);
    EXPECT_TRUE(lion8.runningOnMountainLion);
    // 10.8 is later than 10.7, so the cumulative flag is set beside the exact one; 10.9 below then
    // drops the exact one.
    EXPECT_TRUE(lion8.runningOnLion);
    EXPECT_FALSE(lion8.runningOnMavericks);
    EXPECT_FALSE(QLNOSVersionFlags::forVersion(10, 9).runningOnMountainLion);
    // A major version above 10 counts as later than every 10.x whatever its minor.
    EXPECT_TRUE(QLNOSVersionFlags::forVersion(11, 0).runningOnCatalina);
    // An unreadable version (0.0) sets nothing.
    EXPECT_EQ(QLNOSVersionFlags::forVersion(0, 0), QLNOSVersionFlags{});
}

} // namespace
