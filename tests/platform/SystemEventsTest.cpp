// What the desktop tells the program of its own accord reaches the program's
// centres as the system's notifications, and reaches nobody once the program
// has ended.

#include "platform/foundation/NotificationCenter.h"
#include "platform/sim/SystemDefaults.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

// Shared by the first two tests. The observers capture this and write into heard, so the order of
// its lines is the order in which the notifications arrived, whichever centre they came from.
class SystemEventsTest : public test::SimDesktopFixture {
protected:
    // Every notification of the three centres, as "centre name pid".
    std::vector<std::string> heard;

    // Call this before the event under test, since only what is posted after registration is
    // recorded. The default centre is watched for a single name, so anything else posted there
    // leaves no line in heard.
    void listen() {
        const auto note = [this](const char* centre) {
            return [this, centre](const ns::Notification& n) {
                std::string line = std::string(centre) + " " + n.name;
                // The process identifier is added only when the user info carries one. An
                // application event therefore gives three words, while wake, display and menu bar
                // events give two, as the expected strings below have it.
                if (auto it = n.userInfo.find("NSApplicationProcessIdentifier"); it != n.userInfo.end())
                    line += " " + std::to_string(it->second.integerValue());
                heard.push_back(line);
            };
        };
        ns::NotificationCenter::workspaceCenter().addObserver("", nullptr, note("workspace"));
        ns::NotificationCenter::defaultCenter().addObserver("NSApplicationDidChangeScreenParametersNotification",
                                                            nullptr, note("default"));
        ns::NotificationCenter::distributedCenter().addObserver("", nullptr, note("distributed"));
    }
};

TEST_F(SystemEventsTest, EachEventIsPostedIntoItsCentreWithTheApplicationInTheUserInfo) {
    addDisplay({0, 0, 1440, 900}, true);
    listen();
    ns::Dictionary launchInfo;
    // Registered before addApp, because the launch is posted during that call and launchInfo is
    // read straight after it.
    ns::NotificationCenter::workspaceCenter().addObserver("NSWorkspaceDidLaunchApplicationNotification", nullptr,
                                                          [&](const ns::Notification& n) { launchInfo = n.userInfo; });

    const sim::Pid notes = addApp("Notes", "com.example.Notes");
    const std::string p = std::to_string(notes);
    EXPECT_EQ(launchInfo.at("NSApplicationName").stringValue(), "Notes");
    EXPECT_EQ(launchInfo.at("NSApplicationPath").stringValue(), "/Applications/Notes.app");
    EXPECT_EQ(launchInfo.at("NSApplicationBundleIdentifier").stringValue(), "com.example.Notes");

    const struct {
        const char* name;
        std::function<void()> act;
        std::string expected;
    } cases[] = {
        {"launch", [] {}, "workspace NSWorkspaceDidLaunchApplicationNotification " + p},
        {"activate", [&] { desk().activate(notes); }, "workspace NSWorkspaceDidActivateApplicationNotification " + p},
        {"hide", [&] { desk().hideApplication(notes); }, "workspace NSWorkspaceDidHideApplicationNotification " + p},
        {"unhide", [&] { desk().unhideApplication(notes); },
         "workspace NSWorkspaceDidUnhideApplicationNotification " + p},
        {"wake", [&] { desk().wakeFromSleep(); }, "workspace NSWorkspaceDidWakeNotification"},
        {"display",
         [&] {
             addDisplay({1440, 0, 800, 600});
         },
         "default NSApplicationDidChangeScreenParametersNotification"},
        {"menu bar", [&] { sim::setMenuBarAutoHide(desk(), true); },
         "distributed AppleInterfaceMenuBarHidingChangedNotification"},
        {"terminate", [&] { desk().terminateApplication(notes); },
         "workspace NSWorkspaceDidTerminateApplicationNotification " + p},
    };
    // The cases share one desktop and run in table order: unhide needs the hide before it, and
    // terminate comes last because it ends the application the others act on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The launch line was recorded by addApp above, and that case's act does nothing. Clearing
        // heard here would leave it nothing to check.
        if (std::string(c.name) != "launch") heard.clear();
        c.act();
        // Hiding the frontmost application brings another forward, which
        // is its own event; only the event asked for is checked here.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front(), c.expected);
    }
}

TEST_F(SystemEventsTest, ARestartedProgramHearsTheDesktopAgain) {
    addDisplay({0, 0, 1440, 900}, true);
    restartProgram();
    listen();
    addApp("Notes");
    // One launch must give exactly one line. A count of 0 would mean the restarted program is not
    // connected, and 2 that the launch was told twice.
    EXPECT_EQ(heard.size(), 1u);
}

TEST(SystemEvents, AnEndedProgramLeavesTheDesktopTellingNobody) {
    sim::Desktop desktop;
    {
        // The inner block bounds the program's life: while it exists the desktop has a receiver
        // for its events, and its destructor must take that receiver away again.
        ns::Application program(desktop.backends());
        EXPECT_NE(desktop.systemEvents(), nullptr);
    }
    EXPECT_EQ(desktop.systemEvents(), nullptr);
    sim::AppSpec spec;
    spec.name = "Notes";
    desktop.addApplication(spec); // told to nobody, and nothing breaks
    desktop.wakeFromSleep();
}

} // namespace
