/*
 * Runs modal alerts against a simulated user whose answers are queued beforehand, so that no test
 * waits for a person. Each alert takes the next queued answer when it comes up, matches it to a
 * button title and returns the code for that button; with no usable answer it takes the default
 * button and logs that. The simulated user keeps a record of each alert, which the tests read back
 * along with the log. Answers must be queued before the alert runs. Other tests cover what the
 * main queue and timers do meanwhile, nested alerts and the older panel function.
 */
#include "platform/appkit/Alert.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;

namespace {

// Looks up the current desktop on each call instead of keeping a reference, so it follows the
// desktop if that is replaced.
sim::User& user() { return sim::Desktop::current().user(); }

class AlertTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        user().setAlertObserver({});
    }
    void TearDown() override {
        // An observer may hold references to a test's local variables, as the one in
        // ObserverHearsEachAnsweredAlert does, so it must not outlive the test.
        user().setAlertObserver({});
        SimDesktopFixture::TearDown();
    }

    // The order of adding decides the return codes: OK gives the first, Cancel the second and
    // Later the third.
    static Alert threeButtons() {
        Alert a;
        a.setMessageText("Restart Quillane");
        a.setInformativeText("You may have to restart Quillane.");
        a.addButtonWithTitle("OK");
        a.addButtonWithTitle("Cancel");
        a.addButtonWithTitle("Later");
        return a;
    }
};

// The answers run from the last button to the first, so an alert that ignored the queue and took
// its default would fail at the first check.
TEST_F(AlertTest, ScriptedAnswersPickTheirButtonInTurn) {
    user().scriptAlertAnswer("Later");
    user().scriptAlertAnswer("Cancel");
    user().scriptAlertAnswer("OK");
    EXPECT_EQ(threeButtons().runModal(), AlertThirdButtonReturn);
    EXPECT_EQ(threeButtons().runModal(), AlertSecondButtonReturn);
    EXPECT_EQ(threeButtons().runModal(), AlertFirstButtonReturn);
    EXPECT_EQ(user().scriptedAlertAnswersLeft(), 0u);
    EXPECT_TRUE(logLines().empty());

    const auto shown = user().shownAlerts();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, "Restart Quillane");
    EXPECT_EQ(shown[0].message, "You may have to restart Quillane.");
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Cancel", "Later"}));
    EXPECT_EQ(shown[0].answer, "Later");
    EXPECT_TRUE(shown[0].scripted);
    EXPECT_EQ(shown[1].answer, "Cancel");
    EXPECT_EQ(shown[2].response, AlertFirstButtonReturn);
}

TEST_F(AlertTest, WithoutAUsableAnswerTheDefaultButtonIsTakenAndLogged) {
    struct Case {
        const char* name;
        const char* scripted; // nullptr: no answer queued
        const char* logLine;
    };
    const Case cases[] = {
        {"no answer", nullptr,
         "Alert \"Restart Quillane\": no answer given; took the default button \"OK\""},
        {"unknown button", "Quit",
         "Alert \"Restart Quillane\" has no button \"Quit\"; took the default button \"OK\""},
        {"wrong case is unknown", "cancel",
         "Alert \"Restart Quillane\" has no button \"cancel\"; took the default button \"OK\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the user's records are emptied for each case, because the checks below
        // expect exactly one log line and one shown alert.
        clearLog();
        user().forget();
        if (c.scripted) user().scriptAlertAnswer(c.scripted);
        EXPECT_EQ(threeButtons().runModal(), AlertFirstButtonReturn);
        EXPECT_EQ(logLines(), std::vector<std::string>{c.logLine});
        ASSERT_EQ(user().shownAlerts().size(), 1u);
        EXPECT_EQ(user().shownAlerts()[0].answer, "OK");
        // The record holds the button that was taken, not the text that was queued, and this flag
        // tells a fallback to OK from a scripted OK.
        EXPECT_FALSE(user().shownAlerts()[0].scripted);
        EXPECT_EQ(user().scriptedAlertAnswersLeft(), 0u); // a bad answer is used up, not kept
    }
}

TEST_F(AlertTest, AnAlertWithoutButtonsHasOneOkButton) {
    Alert a;
    a.setMessageText("An Error Occured");
    user().scriptAlertAnswer("OK");
    EXPECT_EQ(a.runModal(), AlertFirstButtonReturn);
    EXPECT_EQ(user().shownAlerts().at(0).buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(user().shownAlerts().at(0).scripted);
}

TEST_F(AlertTest, ObserverHearsEachAnsweredAlert) {
    std::vector<sim::AlertRecord> heard;
    user().setAlertObserver([&](const sim::AlertRecord& r) { heard.push_back(r); });
    Alert a = threeButtons();
    a.setAlertStyle(AlertStyle::Informational);
    a.setIconName("littleqlnicon");
    user().scriptAlertAnswer("Cancel");
    a.runModal();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].answer, "Cancel");
    EXPECT_EQ(heard[0].response, AlertSecondButtonReturn);
    EXPECT_EQ(heard[0].style, AlertStyle::Informational);
    EXPECT_EQ(heard[0].iconName, "littleqlnicon");
}

