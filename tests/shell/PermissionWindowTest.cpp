/*
 * Drives the permission window's controller on a simulated desktop and checks which page it
 * selects, where its window stands and what closing it does. A test sets the simulated grants
 * first and calls show() after that, because the controller picks its page from the state it
 * finds. Later changes reach it by a posted notification or by its own polling, so tests advance
 * the run loop with runFor before they look again. The fixture holds one controller at a time and
 * lets go of it before the base fixture is torn down.
 */
#include "platform/appkit/TabView.h"
#include "shell/QLNAccessibilityWarningWC.h"
#include "tests/shell/StartUpFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::Contains;

namespace test {
namespace {

class PermissionWindowTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        // The window's own launch-time showing would be a second one.
        defaults().setBool_forKey(true, "MVLDidCheckScreenRecording");
        // The handler tells screen capture is permitted by the Finder's
        // window names in the window list.
        addWindow(addApp("Finder", "com.apple.finder"), "Downloads", {1200, 600, 200, 150});
    }
    void TearDown() override {
        // Dropped first, so that the fixture's hold on the controller, with its window and timer,
        // ends before the base tear-down.
        controller.reset();
        StartUpFixture::TearDown();
    }

    // A controller as the delegate makes one, its window loaded and shown.
    QLNAccessibilityWarningWC& show() {
        controller = QLNAccessibilityWarningWC::accessibilityWarningWC();
        controller->showWindow(nullptr);
        return *controller;
    }
    ns::Rect frame() { return controller->window()->frame(); }
    void pressPaneButton() {
        controller->openAccessibilityPane(nullptr);
        runFor(0.3); // the move aside is animated
    }

    std::shared_ptr<QLNAccessibilityWarningWC> controller;
};

TEST_F(PermissionWindowTest, TrustedWithScreenCaptureShowsTheLastPageAtOnce) {
    // Undoes the value from SetUp, so that the true read below can come from the controller alone.
    defaults().setBool_forKey(false, "MVLDidCheckScreenRecording");
    auto& c = show();
    EXPECT_EQ(c.windowNibName(), "QLNAccessibilityWarningWC13");
    EXPECT_EQ(c.selectedPage(), "2");
    EXPECT_TRUE(defaults().boolForKey("MVLDidCheckScreenRecording"));
    EXPECT_TRUE(c.accessibilityEnabled);
    EXPECT_EQ(c.window()->level(), ns::kFloatingWindowLevel);
    EXPECT_TRUE(c.isWindowVisible());
    // Centred on the screen.
    const ns::Rect f = frame();
    // 720 is the middle of a screen 1440 points wide; one point of slack allows for a rounded
    // origin.
    EXPECT_NEAR(f.midX(), 720, 1);
}

TEST_F(PermissionWindowTest, BeforeCatalinaATrustedProcessHasNoScreenRecordingStep) {
    desk().setOSVersion("10.14.6");
    // Refused on purpose: reaching page 2 all the same shows that the refusal plays no part on
    // this system.
    desk().setScreenRecordingGranted(false);
    auto& c = show();
    EXPECT_EQ(c.windowNibName(), "QLNAccessibilityWarningWC");
    EXPECT_EQ(c.selectedPage(), "2");
}

TEST_F(PermissionWindowTest, AGrantWhileTheWindowSitsBesideTheSettingsMovesItBackThenAsksForScreenRecording) {
    desk().setAccessibilityTrusted(false);
    desk().setScreenRecordingGranted(false);
    auto& c = show();
    EXPECT_EQ(c.selectedPage(), "1");
    const ns::Rect start = frame();

    pressPaneButton();
    EXPECT_THAT(desk().openedURLs(), Contains(QLNAccessibilityWarningWC::kAccessibilityPaneURL));
    // Beside the settings: 30 points from the left, its top 50 below the screen's top.
    EXPECT_EQ(frame().origin, (ns::Point{30, 900 - start.height() - 50}));
    EXPECT_EQ(frame().size, start.size);

    desk().setAccessibilityTrusted(true); // no notification: the poll notices it
    runFor(0.5);
    EXPECT_EQ(c.selectedPage(), "Screenrecording");
    runFor(0.3); // the move back is animated
    EXPECT_EQ(frame(), start);
    EXPECT_EQ(c.window()->level(), ns::kNormalWindowLevel);

    // Counted just before the step, so that requests made earlier while the window was up do not
    // matter.
    const int requests = desk().screenRecordingRequestCount();
    c.screenRecordingContinue(nullptr);
    EXPECT_EQ(c.selectedPage(), "2");
    EXPECT_TRUE(defaults().boolForKey("MVLDidCheckScreenRecording"));
    EXPECT_THAT(desk().openedURLs(), Contains(QLNAccessibilityWarningWC::kScreenRecordingPaneURL));
    runFor(0.1);
    EXPECT_EQ(desk().screenRecordingRequestCount(), requests) << "the probe waits 200 ms";
    runFor(0.2);
    EXPECT_EQ(desk().screenRecordingRequestCount(), requests + 1);
    // Screen capture is still refused here, so a further second of polling must not bring the step
    // back.
    runFor(1);
    EXPECT_EQ(c.selectedPage(), "2") << "the step was gone through";
}

