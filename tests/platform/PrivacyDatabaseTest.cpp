/*
 * Checks that permissions are kept per bundle identifier on the simulated desktop and that
 * launching the reset tool removes the right ones. A launched task waits on the main run loop, so
 * the run helper starts it, turns the loop and reads back the exit status. The tests then ask the
 * desktop for the remaining grants and for the argument lists of the programs it ran. A grant for
 * a second bundle, made before each test, shows whether a reset reached too far.
 */
#include "platform/accessibility/Accessibility.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Task.h"
#include "platform/quartz/ScreenCapture.h"

#include "tests/support/SimDesktopFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

class PrivacyDatabaseTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // The main run loop outlives a single test, so work left over from an earlier one would
        // otherwise run inside this test's first runFor.
        ns::RunLoop::main().discardPendingWork();
        desk().setPrivacyGranted("com.example.Other", sim::Desktop::kServiceAccessibility, true);
    }
    void TearDown() override {
        // The completion block in run() refers to a local variable, so nothing still queued may
        // run after the test has ended.
        ns::RunLoop::main().discardPendingWork();
        SimDesktopFixture::TearDown();
    }

    // Runs a task and answers its exit status once it ended.
    std::optional<int> run(const std::string& path, Args args) {
        std::optional<int> status;
        // The block only fills in status. If the task never ends, run() answers an empty optional,
        // which equals no exit status, so the caller's comparison fails.
        ns::Task::launchedTaskWithExecutable_arguments(path, std::move(args), [&](int s) { status = s; });
        EXPECT_FALSE(status) << "a task runs on its own, after the caller";
        ns::RunLoop::main().runFor(0);
        return status;
    }
};

TEST_F(PrivacyDatabaseTest, ThisProgramsPermissionsAreItsEntries) {
    EXPECT_TRUE(ax::isProcessTrusted());
    EXPECT_TRUE(cg::preflightScreenCaptureAccess());
    EXPECT_EQ(desk().privacyGrants("com.quillane.Quillane"), (Args{"Accessibility", "ScreenCapture"}));

    desk().setAccessibilityTrusted(false);
    EXPECT_FALSE(ax::isProcessTrusted());
    EXPECT_EQ(desk().privacyGrants("com.quillane.Quillane"), (Args{"ScreenCapture"}));

    // A new identifier for this program keeps its permissions.
    sim::AppSpec own = *desk().application(desk().ownPid());
    // Only the identifier changes in this copy. The grant must move to the new name and leave the
    // old one with an empty list, not appear under both.
    own.bundleIdentifier = "com.example.Renamed";
    desk().setOwnApplication(own);
    EXPECT_TRUE(desk().screenRecordingGranted());
    EXPECT_TRUE(desk().privacyGrants("com.quillane.Quillane").empty());
    EXPECT_EQ(desk().privacyGrants("com.example.Renamed"), (Args{"ScreenCapture"}));
}

TEST_F(PrivacyDatabaseTest, TheResetToolForgetsOneBundlesPermissionsOnly) {
    EXPECT_EQ(run("/usr/bin/tccutil", {"reset", "All", "com.quillane.Quillane"}), 0);
    EXPECT_FALSE(desk().accessibilityTrusted());
    EXPECT_FALSE(desk().screenRecordingGranted());
    EXPECT_TRUE(desk().privacyGranted("com.example.Other", sim::Desktop::kServiceAccessibility));
    EXPECT_EQ(desk().privacyResetCount(), 1);
    EXPECT_EQ(desk().programsRun(), (std::vector<Args>{{"/usr/bin/tccutil", "reset", "All", "com.quillane.Quillane"}}));

    // One service, every bundle.
    desk().setScreenRecordingGranted(true);
    EXPECT_EQ(run("/usr/bin/tccutil", {"reset", "Accessibility"}), 0);
    EXPECT_FALSE(desk().privacyGranted("com.example.Other", sim::Desktop::kServiceAccessibility));
    EXPECT_TRUE(desk().screenRecordingGranted());
}

TEST_F(PrivacyDatabaseTest, ArgumentsReachTheProgramWholeAndAreNeverReadByAShell) {
    // A bundle identifier that a shell would split and run: here it is one
    // argument, names no bundle, and nothing else happens.
    const std::string hostile = "com.quillane.Quillane; rm -rf ~ $(reboot) `id`";
    EXPECT_EQ(run("/usr/bin/tccutil", {"reset", "All", hostile}), 0);
    EXPECT_TRUE(desk().accessibilityTrusted());
    ASSERT_EQ(desk().programsRun().size(), 1u);
    EXPECT_EQ(desk().programsRun()[0], (Args{"/usr/bin/tccutil", "reset", "All", hostile}));

    // A command line is not a program.
    EXPECT_EQ(run("/bin/sh", {"-c", "tccutil reset All com.quillane.Quillane"}), 127);
    // The whole string is taken as the path of one program, spaces included, so it is not found
    // either.
    EXPECT_EQ(run("tccutil reset All com.quillane.Quillane", {}), 127);
    EXPECT_TRUE(desk().accessibilityTrusted());
    EXPECT_TRUE(ns::logContains("/bin/sh: no such program"));
}

TEST_F(PrivacyDatabaseTest, ArgumentsTheToolDoesNotAcceptChangeNothing) {
    EXPECT_EQ(run("/usr/bin/tccutil", {}), 64);
    EXPECT_EQ(run("/usr/bin/tccutil", {"forget", "All"}), 64);
    EXPECT_EQ(run("/usr/bin/tccutil", {"reset", "Camera", "com.quillane.Quillane"}), 64);
    // Even a valid reset is refused as a whole when one argument too many follows it.
    EXPECT_EQ(run("/usr/bin/tccutil", {"reset", "All", "com.quillane.Quillane", "more"}), 64);
    EXPECT_TRUE(desk().accessibilityTrusted());
    EXPECT_TRUE(desk().screenRecordingGranted());
}

} // namespace