TEST_F(AlertTest, ModalSessionServesTheMainQueueButNotDefaultModeTimers) {
    std::vector<std::string> ran;
    auto timer = Timer::scheduledTimer(0.001, false, [&](Timer&) { ran.push_back("default-timer"); });
    dispatchMain([&] { ran.push_back("main-queue"); });
    // Due after 5 s, while the clock moves by just 0.5 s in this test, so it must not appear in
    // either list.
    dispatchAfter(5, [&] { ran.push_back("later"); });
    sim::Desktop::current().clock().advance(0.5); // the timer is due, but only in the default mode

    const AbsoluteTime before = now();
    Alert a = threeButtons();
    a.runModal();
    EXPECT_EQ(ran, std::vector<std::string>{"main-queue"});
    EXPECT_EQ(now(), before); // answered at once: no time passes

    // Gives the default mode a turn without moving the clock. The timer that came due before the
    // alert fires now, so the modal session has delayed it and not lost it.
    RunLoop::main().runFor(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"main-queue", "default-timer"}));
}

TEST_F(AlertTest, AlertShownFromInsideAnotherTakesTheNextAnswer) {
    // The first alert claims its answer when it comes up; work it serves
    // shows a second one, which takes the answer after.
    dispatchMain([] {
        Alert inner;
        inner.setMessageText("Inner");
        inner.addButtonWithTitle("Yes");
        inner.addButtonWithTitle("No");
        inner.runModal();
    });
    // Cancel is no button of the inner alert and No is none of the outer one, so answers taken in
    // the wrong order would fall back to the default buttons and fail the checks.
    user().scriptAlertAnswer("Cancel");
    user().scriptAlertAnswer("No");
    EXPECT_EQ(threeButtons().runModal(), AlertSecondButtonReturn);
    const auto shown = user().shownAlerts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Restart Quillane"); // in the order they came up
    EXPECT_EQ(shown[0].answer, "Cancel");
    EXPECT_EQ(shown[1].title, "Inner");
    EXPECT_EQ(shown[1].answer, "No");
}

TEST_F(AlertTest, InformationalPanelAnswersWithTheOlderCodes) {
    struct Case {
        const char* alternate;
        const char* other;
        const char* answer;
        ModalResponse expected;
        std::vector<std::string> buttons;
    };
    // The code follows the role a button was passed in, not its place in the row. In the last case
    // Later is the second of two buttons and still gives AlertOtherReturn, where counting places
    // would give AlertAlternateReturn.
    const Case cases[] = {
        {"", "", "Quit", AlertDefaultReturn, {"Quit"}},
        {"Open", "", "Open", AlertAlternateReturn, {"Quit", "Open"}},
        {"Open", "Later", "Later", AlertOtherReturn, {"Quit", "Open", "Later"}},
        {"", "Later", "Later", AlertOtherReturn, {"Quit", "Later"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        user().forget();
        user().scriptAlertAnswer(c.answer);
        EXPECT_EQ(runInformationalAlertPanel("Quit Quillane", "Quillane can't work without the permissions.",
                                             "Quit", c.alternate, c.other),
                  c.expected);
        ASSERT_EQ(user().shownAlerts().size(), 1u);
        EXPECT_EQ(user().shownAlerts()[0].buttons, c.buttons);
        EXPECT_EQ(user().shownAlerts()[0].style, AlertStyle::Informational);
    }
}

} // namespace
