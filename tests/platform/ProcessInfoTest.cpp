/*
 * Sets version strings on the simulated desktop and checks what ProcessInfo makes of them: the
 * three numbers, and the at-least comparison. A part the text leaves out counts as zero, and a
 * text that does not parse gives the zero version, fails the comparison and leaves a line in the
 * log.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessInfo.h"

#include "tests/support/SimDesktopFixture.h"

namespace {

using ns::OperatingSystemVersion;
using ns::ProcessInfo;

class ProcessInfoTest : public test::SimDesktopFixture {};

TEST_F(ProcessInfoTest, VersionOfTheDesktop) {
    struct Case {
        const char* text;
        OperatingSystemVersion version;
    };
    const Case cases[] = {
        {"14.0", {14, 0, 0}}, {"10.15.7", {10, 15, 7}}, {"13", {13, 0, 0}}, {"12.6.1", {12, 6, 1}},
    };
    for (const Case& c : cases) {
        desk().setOSVersion(c.text);
        EXPECT_EQ(ProcessInfo::operatingSystemVersion(), c.version) << c.text;
    }
}

TEST_F(ProcessInfoTest, AtLeast) {
    desk().setOSVersion("10.15.7");
    EXPECT_TRUE(ProcessInfo::isOperatingSystemAtLeastVersion({10, 15, 0}));
    // The parts compare as numbers: as text, 10.9 would sort after 10.15.
    EXPECT_TRUE(ProcessInfo::isOperatingSystemAtLeastVersion({10, 9, 0}));
    EXPECT_FALSE(ProcessInfo::isOperatingSystemAtLeastVersion({10, 15, 8}));
    EXPECT_FALSE(ProcessInfo::isOperatingSystemAtLeastVersion({11, 0, 0}));
    desk().setOSVersion("11.0");
    EXPECT_TRUE(ProcessInfo::isOperatingSystemAtLeastVersion({10, 15, 7}));
}

TEST_F(ProcessInfoTest, UnreadableVersionPassesNoTest) {
    for (const char* text : {"", "fourteen", "14.", "14..1", "1.2.3.4", "14.0b"}) {
        // The log is emptied for each text, so the message found below comes from this one and not
        // from an earlier round.
        ns::clearLog();
        desk().setOSVersion(text);
        EXPECT_EQ(ProcessInfo::operatingSystemVersion(), OperatingSystemVersion{}) << text;
        EXPECT_FALSE(ProcessInfo::isOperatingSystemAtLeastVersion({10, 0, 0})) << text;
        EXPECT_TRUE(ns::logContains("Unreadable operating-system version")) << text;
    }
}

} // namespace
