// Pinning and unpinning, the copy's level and place, and the capture stream
// behind it.

#include "floating/MVLFloatOnTopStoryboard.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/Image.h"
#include "platform/capture/ContentFilter.h"
#include "platform/foundation/Log.h"
#include "tests/floating/FloatingFixture.h"

#include <thread>

namespace test {
namespace {

using FloatOnTopTest = FloatingFixture;

// Counts whole lines equal to the given text, each match adding 1, so a longer line that merely
// includes it adds nothing. A count of 1 for a dealloc line thus shows that the object went
// exactly once.
int logCount(const std::string& line) {
    int n = 0;
    for (const std::string& l : ns::logLines()) n += l == line;
    return n;
}

TEST_F(FloatOnTopTest, LevelsGrowByOnePerPinAndAreNeverGivenBack) {
    auto first = pin(notes);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->windowLevelToUse, 3);
    EXPECT_EQ(desk().window(copyWindow(notes)->windowNumber())->layer, 3);
    EXPECT_EQ(pin(bash)->windowLevelToUse, 4);
    pin(notes); // unpins
    EXPECT_FALSE(manager().controllerForWindowNumber(notes));
    auto third = pin(draft);
    // The first copy gave up level 3, yet this one gets 5: the levels run 3, 4, 5, and the unpin
    // in between took nothing off the count.
    EXPECT_EQ(third->windowLevelToUse, 5);
    EXPECT_EQ(copyWindow(draft)->level(), 5);
    // Holds the level the next pin would get, not the highest in use: three pins from 3 leave it
    // at 6 while the top copy is at 5.
    EXPECT_EQ(manager().currentMaxWindowLevel, 6);
    // Later copies stand in front of earlier ones, and every copy in front
    // of the applications' windows.
    const auto order = desk().windowOrder();
    EXPECT_EQ(order[0], static_cast<sim::WindowNumber>(copyWindow(draft)->windowNumber()));
    EXPECT_EQ(order[1], static_cast<sim::WindowNumber>(copyWindow(bash)->windowNumber()));
}

TEST_F(FloatOnTopTest, TheCopyLiesOverTheWindowOnePointNarrowerAndShowsItsFrames) {
    auto c = pin(notes);
    EXPECT_EQ(copyFrame(notes), ns::Rect(100, 100, 799, 600));
    EXPECT_TRUE(c->recording);
    EXPECT_TRUE(c->isCapturing());
    EXPECT_TRUE(c->overlayView()->recording());
    EXPECT_EQ(copyWindow(notes)->alphaValue(), 1);
    EXPECT_EQ(copyWindow(notes)->representedWindow()->windowID(), static_cast<sc::WindowID>(notes));
    EXPECT_TRUE(ns::logContains("setting number " + std::to_string(notes)));
    // The copy stays above the real window when another one comes forward.
    desk().focusWindow(bash);
    settle(0.1);
    // The copy covers x from 100 to 899 and y from 100 to 700, so (800, 500) is a point of it
    // whatever lies beneath.
    EXPECT_EQ(desk().windowAt({800, 500}), static_cast<sim::WindowNumber>(copyWindow(notes)->windowNumber()));
    ASSERT_TRUE(c->overlayView()->layer()->contents());
    // The frame has the pixels of the whole 800 x 600 window at scale 2. The copy's own width of
    // 799 would have given 1598.
    EXPECT_EQ(c->overlayView()->layer()->contents()->size(), (ns::Size{1600, 1200}));
}

TEST_F(FloatOnTopTest, A800By600WindowOnA2xScreenIsCapturedAt1600By1200) {
    auto c = pin(notes);
    const sc::StreamConfiguration config = c->stream->configuration();
    EXPECT_EQ(config.width, 1600);
    EXPECT_EQ(config.height, 1200);
    EXPECT_EQ(config.queueDepth, 5);
    EXPECT_FALSE(config.showsCursor);
    EXPECT_DOUBLE_EQ(config.minimumFrameInterval, 1.0 / 60);
    EXPECT_EQ(config.backgroundColor, ns::Color::controlAccentColor());
    EXPECT_EQ(MVLFloatOnTopWC::kFrameQueueLabel, std::string("frame-handling"));
}

TEST_F(FloatOnTopTest, PinningTheFocusedWindowTwiceRemovesTheCopyAndItsController) {
    manager().pinFocusedWindow();
    settle(0.05);
    // Weak pointers here and below, since a shared one held by the test would keep the object
    // alive and make the expiry checks fail.
    std::weak_ptr<MVLFloatOnTopWC> controller = manager().controllerForWindowNumber(notes);
    ASSERT_FALSE(controller.expired());
    const auto copyNumber = static_cast<sim::WindowNumber>(copyWindow(notes)->windowNumber());
    std::weak_ptr<sc::Stream> stream = controller.lock()->stream;

    manager().pinFocusedWindow();
    EXPECT_TRUE(manager().floatingWindows.empty());
    EXPECT_TRUE(controller.expired());
    EXPECT_EQ(desk().window(copyNumber), nullptr);
    EXPECT_EQ(logCount("dealloc ontopwc"), 1);
    EXPECT_EQ(logCount("dealloc ontopwindow"), 1);
    EXPECT_EQ(logCount("dealloc ontopcontentview"), 1);
    // The stream is kept until its stop has run, and then let go.
    auto running = stream.lock();
    // The share just taken lets the stopped stream be asked for its state after settle(). It has
    // to be dropped again before the last check, or the stream could not expire.
    ASSERT_TRUE(running);
    settle();
    EXPECT_FALSE(running->isCapturing());
    running.reset();
    settle(0.1);
    EXPECT_TRUE(stream.expired());
}

TEST_F(FloatOnTopTest, AWindowGoneAtARestartClosesTheCopyButKeepsItsEntry) {
    auto c = pin(notes);
    const auto copyNumber = static_cast<sim::WindowNumber>(copyWindow(notes)->windowNumber());
    c->stopRecording();
    desk().closeWindow(notes);
    // With true the focus is not looked at, so the outcome rests on the missing window alone.
    c->startRecordWindow_ignoreFocused(notes, true);
    settle(0.05);
    EXPECT_FALSE(c->recording);
    EXPECT_TRUE(c->isOverlayClosed());
    EXPECT_EQ(desk().window(copyNumber), nullptr);
    EXPECT_EQ(manager().controllerForWindowNumber(notes), c);

    // A later pin of that number unpins it; the window is not closed twice
    // and its view is still there to work on.
    int closes = 0;
    // Added only now, after the copy has closed, so the counter sees nothing but closes caused by
    // the later pin.
    ns::NotificationCenter::defaultCenter().addObserver(ns::kWindowWillCloseNotification, nullptr,
                                                        [&](const ns::Notification&) { ++closes; });
    std::weak_ptr<MVLFloatOnTopWC> weak = c;
    // Leaves the manager's entry as the owner; with c still held, weak could not expire however
    // the unpin went.
    c.reset();
    pin(notes);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(manager().floatingWindows.empty());
}

TEST_F(FloatOnTopTest, NoCaptureStartsWhileThePinnedWindowHasTheFocusUnlessTheFocusIsIgnored) {
    auto c = pin(notes);
    c->stopRecording();
    settle();
    c->startRecordWindow(notes);
    settle(0.05);
    EXPECT_FALSE(c->recording);
    EXPECT_FALSE(c->isCapturing());
    c->startRecordWindow_ignoreFocused(notes, true);
    settle(0.05);
    EXPECT_TRUE(c->recording);
    EXPECT_TRUE(c->isCapturing());
}

TEST_F(FloatOnTopTest, WithoutAMatchingShareableWindowTheCopyDoesNotClaimToRecord) {
    desk().setScreenRecordingGranted(false);
    // pin() still yields a controller without the permission, only one with no stream.
    // pinFocusedWindow() asks for the permission instead and registers nothing.
    auto c = pin(notes);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->recording);
    EXPECT_FALSE(c->overlayView()->recording());
    EXPECT_FALSE(c->stream);
}

