/*
 * Launches the program with one of its four controllers failing to be made and checks what is
 * left: those made before the exception stay, the later start-up steps are skipped, and the
 * missing ones are made five seconds later on the run loop's clock. The failing step is chosen in
 * the callback that launch() runs ahead of the launch, and the made counters tell a kept
 * controller from one made anew.
 */
#include "platform/foundation/Log.h"
#include "shell/QLNLaunchStamps.h"

#include "tests/shell/StartUpFixture.h"

#include <stdexcept>

namespace {

using Failing = test::CountingAppDelegate::Failing;

class StartUpErrorTest : public test::StartUpFixture {};

TEST_F(StartUpErrorTest, AnExceptionEndsTheStartUpAndOnlyTheMissingControllersComeFiveSecondsLater) {
    // Creation goes preferences, listener, observer, registrator, so a failure at the observer
    // leaves two made and the last not yet asked for.
    auto& d = launch([](test::CountingAppDelegate& d) { d.failAt = Failing::SwitchObserver; });
    EXPECT_TRUE(ns::logContains(
        "There was an error while initializing Quillane: NSInternalInconsistencyException: the window server went away"));
    // Made before the error, and kept.
    const auto preferences = d.prefController;
    const auto listener = d.mouseListener;
    ASSERT_TRUE(preferences && listener);
    EXPECT_FALSE(d.switchObserver);
    EXPECT_FALSE(d.hotkeyRegistrator);
    // The steps after it are skipped for this launch.
    EXPECT_FALSE(d.dragPointWC);
    EXPECT_EQ(d.newsRequests, 0);
    EXPECT_EQ(d.preferencesOpened, 0);
    EXPECT_FALSE(stored("synchronizedUpdate18"));
    // The stamps and the registration came before the error.
    EXPECT_EQ(stored(QLNLaunchStamps::kDidLaunchTime), ns::Value(t0));
    EXPECT_TRUE(defaults().boolForKey("snapBack"));

    // 4.9 and then 0.1 seconds enclose the delay: still missing just before 5 s, there at 5 s.
    runFor(4.9);
    EXPECT_FALSE(d.switchObserver);
    runFor(0.1);
    EXPECT_TRUE(d.switchObserver);
    EXPECT_TRUE(d.hotkeyRegistrator);
    EXPECT_EQ(d.prefController, preferences);
    EXPECT_EQ(d.mouseListener, listener);
    EXPECT_EQ(d.made[0], 1);
    EXPECT_EQ(d.made[1], 1);
    // The observer was asked for twice but counts once, because failIf throws before the counter
    // goes up.
    EXPECT_EQ(d.made[2], 1);
    EXPECT_EQ(d.made[3], 1);

    // Nothing else of the skipped steps is redone: no coordinator, no
    // success stamp (the next launch will take this one for a crash).
    runFor(10);
    EXPECT_FALSE(d.dragPointWC);
    EXPECT_FALSE(stored(QLNLaunchStamps::kDidSucceedLaunchTime));
    EXPECT_FALSE(d.accessibilityWarningWC);
}

TEST_F(StartUpErrorTest, AnErrorAtTheFirstControllerLeavesAllFourToTheDelayedCreation) {
    auto& d = launch([](test::CountingAppDelegate& d) { d.failAt = Failing::Preferences; });
    EXPECT_FALSE(d.prefController || d.mouseListener || d.switchObserver || d.hotkeyRegistrator);
    runFor(5);
    EXPECT_TRUE(d.prefController && d.mouseListener && d.switchObserver && d.hotkeyRegistrator);
}

TEST_F(StartUpErrorTest, TheDelayedCreationAlsoServesWhoeverFindsAControllerMissing) {
    auto& d = launch();
    const auto observer = d.switchObserver;
    // Only the empty pointer is filled again, so made[1] goes from 1 to 2 while made[2] stays at
    // 1.
    d.mouseListener.reset();
    d.createControllersDelayed();
    EXPECT_TRUE(d.mouseListener);
    EXPECT_EQ(d.switchObserver, observer);
    EXPECT_EQ(d.made[1], 2);
    EXPECT_EQ(d.made[2], 1);
}

TEST_F(StartUpErrorTest, ExceptionsOfOtherKindsAreNotCaught) {
    EXPECT_THROW(launch([](test::CountingAppDelegate& d) {
                     d.failAt = Failing::HotKeyRegistrator;
                     d.failWithOtherException = true;
                 }),
                 std::runtime_error);
    EXPECT_FALSE(ns::logContains("There was an error while initializing Quillane"));
    runFor(10);
    // launch() threw instead of returning, so the fixture's own pointer is used; it was set before
    // the launch began.
    EXPECT_FALSE(delegate->hotkeyRegistrator);
}

TEST_F(StartUpErrorTest, TheDelayedCreationIsDroppedWhenTheDelegateIsGone) {
    launch([](test::CountingAppDelegate& d) { d.failAt = Failing::EventListener; });
    // The delayed creation is still queued here, its five seconds not yet run.
    delegate.reset();
    // Under the sanitizers a block that still reached the delegate fails here.
    runFor(10);
    EXPECT_EQ(QuillaneAppDelegate::shared(), nullptr);
}

} // namespace
