#pragma once
// The operating-system version flags the application delegate sets once at
// launch and every subsystem reads. A flag for 10.x means that version or
// later; runningOn_10_8 means exactly 10.8, and the three flags for 11, 12
// and 13 each mean that major version only. Pairs of names are twins that
// are always set together.

struct QLNOSVersionFlags {
    bool runningOnLion = false, runningOn_10_7 = false;
    bool runningOnMountainLion = false, runningOn_10_8 = false;
    bool runningOnMavericks = false, runningOn_10_9 = false;
    bool runningOnYosemite = false, runningOn_10_10 = false;
    bool runningOnElCapitan = false, runningOn_10_11 = false;
    bool runningOnSierra = false, runningOn_10_12 = false;
    bool runningOnHighSierra = false, runningOn_10_13 = false;
    bool runningOnMojave = false, runningOn_10_14 = false;
    bool runningOnCatalina = false, runningOn_10_15 = false;
    bool runningOn_11_0 = false;
    bool runningOn_12_0 = false;
    bool runningOn_13_0 = false;

    static QLNOSVersionFlags forVersion(long majorVersion, long minorVersion);

    friend bool operator==(const QLNOSVersionFlags&, const QLNOSVersionFlags&) = default;
};
