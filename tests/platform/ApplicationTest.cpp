/*
 * Drives the application object, the main bundle, the workspace and the notification centres
 * against a simulated desktop, then checks what a restart of the program clears away. In the first
 * group a recording delegate is attached to the shared application before each test; tests steer
 * termination through its reply and read its list to see which callbacks ran and in what order.
 * Most checks act on one side, desktop or platform, and look for the effect on the other. The
 * lifetime tests use the plain desktop fixture without that delegate, because there the
 * application object itself is replaced or made a second time.
 */
#include "platform/appkit/Application.h"
#include "platform/appkit/MenuBarState.h"
#include "platform/appkit/ProgramWindows.h"
#include "platform/appkit/StatusBar.h"
#include "platform/appkit/StatusItem.h"
#include "platform/appkit/Window.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Bundle.h"
#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/HotKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sim/SystemDefaults.h"

#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <vector>

namespace {

// The callbacks append to one list, so a single comparison checks which ran, how often and in what
// order. A test changes reply between calls to terminate to pick the outcome; left alone, it lets
// termination go ahead at once.
struct RecordingDelegate : ns::ApplicationDelegate {
    std::vector<std::string> calls;
    ns::ApplicationTerminateReply reply = ns::ApplicationTerminateReply::TerminateNow;

    void applicationDidFinishLaunching(const ns::Notification&) override { calls.push_back("launched"); }
    bool applicationShouldHandleReopen_hasVisibleWindows(bool) override {
        calls.push_back("reopen");
        return true;
    }
    ns::ApplicationTerminateReply applicationShouldTerminate(const void*) override {
        calls.push_back("should terminate");
        return reply;
    }
    void applicationWillTerminate(const ns::Notification&) override { calls.push_back("will terminate"); }
};

class ApplicationTest : public test::SimDesktopFixture {
protected:
    // The application is given the address of the fixture's own delegate, so that member has to
    // outlive every callback a test triggers.
    void SetUp() override {
        SimDesktopFixture::SetUp();
        app().setDelegate(&delegate);
    }
    ns::Application& app() { return ns::Application::shared(); }

    test::TemporaryHome home;
    RecordingDelegate delegate;
};

TEST_F(ApplicationTest, TerminationAsksTheDelegateFirst) {
    app().finishLaunching();
    // Cancel closes the request completely: the application lives on, and the next terminate asks
    // the delegate afresh.
    delegate.reply = ns::ApplicationTerminateReply::TerminateCancel;
    app().terminate(nullptr);
    EXPECT_FALSE(app().isTerminated());

    // Later leaves the request open. The application keeps running until
    // replyToApplicationShouldTerminate(true) completes it, and only then does the delegate hear
    // that it will terminate.
    delegate.reply = ns::ApplicationTerminateReply::TerminateLater;
    app().terminate(nullptr);
    EXPECT_FALSE(app().isTerminated());
    app().replyToApplicationShouldTerminate(true);
    EXPECT_TRUE(app().isTerminated());
    // An ended application does not end twice.
    app().terminate(nullptr);
    // Three calls to terminate give two questions: one cancelled, one deferred. The third call
    // comes after the end and adds neither a question nor a second "will terminate".
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launched", "should terminate", "should terminate",
                                                        "will terminate"}));
}

TEST_F(ApplicationTest, ActivationAndReopenReachTheDesktopAndTheDelegate) {
    const sim::Pid editor = addApp("Editor", "com.example.Editor");
    // Another application is brought to the front first, so that the activation below has
    // something to change.
    desk().activate(editor);
    EXPECT_FALSE(app().isActive());
    app().activateIgnoringOtherApps(true);
    EXPECT_TRUE(app().isActive());
    EXPECT_EQ(desk().frontmostPid(), desk().ownPid());
    EXPECT_TRUE(app().reopen());
    // Launching was not finished here and the delegate records nothing for activation, so the
    // reopen request is the only entry.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"reopen"}));
}

TEST_F(ApplicationTest, TheMainBundleIsThisProgramsApplication) {
    // The reference is taken once and read again after each change to the desktop, so the answers
    // have to follow the desktop's current state and not a copy made at the first call.
    const auto& bundle = ns::Bundle::mainBundle();
    EXPECT_EQ(bundle.bundleIdentifier(), "com.quillane.Quillane");
    EXPECT_EQ(bundle.shortVersionString(), "1.0");
    desk().setBundleVersion("3.2", "320");
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleShortVersionString"), ns::Value("3.2"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleVersion"), ns::Value("320"));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("CFBundleName"), ns::Value("Quillane"));
    EXPECT_FALSE(bundle.objectForInfoDictionaryKey("NSPrincipalClass"));
    EXPECT_EQ(bundle.localizedStringForKey("Restart Quillane"), "Restart Quillane");

    // The program's own application record is copied, stripped of its identifier and put back. The
    // accessor and the dictionary lookup must then both come back empty.
    sim::AppSpec own = *desk().application(desk().ownPid());
    own.bundleIdentifier.reset();
    desk().setOwnApplication(own);
    EXPECT_FALSE(bundle.bundleIdentifier());
    EXPECT_FALSE(bundle.objectForInfoDictionaryKey("CFBundleIdentifier"));
}

