/*
 * Follows the shared handler through its life: created by the first handler() call, kept up by a
 * repeating timer and by system events, and ended by endSharedInstance(). What it measures at
 * creation depends on the desktop at that moment, so displays, versions and permissions are put in
 * place before the first call. Later tests change the desktop under a living handler and look at
 * its public fields.
 */
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessInfo.h"

#include "tests/engine/HandlerFixture.h"

namespace {

class HandlerSetUpTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
    }
};

TEST_F(HandlerSetUpTest, MadeOnFirstUseWithItsStartingState) {
    // This has to come before the first handler() call: the empty log shows that nothing had
    // created the handler yet.
    EXPECT_FALSE(ns::logContains("menubar height"));
    KDMacWinHandler& h = handler();
    EXPECT_EQ(&KDMacWinHandler::sharedInstance(), &h);
    EXPECT_EQ(ns::logLines().size(), 1u) << "measured once";
    EXPECT_TRUE(h.watching);
    EXPECT_TRUE(h._dragPointStuffAvailable);
    EXPECT_EQ(h.dockStatusCheckTime, -1);
    EXPECT_TRUE(h.windowList.empty());
    EXPECT_TRUE(h.previousHighlightWindows.empty());
    EXPECT_EQ(h.chromeLikeApps.size(), 6u);
    EXPECT_EQ(h.windowSwitcherIgnoreList, (std::vector<std::string>{".*-Window$"}));
    EXPECT_FALSE(h.relativeMovingActive);
    EXPECT_TRUE(h.firstRelativeMove && h.firstRelativeResize);
    EXPECT_EQ(h.stageManagerLeftGap, 0);
    EXPECT_EQ(h.stageManagerSnappingIncrease, 0);
    ASSERT_TRUE(h.removeTimer);
    EXPECT_TRUE(h.removeTimer->repeats());
    EXPECT_EQ(h.removeTimer->timeInterval(), 600);
    EXPECT_EQ(h.removeTimer->tolerance(), 1000);
}

TEST_F(HandlerSetUpTest, RecordsOfClosedWindowsAreDroppedEveryTenMinutes) {
    const auto app = addApp("Editor", "com.example.editor");
    const auto open = addWindow(app, "Open", {100, 100, 400, 300});
    const auto closing = addWindow(app, "Closing", {200, 200, 400, 300});
    auto& h = handler();
    h.addWindowToList(APIWindow::initWithWindowNumber(open));
    h.addWindowToList(APIWindow::initWithWindowNumber(closing));
    desk().closeWindow(closing);
    // The timer counts from the handler's creation above. 590 + 9.9 seconds stays short of its
    // interval of 600, so both records remain; the last 0.1 reaches it.
    ns::RunLoop::main().runFor(590);
    // Someone is at the machine, so the window list can be trusted.
    desk().moveMouse({500, 500});
    ns::RunLoop::main().runFor(9.9);
    EXPECT_EQ(h.windowList.size(), 2u);
    ns::RunLoop::main().runFor(0.1);
    ASSERT_EQ(h.windowList.size(), 1u);
    EXPECT_EQ(h.windowList[0]->windowNumber, open);
}

TEST_F(HandlerSetUpTest, WindowTitlesCountAsReadableOnlyWhenTheFinderShowsANamedWindow) {
    // Permission alone is not enough from 10.15 on: with it granted but no Finder window there is
    // no title to judge by, and the answer is no.
    const struct {
        const char* os;
        bool finder, granted, readable;
    } cases[] = {
        {"14.0", true, true, true},   {"14.0", true, false, false}, {"14.0", false, true, false},
        {"10.15", true, true, true},  {"10.15", true, false, false},
        // Before 10.15 window names need no permission.
        {"10.14", false, false, true},
    };
    for (const auto& c : cases) {
        // Each case needs a new handler, made after its desktop is complete, because
        // canRecordScreen is expected to fit that desktop at once.
        KDMacWinHandler::endSharedInstance();
        freshDesktop();
        addDisplay({0, 0, 1440, 900}, true);
        desk().setOSVersion(c.os);
        desk().setScreenRecordingGranted(c.granted);
        if (c.finder) addWindow(addApp("Finder", "com.apple.finder"), "Documents", {50, 50, 600, 400});
        EXPECT_EQ(handler().canRecordScreen, c.readable) << c.os << " finder " << c.finder << " granted " << c.granted;
        if (ns::ProcessInfo::isOperatingSystemAtLeastVersion({10, 15, 0})) {
            EXPECT_EQ(handler().hasScreenRecordingPermissions(), c.readable);
        }
    }
    // With no window at all the list is empty.
    freshDesktop();
    EXPECT_FALSE(handler().hasScreenRecordingPermissions());
}

TEST_F(HandlerSetUpTest, AWakeEndsWhateverDragWasGoingOn) {
    // Every field is set to the opposite of its resting value. The two first-step flags rest at
    // true, so a wake has to raise them while it clears the others.
    auto& h = handler();
    h.theMovingWindow = ax::systemWide();
    h.relativeMovingActive = true;
    h.firstRelativeMove = false;
    h.movingWindowRaised = true;
    h.firstRelativeResize = false;
    desk().wakeFromSleep();
    EXPECT_FALSE(h.theMovingWindow);
    EXPECT_FALSE(h.relativeMovingActive);
    EXPECT_TRUE(h.firstRelativeMove);
    EXPECT_FALSE(h.movingWindowRaised);
    EXPECT_TRUE(h.firstRelativeResize);
}

TEST_F(HandlerSetUpTest, SeparateMenuBarsFollowTheDisplaysSpaces) {
    desk().setSeparateSpaces(true);
    EXPECT_TRUE(handler().multipleMenubarsOnMavericks());
    // The handler is not remade in between, so the answer has to be looked up on each call.
    desk().setSeparateSpaces(false);
    EXPECT_FALSE(handler().multipleMenubarsOnMavericks());
}

TEST_F(HandlerSetUpTest, AGoneHandlerHearsNothingMore) {
    handler();
    KDMacWinHandler::endSharedInstance();
    // Under the sanitizers an observer left behind would fail here.
    defaults().setFloat_forKey(4, "padding");
    desk().wakeFromSleep();
    ns::NotificationCenter::distributedCenter().post("AppleInterfaceMenuBarHidingChangedNotification");
    EXPECT_EQ(ns::NotificationCenter::defaultCenter().observerCount(), 0u);
}

} // namespace