TEST_F(FloatOnTopTest, OnlyAFailedStartIsLogged) {
    pin(notes);
    // rfind with position 0 can match only at the very start, so this rejects lines that begin
    // with "error " and lets the word pass elsewhere.
    for (const std::string& line : ns::logLines()) EXPECT_NE(line.rfind("error ", 0), 0u) << line;
    // A window on no screen has no pixels to capture at.
    const sim::WindowNumber away = addWindow(editor, "Away", {3000, 3000, 400, 300});
    pin(away);
    EXPECT_TRUE(ns::logContains("error Error Domain=SCStreamErrorDomain Code=-3802"));
}

TEST_F(FloatOnTopTest, WithoutTheScreenRecordingPermissionTheUserIsAskedAndNothingIsPinned) {
    desk().setScreenRecordingGranted(false);
    desk().user().scriptAlertAnswer("Open macOS Permission Settings");
    manager().pinFocusedWindow();
    settle();
    EXPECT_TRUE(manager().floatingWindows.empty());
    const auto alerts = desk().user().shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Screen Recording Permissions");
    EXPECT_EQ(alerts[0].message, "To use this feature Quillane needs the macOS screen recording permissions. This is "
                                 "because it floats a live-streamed copy of the window on top.");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Open macOS Permission Settings"});
    EXPECT_EQ(desk().openedURLs(),
              std::vector<std::string>{"x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"});
}