TEST_F(ApplicationTest, WakeAndMenuBarHidingAreAnnounced) {
    int wakes = 0, hidingChanges = 0;
    ns::NotificationCenter::workspaceCenter().addObserver("NSWorkspaceDidWakeNotification", nullptr,
                                                          [&](const ns::Notification&) { ++wakes; });
    ns::NotificationCenter::distributedCenter().addObserver(
        "AppleInterfaceMenuBarHidingChangedNotification", nullptr, [&](const ns::Notification&) {
            // This runs once when hiding is switched on and once when it is switched off, so the
            // comparison is made with the setting both true and false.
            ++hidingChanges;
            // The setting is written before anyone is told.
            EXPECT_EQ(ns::UserDefaults::standard().boolForKey("_HIHideMenuBar"), !ns::menuBarVisible());
        });
    desk().wakeFromSleep();
    desk().wakeFromSleep();
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(desk().wakeCount(), 2);

    sim::setMenuBarAutoHide(desk(), true);
    EXPECT_FALSE(ns::menuBarVisible());
    sim::setMenuBarAutoHide(desk(), false);
    EXPECT_TRUE(ns::menuBarVisible());
    EXPECT_EQ(hidingChanges, 2);
}

TEST_F(ApplicationTest, OpenedWebAddressesAreKept) {
    EXPECT_TRUE(ns::Workspace::shared().openURL("https://example.com/a"));
    // An empty address is refused, and it must not leave an entry in the desktop's list either.
    EXPECT_FALSE(ns::Workspace::shared().openURL(""));
    EXPECT_EQ(desk().openedURLs(), (std::vector<std::string>{"https://example.com/a"}));
}

} // namespace

namespace {

// What one run of the program leaves behind: nothing, once its application
// object is gone, and the next one starts as a fresh launch would.
using ApplicationLifetimeTest = test::SimDesktopFixture;

// Leaves one piece of each kind of state behind before the restart: a delayed call, an observer, a
// registered default, a window, a status item and a hot key. Both callbacks set the same flag, so
// either one surviving would show at the end.
TEST_F(ApplicationLifetimeTest, ANewApplicationStartsWithNothingOfTheOneBefore) {
    addDisplay({0, 0, 1440, 900}, true);
    bool ran = false;
    ns::dispatchAfter(1, [&] { ran = true; });
    ns::NotificationCenter::defaultCenter().addObserver("N", nullptr, [&](const ns::Notification&) { ran = true; });
    ns::UserDefaults::standard().registerDefaults({{"registered", ns::Value(true)}});
    auto window = std::make_shared<ns::Window>(ns::Rect{100, 100, 200, 200}, ns::kWindowStyleMaskBorderless);
    window->orderFront();
    // The number is kept as a plain value so that the desktop can still be asked about this window
    // after the restart.
    const auto number = static_cast<sim::WindowNumber>(window->windowNumber());
    // The assertions before the restart establish that the things exist; without them, finding
    // nothing afterwards would prove nothing.
    ASSERT_TRUE(desk().isOnScreen(number));
    auto item = ns::StatusBar::systemStatusBar().statusItemWithLength(ns::kVariableStatusItemLength);
    ASSERT_EQ(desk().menuServer().statusItemCount(), 1u);
    carbon::EventHotKeyRef hotKey = nullptr;
    ASSERT_EQ(carbon::registerEventHotKey(123, carbon::cmdKey, {0x51554C4E, 1}, carbon::getEventDispatcherTarget(), 0,
                                          &hotKey),
              carbon::noErr);

    restartProgram();
    // The desktop no longer shows the program's window or status item.
    EXPECT_FALSE(desk().isOnScreen(number));
    EXPECT_EQ(desk().menuServer().statusItemCount(), 0u);
    // The new program's state is empty.
    EXPECT_EQ(ns::RunLoop::main().pendingCount(), 0u);
    EXPECT_EQ(ns::NotificationCenter::defaultCenter().observerCount(), 0u);
    EXPECT_FALSE(ns::UserDefaults::standard().objectForKey("registered"));
    EXPECT_TRUE(ns::ProgramWindows::shared().windows().empty());
    EXPECT_TRUE(carbon::registeredHotKeys().empty());
    EXPECT_FALSE(ns::Application::shared().isFinishedLaunching());
    // The delayed call was due after 1, so running the loop for 2 goes past its time, and the post
    // gives the old observer its chance. This confirms by behaviour what the counts above report.
    ns::RunLoop::main().runFor(2);
    ns::NotificationCenter::defaultCenter().post("N");
    EXPECT_FALSE(ran);
}

TEST_F(ApplicationLifetimeTest, ASecondApplicationWhileOneRunsStops) {
    // In this style the child process starts the test binary again and runs this test from its
    // set-up, so an application object already exists there when the second is constructed.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ns::Application second(desk().backends()), "a second application object was made while one runs");
}

} // namespace
