// The window handler, the Snap Areas, the settings window and the floating
// copies reach the application delegate, the frontmost-application
// observer and the event listener through pointers of their own folders. A
// pointer left behind by an object that is gone would be called into.

#include "engine/KDFrontmostApplication.h"
#include "engine/KDHandlerHost.h"
#include "engine/KDMacWinHandler.h"
#include "engine/KDMoveListener.h"
#include "settings/QLNSettingsHost.h"
#include "shell/QuillaneAppDelegate.h"
#include "shell/input/QLNEventListener.h"
#include "shell/input/QLNSwitchObserver.h"
#include "snapareas/QLNSnapAreaHost.h"

#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>

namespace {

// Checks the static host pointers: each must be set while its object lives, must follow the newest
// object, and must be null once the last one is gone.
class HostSlotsTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        addWindow(addApp("Editor", "com.example.editor"), "Notes", {100, 100, 600, 400});
    }

    test::TemporaryHome home;

    // The casts turn the delegate into each host base before comparing addresses. A null delegate
    // stays null through them, so passing nullptr checks that all three slots are empty.
    static void expectDelegateHosts(const QuillaneAppDelegate* delegate) {
        EXPECT_EQ(KDMacWinHandler::host(), static_cast<const KDHandlerHost*>(delegate));
        EXPECT_EQ(QLNSnapAreaHost::current(), static_cast<const QLNSnapAreaHost*>(delegate));
        EXPECT_EQ(QLNSettingsHost::current(), static_cast<const QLNSettingsHost*>(delegate));
    }
};

TEST_F(HostSlotsTest, TheDelegateHostsWhileItLivesAndAnOlderOneLeavesTheNewerInPlace) {
    expectDelegateHosts(nullptr);
    auto first = std::make_unique<QuillaneAppDelegate>();
    expectDelegateHosts(first.get());
    auto second = std::make_unique<QuillaneAppDelegate>();
    expectDelegateHosts(second.get());
    // The older delegate dies after the newer has taken the slots, so its destructor may clear
    // only slots that still point to itself.
    first.reset();
    expectDelegateHosts(second.get());
    second.reset();
    expectDelegateHosts(nullptr);
}

TEST_F(HostSlotsTest, TheObserverAndTheListenerAnswerWhileTheyLive) {
    EXPECT_EQ(KDFrontmostApplication::current(), nullptr);
    EXPECT_EQ(KDMoveListener::current(), nullptr);
    {
        // The older object is on the heap so that it can be destroyed first, the reverse of the
        // usual scope order.
        auto olderObserver = std::make_unique<QLNSwitchObserver>();
        QLNSwitchObserver observer;
        olderObserver.reset();
        EXPECT_EQ(KDFrontmostApplication::current(), static_cast<KDFrontmostApplication*>(&observer));
        // A call through the slot shows that the pointer leads to a working observer and not just
        // to the right address.
        EXPECT_EQ(KDFrontmostApplication::current()->frontmostBundleIdentifier(), observer.frontmostApp);

        auto olderListener = std::make_unique<QLNEventListener>();
        QLNEventListener listener;
        olderListener.reset();
        EXPECT_EQ(KDMoveListener::current(), static_cast<const KDMoveListener*>(&listener));
    }
    // The block has ended and the newer objects with it, so both slots must be empty again.
    EXPECT_EQ(KDFrontmostApplication::current(), nullptr);
    EXPECT_EQ(KDMoveListener::current(), nullptr);
}

} // namespace
