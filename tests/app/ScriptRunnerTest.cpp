/*
 * Runs script text against the built-in desktop without starting the whole program, and checks
 * what the commands cause: input events, the passing of time and lines of output. The fixture
 * installs the desktop, builds an application on its backends and records every input event that
 * the desktop reports. Time is the simulation's own, so durations can be compared almost exactly.
 * Work scheduled before a run is carried out while the script waits.
 */
#include "app/BuiltInDesktop.h"
#include "app/DesktopSetup.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Desktop.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

namespace {

using namespace quillane;

// Ties three things together for a test: the installed desktop, an application that works on it,
// and a record of the input events since SetUp.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        installDesktop(builtInDesktop());
        // Has to come after the desktop is installed, because the backends are taken from the
        // current one.
        application_.emplace(sim::Desktop::current().backends());
        sim::Desktop::current().addInputListener([this](const sim::InputEvent& e) { events_.push_back(e); });
    }
    void TearDown() override {
        // The application goes first because it was built on the backends of the desktop that the
        // next line removes.
        application_.reset();
        sim::Desktop::install(nullptr);
    }

    int run(const std::string& text) {
        return test::parseAndRun(text, out_, "/tmp");
    }

    // Optional, so that it can be built after the desktop is there and destroyed before the
    // desktop goes, instead of living exactly as long as the fixture.
    std::optional<ns::Application> application_;
    std::vector<sim::InputEvent> events_;
    std::ostringstream out_;
};

TEST_F(ScriptRunnerTest, KeyChordsPressTheirModifiersAroundTheKeyAndLeaveHeldOnesDown) {
    // Command is held from outside the chord while control and option belong to it, so the key
    // itself must arrive with all three flags set.
    run("hold cmd\nkey ctrl+opt+left\nrelease cmd\n");
    std::vector<std::pair<sim::EventType, sim::EventFlags>> seen;
    int keyDowns = 0;
    for (const auto& e : events_) {
        if (e.type == sim::EventType::KeyDown) {
            ++keyDowns;
            EXPECT_EQ(e.keyCode, 123);
            // The mask drops flag bits that depend on the device, so only the modifiers themselves
            // are compared.
            EXPECT_EQ(e.flags & sim::kDeviceIndependentFlagsMask,
                      sim::kFlagCommand | sim::kFlagControl | sim::kFlagOption);
        }
    }
    // Four keys go down in all, but only one is a KeyDown event: modifiers show up as
    // FlagsChanged.
    EXPECT_EQ(keyDowns, 1);
    ASSERT_FALSE(events_.empty());
    EXPECT_EQ(events_.back().type, sim::EventType::FlagsChanged);
    // The chord let go of its own two modifiers and the script released the held one, so nothing
    // may be left down.
    EXPECT_EQ(sim::Desktop::current().modifierFlags() & sim::kDeviceIndependentFlagsMask, 0u);
}

TEST_F(ScriptRunnerTest, KeyAfterHoldKeepsTheHeldModifierDown) {
    // There is no release in the script. The chord must take back its own command key and leave
    // shift, which it did not press.
    run("hold shift\nkey cmd+a\n");
    EXPECT_EQ(sim::Desktop::current().modifierFlags() & sim::kDeviceIndependentFlagsMask, sim::kFlagShift);
}

TEST_F(ScriptRunnerTest, DragSendsItsStepsTenMillisecondsApartThenWaitsHalfASecond) {
    const double start = ns::now();
    // The last number is the count of steps. The pointer travels 100 right and 100 down, which
    // takes the window from 100 100 to 200 200.
    run("drag 400 110 500 210 4\n");
    std::vector<sim::InputEvent> drags;
    for (const auto& e : events_)
        if (e.type == sim::EventType::LeftMouseDragged) drags.push_back(e);
    ASSERT_EQ(drags.size(), 4u);
    // The last step must land exactly on the end point, or the window would stop short of it.
    EXPECT_EQ(drags.back().location, (ns::Point{500, 210}));
    // Seconds since 2001 are so large that a double resolves them only to about 1e-7, so a
    // difference of 0.01 is met within a tolerance, not exactly.
    EXPECT_NEAR(drags[1].timestamp - drags[0].timestamp, 0.01, 1e-6); // the clock counts from 2001
    EXPECT_NEAR(ns::now() - start, 0.04 + 0.5, 1e-6);
    // The button is released before the half second begins, and the wait itself sends no further
    // input.
    EXPECT_EQ(events_.back().type, sim::EventType::LeftMouseUp);
    // The title bar of "Notes.txt" was under the press: the window followed.
    EXPECT_NE(out_.str().find("moved window "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("\"Editor\" \"Notes.txt\" 200 200 800 600"), std::string::npos) << out_.str();
}

TEST_F(ScriptRunnerTest, OtherButtonsAndFocusChangesAreReported) {
    // The right button shows in the recorded events. The focus shows only in the output, once for
    // the application that came to the front and once for its window.
    run("move 900 500\ndown right\nup right\nfocus \"bash\"\n");
    int rightDown = 0;
    for (const auto& e : events_) rightDown += e.type == sim::EventType::RightMouseDown;
    EXPECT_EQ(rightDown, 1);
    EXPECT_NE(out_.str().find("frontmost \"Terminal\"\n"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("focused window "), std::string::npos) << out_.str();
}

TEST_F(ScriptRunnerTest, AlertsAndLogLinesArePrintedAsTheyHappen) {
    // Something the program will do later: log, then ask the user.
    ns::dispatchAfter(0.5, [] {
        ns::log("about to ask");
        ns::Alert a;
        a.setMessageText("Quit anyway?");
        a.setInformativeText("The store could not be saved.");
        a.addButtonWithTitle("Quit");
        a.addButtonWithTitle("Cancel");
        a.runModal();
    });
    // The answer is given ahead of time, because the alert is modal and opens in the middle of the
    // wait, when no further command can be read.
    const int status = run("answer \"Cancel\"\nwait 1\n");
    const std::string out = out_.str();
    EXPECT_EQ(status, 0) << out;
    const auto logLine = out.find("log: about to ask\n");
    const auto alertLine =
        out.find("alert \"Quit anyway?\" \"The store could not be saved.\" buttons \"Quit\" \"Cancel\": answered \"Cancel\"\n");
    EXPECT_NE(logLine, std::string::npos) << out;
    EXPECT_NE(alertLine, std::string::npos) << out;
    // Both lines must come after the echo of the wait that let them happen, and in the order of
    // the calls: output is written at once, not collected until the command ends.
    EXPECT_LT(out.find("> wait 1"), logLine);
    EXPECT_LT(logLine, alertLine);
}

} // namespace
