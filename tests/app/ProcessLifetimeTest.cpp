// One run of the program leaves nothing behind: once its process object is
// gone the desktop shows none of its windows or status items and lets its
// shortcuts through, and the next run starts with none of its tracking
// areas, queued work, handler, hot keys or cached answers.

#include "engine/KDMacWinHandler.h"
#include "engine/MVLStageManagerUtility.h"
#include "platform/appkit/EventMonitor.h"
#include "platform/appkit/StatusBarBackend.h"
#include "platform/appkit/View.h"
#include "platform/appkit/Window.h"
#include "platform/capture/ShareableContent.h"
#include "platform/carbon/CarbonEvents.h"
#include "platform/carbon/HotKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/sim/Desktop.h"
#include "platform/sim/Keyboard.h"
#include "platform/sim/SystemDefaults.h"
#include "shell/QuillaneProcess.h"
#include "snapareas/MATrackingArea.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class ProcessLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ns::clearLog();
        sim::Desktop::install(nullptr);
        sim::DisplaySpec display;
        display.frame = {0, 0, 1440, 900};
        desk().setOSVersion("14.0");
        desk().addDisplay(display);
        sim::AppSpec app;
        app.name = "Editor";
        sim::WindowSpec window;
        window.title = "Notes";
        window.frame = {100, 100, 600, 400};
        desk().focusWindow(desk().addWindow(desk().addApplication(app), window));
    }
    void TearDown() override {
        process_.reset();
        sim::Desktop::install(nullptr);
    }

    sim::Desktop& desk() { return sim::Desktop::current(); }
    void start() { process_ = std::make_unique<quillane::QuillaneProcess>(desk().backends()); }

    std::size_t programWindowsOnScreen() {
        const auto numbers = desk().orderedWindowNumbers();
        return static_cast<std::size_t>(std::count_if(numbers.begin(), numbers.end(), [this](auto n) {
            const auto w = static_cast<sim::WindowNumber>(n);
            return desk().isProgramWindow(w) && desk().isOnScreen(w);
        }));
    }

    test::TemporaryHome home_;
    std::unique_ptr<quillane::QuillaneProcess> process_;
};

TEST_F(ProcessLifetimeTest, AfterTheProgramEndsNothingOfItIsLeft) {
    start();
    sim::writeStageManagerDefaults(true, false);
    process_->launch();
    ns::RunLoop::main().runFor(1);
    ASSERT_GT(programWindowsOnScreen(), 0u) << "the first launch shows its windows";
    ASSERT_EQ(desk().menuServer().statusItemCount(), 1u);

    // What the run holds besides: a tracking area, a monitor, a timer, a hot
    // key, the handler's own settings and a Stage Manager answer it cached.
    auto view = std::make_shared<ns::View>(ns::Rect{0, 0, 100, 100});
    MATrackingArea::addTrackingArea_toView(
        MATrackingArea::initWithRect_options_owner_userInfo({0, 0, 50, 50}, MATrackingArea::kMouseEnteredAndExited | MATrackingArea::kActiveAlways,
                                                         view),
        view);
    ASSERT_TRUE(MATrackingArea::trackingAreasForView(view));
    bool heard = false;
    ns::EventMonitor::addGlobalMonitorForEventsMatchingMask(~ns::EventMask{0}, [&](const ns::Event&) { heard = true; });
    ns::Timer::scheduledTimer(1, true, [&](ns::Timer&) { heard = true; });
    const int kLeft = *sim::keyCodeForName("left");
    carbon::EventHotKeyRef hotKey = nullptr;
    ASSERT_EQ(carbon::registerEventHotKey(kLeft, carbon::cmdKey | carbon::optionKey, {0x51554C4E, 99},
                                          carbon::getEventDispatcherTarget(), 0, &hotKey),
              carbon::noErr);
    KDMacWinHandler::sharedInstance().chromeLikeApps = {"com.example.kept"};
    ASSERT_TRUE(MVLStageManagerUtility::stageManagerEnabled());

    process_.reset();
    EXPECT_EQ(programWindowsOnScreen(), 0u);
    EXPECT_EQ(desk().menuServer().statusItemCount(), 0u);
    // The shortcut reaches the frontmost application again.
    int keyDowns = 0;
    desk().addInputListener([&](const sim::InputEvent& e) {
        if (e.type == sim::EventType::KeyDown && e.keyCode == kLeft) ++keyDowns;
    });
    desk().holdModifiers(sim::kFlagCommand | sim::kFlagOption);
    desk().keyDown(kLeft);
    desk().keyUp(kLeft);
    desk().releaseModifiers(sim::kFlagCommand | sim::kFlagOption);
    EXPECT_EQ(keyDowns, 1);

    // Stage Manager is turned off meanwhile, within the time an answer is
    // kept: only a fresh run asks again.
    start();
    sim::writeStageManagerDefaults(false, false);
    EXPECT_FALSE(MVLStageManagerUtility::stageManagerEnabled());
    EXPECT_FALSE(MATrackingArea::trackingAreasForView(view));
    EXPECT_EQ(ns::RunLoop::main().pendingCount(), 0u);
    EXPECT_TRUE(carbon::registeredHotKeys().empty());
    EXPECT_NE(KDMacWinHandler::sharedInstance().chromeLikeApps, std::vector<std::string>{"com.example.kept"});
    EXPECT_EQ(desk().menuServer().statusItemCount(), 0u) << "not launched yet";
    ns::RunLoop::main().runFor(2);
    desk().moveMouse({700, 500});
    EXPECT_FALSE(heard);
}