TEST_F(FloatOnTopTest, BuffersWithoutAnImageSurfaceAreDropped) {
    // Not pinned, so no running stream feeds this controller and what its layer shows can come
    // only from the buffers passed in by hand.
    auto c = MVLFloatOnTopStoryboard::instantiateInitialController();
    const auto& layer = c->overlayView()->layer();
    ASSERT_TRUE(layer);
    auto stream = sc::Stream::initWithFilter_configuration_delegate(nullptr, {}, c);
    auto surface = std::make_shared<sc::Surface>(std::make_unique<ns::CairoContext>(ns::Size{4, 3}), nullptr);
    struct Case {
        const char* what;
        std::shared_ptr<sc::SampleBuffer> buffer;
    } cases[] = {
        {"no buffer", nullptr},
        {"invalid", std::make_shared<sc::SampleBuffer>(std::make_shared<sc::ImageBuffer>(surface), 0, false)},
        {"no image buffer", std::make_shared<sc::SampleBuffer>(nullptr, 0)},
        {"no surface", std::make_shared<sc::SampleBuffer>(std::make_shared<sc::ImageBuffer>(nullptr), 0)},
    };
    for (const Case& k : cases) {
        c->stream_didOutputSampleBuffer_ofType(*stream, k.buffer, sc::StreamOutputType::Screen);
        // A frame is handed over to be shown later, so checking without settle() could find an
        // empty layer even if the buffer had been accepted.
        settle();
        EXPECT_FALSE(layer->contents()) << k.what;
    }
    // The same surface in a valid buffer does reach the layer, which ties the rejections above to
    // what was wrong with each buffer.
    c->stream_didOutputSampleBuffer_ofType(
        *stream, std::make_shared<sc::SampleBuffer>(std::make_shared<sc::ImageBuffer>(surface), 0),
        sc::StreamOutputType::Screen);
    settle();
    ASSERT_TRUE(layer->contents());
    EXPECT_EQ(layer->contents()->size(), (ns::Size{4, 3}));
}

TEST_F(FloatOnTopTest, AStopReportedOnAnotherThreadClearsRecordingOnTheMainThread) {
    auto c = pin(notes);
    ASSERT_TRUE(c->recording);
    std::thread framework([&] { c->stream_didStopWithError(*c->stream, sc::streamError(sc::StreamErrorCode::NoCaptureSource, "gone")); });
    framework.join();
    // The callback has returned by the join, yet the flag still stands: it only hands the change
    // over, and the main thread makes it while settle() runs.
    EXPECT_TRUE(c->recording);
    settle();
    EXPECT_FALSE(c->recording);
    // A frame or a stop handed over just before its controller goes finds
    // it gone and does nothing.
    auto surface = std::make_shared<sc::Surface>(std::make_unique<ns::CairoContext>(ns::Size{4, 3}), nullptr);
    // Neither this frame nor the stop after it is settled before the test lets go of c, so their
    // work is still waiting when the unpin begins.
    c->stream_didOutputSampleBuffer_ofType(
        *c->stream, std::make_shared<sc::SampleBuffer>(std::make_shared<sc::ImageBuffer>(surface), 0),
        sc::StreamOutputType::Screen);
    c->stream_didStopWithError(*c->stream, sc::streamError(sc::StreamErrorCode::NoCaptureSource, "gone"));
    std::weak_ptr<MVLFloatOnTopWC> weak = c;
    c.reset();
    pin(notes);
    EXPECT_TRUE(weak.expired());
    // Gives work still waiting its chance to run without the controller; getting through without a
    // crash is the check.
    settle(0.1);
}

