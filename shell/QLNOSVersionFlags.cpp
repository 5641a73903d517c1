/*
 * Derives the flags from the two numbers alone, without asking the system, so the same version
 * gives the same flags on whatever machine it runs.
 */
#include "shell/QLNOSVersionFlags.h"

QLNOSVersionFlags QLNOSVersionFlags::forVersion(long major, long minor) {
    // A major version above 10 passes whatever its minor: 12.0 passes for x = 15, although 0 is
    // below 15.
    auto atLeast10 = [&](long x) { return major > 10 || (major == 10 && minor >= x); };
    QLNOSVersionFlags f;
    f.runningOnLion = f.runningOn_10_7 = atLeast10(7);
    f.runningOnMountainLion = f.runningOn_10_8 = major == 10 && minor == 8;
    f.runningOnMavericks = f.runningOn_10_9 = atLeast10(9);
    f.runningOnYosemite = f.runningOn_10_10 = atLeast10(10);
    f.runningOnElCapitan = f.runningOn_10_11 = atLeast10(11);
    f.runningOnSierra = f.runningOn_10_12 = atLeast10(12);
    f.runningOnHighSierra = f.runningOn_10_13 = atLeast10(13);
    f.runningOnMojave = f.runningOn_10_14 = atLeast10(14);
    f.runningOnCatalina = f.runningOn_10_15 = atLeast10(15);
    f.runningOn_11_0 = major == 11;
    f.runningOn_12_0 = major == 12;
    f.runningOn_13_0 = major == 13;
    return f;
}