TEST_F(PermissionWindowTest, AGrantWithoutThePaneButtonLeavesTheWindowWhereItIs) {
    desk().setAccessibilityTrusted(false);
    auto& c = show();
    const ns::Rect start = frame();
    desk().setAccessibilityTrusted(true);
    ns::NotificationCenter::distributedCenter().post(QLNAccessibilityWarningWC::kAccessibilityNotification);
    // The run loop has not been advanced since the grant, so the poll cannot be what changed the
    // page.
    EXPECT_EQ(c.selectedPage(), "2") << "the notification is noticed at once";
    EXPECT_EQ(frame(), start);
}

TEST_F(PermissionWindowTest, LosingThePermissionReturnsToTheFirstPage) {
    auto& c = show();
    ASSERT_EQ(c.selectedPage(), "2");
    desk().setAccessibilityTrusted(false);
    runFor(0.6);
    EXPECT_EQ(c.selectedPage(), "1");
    EXPECT_FALSE(c.accessibilityEnabled);
}

TEST_F(PermissionWindowTest, ClosingAsksWhileThePermissionIsMissing) {
    struct Case {
        bool trusted;
        const char* answer; // null: no question
        bool open;
        bool quits;
    };
    // One row for a process that has the permission, and one for each answer to the question asked
    // when it has not.
    for (const Case& k : {Case{true, nullptr, false, false}, Case{false, "Cancel", true, false},
                          Case{false, "Yes, Quit Quillane", true, true}}) {
        SCOPED_TRACE(k.answer ? k.answer : "trusted");
        auto& d = launch();
        desk().setAccessibilityTrusted(k.trusted);
        desk().setAccessibilityAPIEnabled(false);
        desk().user().forget();
        // Queued before the close, because the question is shown and answered within that call.
        if (k.answer) desk().user().scriptAlertAnswer(k.answer);
        auto& c = show();
        c.closeWindowWithMessage(nullptr);
        const auto alerts = desk().user().shownAlerts();
        if (k.answer) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Quit Quillane");
            EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Yes, Quit Quillane", "Cancel"}));
            EXPECT_EQ(alerts[0].style, ns::AlertStyle::Informational);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        // Visibility is compared where the application lives on; the quitting row is judged by its
        // termination.
        if (!k.quits) {
            EXPECT_EQ(c.isWindowVisible(), k.open);
        }
        EXPECT_EQ(ns::Application::shared().isTerminated(), k.quits);
        (void)d;
    }
}

TEST_F(PermissionWindowTest, TheWatchStopsWhenTheWindowCloses) {
    auto& c = show();
    ASSERT_TRUE(c.accessibilityTimer);
    c.close();
    EXPECT_FALSE(c.accessibilityTimer);
    desk().setAccessibilityTrusted(false);
    // Both ways of noticing a change are tried after the close: the notification here, and a
    // second of run loop for the poll.
    ns::NotificationCenter::distributedCenter().post(QLNAccessibilityWarningWC::kAccessibilityNotification);
    runFor(1);
    EXPECT_EQ(c.selectedPage(), "2");
}

TEST_F(PermissionWindowTest, StartUsingOpensTheSettingsAndCloses) {
    auto& d = launch();
    auto& c = show();
    // The count is taken after the launch and the showing, so the test measures the button's own
    // effect.
    const int before = d.preferencesOpened;
    c.startUsingMVL(nullptr);
    EXPECT_EQ(d.preferencesOpened, before + 1);
    EXPECT_FALSE(c.isWindowVisible());
}

} // namespace
} // namespace test