// A copy goes with its window at once, without waiting for the pointer to
// cross it; the entry stays, as after a restart that finds no window.
TEST_F(FloatOnTopTest, AClosedWindowTakesItsCopyWithIt) {
    auto c = pin(notes);
    settle(0.1);
    const auto copyNumber = static_cast<sim::WindowNumber>(copyWindow(notes)->windowNumber());
    desk().closeWindow(notes);
    settle(0.1);
    EXPECT_FALSE(c->recording);
    EXPECT_FALSE(c->isCapturing());
    EXPECT_TRUE(c->isOverlayClosed());
    EXPECT_EQ(desk().window(copyNumber), nullptr);
    EXPECT_EQ(manager().controllerForWindowNumber(notes), c);
}

TEST_F(FloatOnTopTest, AMinimisedWindowsCopyHidesUntilTheWindowIsBack) {
    auto c = pin(notes);
    settle(0.1);
    const auto copyNumber = static_cast<sim::WindowNumber>(copyWindow(notes)->windowNumber());
    const ns::Rect shown = copyFrame(notes);
    ASSERT_TRUE(desk().setMinimized(notes, true));
    settle(0.1);
    EXPECT_FALSE(desk().isWindowOnScreen(copyNumber));
    EXPECT_FALSE(c->isCapturing());
    ASSERT_TRUE(desk().setMinimized(notes, false));
    settle(0.2);
    EXPECT_TRUE(desk().isWindowOnScreen(copyNumber));
    EXPECT_TRUE(c->isCapturing());
    EXPECT_EQ(copyFrame(notes), shown);
}

TEST_F(FloatOnTopTest, ACopyFollowsItsWindowsMovesAndSizes) {
    auto c = pin(notes);
    settle(0.1);
    desk().setWindowFrame(notes, {200, 150, 500, 300});
    settle(0.1);
    EXPECT_EQ(copyFrame(notes), (ns::Rect{200, 150, 499, 300}));
    // Frames come at the new size, so the copy shows the window unstretched.
    EXPECT_EQ(c->stream->configuration().width, MVLFloatOnTopWC::configurationForFrame({200, 150, 500, 300}).width);
}

TEST_F(FloatOnTopTest, UnpinAllClosesEveryCopy) {
    pin(notes);
    pin(bash);
    manager().unpinAll();
    settle(0.1);
    EXPECT_TRUE(manager().floatingWindows.empty());
    EXPECT_EQ(logCount("dealloc ontopwc"), 2);
    for (sim::WindowNumber n : desk().windowOrder()) EXPECT_NE(desk().window(n)->owner, desk().ownPid());
}

TEST_F(FloatOnTopTest, UnpinningTheFocusedWindowStopsItsCopyAndLeavesItRegistered) {
    auto c = pin(notes);
    // Unlike a second pinFocusedWindow(), this removes nothing: the copy goes to alpha 0 without
    // its tracking areas, and the manager keeps the same controller.
    manager().unpinFocusedWindow();
    settle();
    EXPECT_FALSE(c->recording);
    EXPECT_FALSE(c->isCapturing());
    EXPECT_EQ(copyWindow(notes)->alphaValue(), 0);
    EXPECT_TRUE(c->overlayView()->trackingAreas().empty());
    EXPECT_EQ(manager().controllerForWindowNumber(notes), c);
}

TEST_F(FloatOnTopTest, TheAppChangedNotificationStopsTheCopyWhileItsApplicationIsFrontmost) {
    auto c = pin(notes);
    // The post names no application. The outcome depends on what is frontmost when it arrives, so
    // the same notification stops the capture here and starts it again once bash has the focus.
    ns::NotificationCenter::defaultCenter().post(MVLFloatOnTopWC::kAppChangedNotification);
    settle();
    EXPECT_FALSE(c->recording);
    desk().focusWindow(bash);
    settle();
    ns::NotificationCenter::defaultCenter().post(MVLFloatOnTopWC::kAppChangedNotification);
    settle(0.05);
    EXPECT_TRUE(c->recording);
}

} // namespace
} // namespace test