// Tests and controllers may hold windows after the run that made them: the
// run took their server windows with it, so letting go of them later
// touches neither that desktop nor the next run's.
TEST_F(ProcessLifetimeTest, WindowsHeldPastTheRunGoQuietly) {
    start();
    auto parent = std::make_shared<ns::Window>(ns::Rect{100, 100, 300, 200}, ns::kWindowStyleMaskTitled);
    auto child = std::make_shared<ns::Window>(ns::Rect{120, 120, 100, 80}, ns::kWindowStyleMaskBorderless);
    auto neverShown = std::make_shared<ns::Window>(ns::Rect{0, 0, 50, 50}, ns::kWindowStyleMaskTitled);
    parent->orderFront();
    parent->addChildWindow_ordered(child, ns::WindowOrderingMode::Above);
    ASSERT_EQ(programWindowsOnScreen(), 2u);

    process_.reset();
    EXPECT_EQ(programWindowsOnScreen(), 0u);
    child.reset();
    neverShown.reset();

    // One more outlives the run into the next one, whose windows stay.
    auto survivor = std::make_shared<ns::Window>(ns::Rect{0, 0, 50, 50}, ns::kWindowStyleMaskBorderless);
    start();
    auto current = std::make_shared<ns::Window>(ns::Rect{200, 200, 100, 100}, ns::kWindowStyleMaskBorderless);
    current->orderFront();
    parent.reset();
    survivor.reset();
    EXPECT_EQ(programWindowsOnScreen(), 1u);
    EXPECT_TRUE(current->isVisible());
}

TEST_F(ProcessLifetimeTest, WithoutARunTheFamilyThatWasCalledIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* family;
        void (*call)();
    } cases[] = {
        {"Foundation", [] { ns::RunLoop::main(); }},
        {"window server", [] { ns::Window titled(ns::Rect{0, 0, 100, 100}, ns::kWindowStyleMaskTitled); }},
        {"ScreenCaptureKit", [] { sc::ShareableContent::getShareableContentWithCompletionHandler(nullptr); }},
        {"status bar", [] { ns::statusBarBackend(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        EXPECT_DEATH(c.call(), std::string("the ") + c.family + " interface was called, but no system backend");
    }
}

} // namespace
