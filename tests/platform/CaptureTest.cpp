// The capture framework: shareable content, and a stream of one window's
// frames on the virtual clock, paced by its interval and its queue depth.

#include "platform/appkit/Window.h"
#include "platform/capture/ContentFilter.h"
#include "platform/capture/ShareableContent.h"
#include "platform/capture/Stream.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Drives a capture stream against windows of the simulated desktop and checks listing, pacing,
// stopping and failures. The client is called on the stream's queue or another thread, notes there
// where it is, and posts the result to the main thread, where the tests read it. Waiting therefore
// means running the main run loop, which delivers those posts. Whether the client keeps its frames
// matters throughout, because a kept frame counts against the stream's queue depth.
class Fill : public ns::View {
public:
    using View::View;
    void drawRect(const ns::Rect&, ns::GraphicsContext& ctx) override { ctx.fillRect(bounds(), ns::Color::rgb(1, 0, 0)); }
};

// Frames and stops as the client sees them, recorded on the main thread.
struct Frame {
    // Null when the client was letting frames go at the time; the record is still added, so frames
    // can be counted without being held.
    std::shared_ptr<sc::SampleBuffer> buffer;
    ns::AbsoluteTime at = 0;
    bool onItsQueue = false;
};

// Posted blocks take a shared pointer to the client, so it stays alive until they have run, even
// if the fixture lets go of it first. For this the client must itself be owned by a shared
// pointer.
class Client : public sc::StreamOutput, public sc::StreamDelegate, public std::enable_shared_from_this<Client> {
public:
    // Read inside the block on the main thread, where the tests also change it, so it needs no
    // lock.
    bool holdFrames = true;
    std::vector<Frame> frames;
    std::optional<ns::Error> stopError;
    bool stopOffMain = false;

    void stream_didOutputSampleBuffer_ofType(sc::Stream&, const std::shared_ptr<sc::SampleBuffer>& buffer,
                                             sc::StreamOutputType) override {
        // The label is taken before the hop to the main thread; inside the posted block it would
        // no longer describe the queue that delivered the frame.
        const bool onQueue = ns::SerialQueue::currentLabel() == "frame-handling";
        ns::dispatchMain([self = shared_from_this(), buffer, onQueue] {
            self->frames.push_back({self->holdFrames ? buffer : nullptr, ns::now(), onQueue});
        });
    }
    void stream_didStopWithError(sc::Stream&, const ns::Error& error) override {
        // Asked here for the same reason as the queue label: inside the block the answer would be
        // the main thread.
        const bool offMain = !ns::isMainThread();
        ns::dispatchMain([self = shared_from_this(), error, offMain] {
            self->stopError = error;
            self->stopOffMain = offMain;
        });
    }
};

// What a completion handler was given, handed back to the main thread.
struct Answer {
    // Success carries no error, so this flag is what tells a successful answer from one that has
    // not come yet.
    bool called = false;
    bool offMain = false;
    std::optional<ns::Error> error;
};

// The handler shares ownership of the answer, so a completion that arrives after the test stopped
// waiting still writes to live memory. The fields are set together on the main thread, so a
// waiting test that sees called also sees the rest.
sc::Stream::CompletionHandler recordInto(std::shared_ptr<Answer> answer) {
    return [answer](std::optional<ns::Error> error) {
        const bool offMain = !ns::isMainThread();
        ns::dispatchMain([answer, error, offMain] { *answer = {true, offMain, error}; });
    };
}

class CaptureTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        app = addApp("Editor", "com.example.editor");
        window = addWindow(app, "Doc", {100, 200, 300, 150});
    }

    // Looks the window up in the backend's listing. If it is not listed, the result is an
    // otherwise default description carrying the id, so a filter can be built in either case.
    std::shared_ptr<sc::Window> shareable(sc::WindowID id) {
        sc::BackendWindow w;
        for (const sc::BackendWindow& each : sc::backend().shareableWindows())
            if (each.windowID == id) w = each;
        w.windowID = id;
        return std::make_shared<sc::Window>(w);
    }

    // The client serves both as the delegate and as the screen output, with its frames delivered
    // on the fixture's queue. Capture does not begin here; start does that, which leaves a test
    // room to change the desktop in between.
    std::shared_ptr<sc::Stream> makeStream(sc::WindowID id, const sc::StreamConfiguration& config) {
        auto stream = sc::Stream::initWithFilter_configuration_delegate(
            sc::ContentFilter::initWithDesktopIndependentWindow(shareable(id)), config, client);
        ns::Error error;
        EXPECT_TRUE(stream->addStreamOutput_type_sampleHandlerQueue_error(client, sc::StreamOutputType::Screen, queue, &error))
            << error.localizedDescription;
        return stream;
    }

    // Runs the main loop until the completion arrives, for at most one second. The outcome is not
    // checked here, since some tests expect an error; if the wait runs out, called is still false.
    std::shared_ptr<Answer> start(sc::Stream& stream) {
        auto answer = std::make_shared<Answer>();
        stream.startCaptureWithCompletionHandler(recordInto(answer));
        ns::RunLoop::main().runUntil([&] { return answer->called; }, 1);
        return answer;
    }

    static sc::StreamConfiguration config(int width, int height, double interval, int depth) {
        sc::StreamConfiguration c;
        c.width = width;
        c.height = height;
        c.minimumFrameInterval = interval;
        c.queueDepth = depth;
        c.showsCursor = false;
        return c;
    }

    sim::Pid app = 0;
    sim::WindowNumber window = 0;
    // The stream keeps only weak references to the client, so this pointer is what keeps it alive
    // between callbacks.
    std::shared_ptr<Client> client = std::make_shared<Client>();
    std::shared_ptr<ns::SerialQueue> queue = std::make_shared<ns::SerialQueue>("frame-handling");
};

TEST_F(CaptureTest, ShareableContentListsTheWindowsOffTheMainThreadOnlyWithThePermission) {
    struct Listing {
        bool called = false;
        bool offMain = false;
        std::shared_ptr<sc::ShareableContent> content;
        std::optional<ns::Error> error;
    };
    // Makes one request and waits for its answer, so that the same steps can be run with and
    // without the permission.
    auto list = [] {
        auto listing = std::make_shared<Listing>();
        sc::ShareableContent::getShareableContentWithCompletionHandler(
            [listing](std::shared_ptr<sc::ShareableContent> content, std::optional<ns::Error> error) {
                const bool offMain = !ns::isMainThread();
                ns::dispatchMain([=] { *listing = {true, offMain, content, error}; });
            });
        ns::RunLoop::main().runUntil([&] { return listing->called; }, 1);
        return listing;
    };

    const auto granted = list();
    ASSERT_TRUE(granted->called);
    EXPECT_TRUE(granted->offMain);
    EXPECT_FALSE(granted->error);
    ASSERT_TRUE(granted->content);
    std::shared_ptr<sc::Window> doc;
    for (const auto& w : granted->content->windows())
        if (w->windowID() == window) doc = w;
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->title(), "Doc");
    EXPECT_EQ(doc->frame(), (ns::Rect{100, 200, 300, 150}));
    EXPECT_TRUE(doc->isOnScreen());
    EXPECT_EQ(doc->owningApplication().processID, app);
    EXPECT_EQ(doc->owningApplication().bundleIdentifier, "com.example.editor");

    desk().setScreenRecordingGranted(false);
    const auto denied = list();
    ASSERT_TRUE(denied->called);
    EXPECT_FALSE(denied->content);
    ASSERT_TRUE(denied->error);
    EXPECT_EQ(denied->error->domain, sc::kStreamErrorDomain);
    EXPECT_EQ(denied->error->code, static_cast<std::int64_t>(sc::StreamErrorCode::UserDeclined));
}

TEST_F(CaptureTest, FramesShowTheWindowAtTheConfiguredSizeOnItsQueueAndNoFasterThanTheInterval) {
    auto w = std::make_shared<ns::Window>(ns::Rect{300, 300, 100, 80}, ns::kWindowStyleMaskBorderless);
    // The window is 100 by 80 and its y runs upwards, so a view of 50 by 40 at the origin fills
    // the lower left quarter.
    w->contentView()->addSubview(std::make_shared<Fill>(ns::Rect{0, 0, 50, 40})); // the bottom-left quarter
    w->orderFront();
    client->holdFrames = false; // let every frame go at once: only the interval paces them
    // The output is twice the window in each direction, 200 by 160 for 100 by 80, which shows that
    // the configured size decides and not the window's own.
    auto stream = makeStream(static_cast<sc::WindowID>(w->windowNumber()), config(200, 160, 0.1, 5));
    const auto started = start(*stream);
    EXPECT_TRUE(started->offMain);
    EXPECT_FALSE(started->error);
    EXPECT_TRUE(stream->isCapturing());

    ns::RunLoop::main().runUntil([&] { return !client->frames.empty(); }, 1);
    ASSERT_FALSE(client->frames.empty());
    // The second is measured from the first frame, so the time the stream took to start does not
    // count.
    const ns::AbsoluteTime begin = ns::now();
    ns::RunLoop::main().runFor(1.0);

    const auto& frames = client->frames;
    // One second at intervals of 0.1 gives ten frames after the first, eleven in all; the bounds
    // leave one frame of room on each side.
    EXPECT_GE(frames.size(), 10u);
    EXPECT_LE(frames.size(), 12u);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].at - frames[i - 1].at, 0.1 - 1e-9) << "frame " << i;
    for (const Frame& f : frames) EXPECT_TRUE(f.onItsQueue);
    EXPECT_LE(frames.back().at, begin + 1.0);
    EXPECT_EQ(stream->outstandingFrames(), 0) << "frames let go are no longer counted";

    client->holdFrames = true;
    // The frames recorded so far hold no buffer. This waits for one recorded after the switch,
    // whose pixels can be read.
    ns::RunLoop::main().runUntil([&] { return client->frames.back().buffer != nullptr; }, 1);
    const auto& buffer = client->frames.back().buffer;
    ASSERT_TRUE(buffer->isValid());
    ASSERT_TRUE(buffer->imageBuffer());
    const auto surface = buffer->imageBuffer()->ioSurface();
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->width(), 200);
    EXPECT_EQ(surface->height(), 160);
    // Rows of the surface count from the top. The view covers columns 0 to 99 and rows 80 to 159,
    // so (20, 150) lies inside it and (180, 10) lies outside.
    EXPECT_EQ(surface->pixel(20, 150), 0xFFFF0000u) << "bottom left: the view";
    EXPECT_EQ(surface->pixel(180, 10), 0xFFEEEEEEu) << "top right: the window's background";
}

TEST_F(CaptureTest, NoMoreFramesAreOutstandingThanTheQueueDepth) {
    // An interval of 0.05 would leave time for about twenty frames in a second, so the three seen
    // below are due to the depth and not to the pacing.
    auto stream = makeStream(window, config(300, 150, 0.05, 3));
    ASSERT_FALSE(start(*stream)->error);
    ns::RunLoop::main().runFor(1.0);
    EXPECT_EQ(client->frames.size(), 3u) << "the client holds every frame it was given";
    EXPECT_EQ(stream->outstandingFrames(), 3);

    // Letting two go makes room for two more, and no more.
    client->frames.erase(client->frames.begin(), client->frames.begin() + 2);
    ns::RunLoop::main().runFor(1.0);
    // One frame was kept and two arrived: 3 - 2 + 2 = 3.
    EXPECT_EQ(client->frames.size(), 3u);
    EXPECT_EQ(stream->outstandingFrames(), 3);
}

TEST_F(CaptureTest, StopEndsTheFramesFromAnyThreadAndAnswersOffTheMainThread) {
    client->holdFrames = false;
    auto stream = makeStream(window, config(300, 150, 0.1, 5));
    ASSERT_FALSE(start(*stream)->error);
    ns::RunLoop::main().runFor(0.5);
    ASSERT_FALSE(client->frames.empty());

    auto stopped = std::make_shared<Answer>();
    // The block holds the stream and the answer by value, so both outlive the hop to the other
    // thread.
    ns::dispatchGlobal([stream, stopped] { stream->stopCaptureWithCompletionHandler(recordInto(stopped)); });
    ns::RunLoop::main().runUntil([&] { return stopped->called; }, 1);
    ASSERT_TRUE(stopped->called);
    EXPECT_TRUE(stopped->offMain);
    EXPECT_FALSE(stopped->error);
    EXPECT_FALSE(stream->isCapturing());
    // Taken only after the stop was answered; a frame recorded later would raise the size above
    // it.
    const std::size_t count = client->frames.size();
    ns::RunLoop::main().runFor(1.0);
    EXPECT_EQ(client->frames.size(), count);
    EXPECT_FALSE(client->stopError) << "a stop asked for is not reported to the delegate";

    // Stopping a stream that is already stopped is answered with an error instead of being passed
    // over silently.
    auto again = std::make_shared<Answer>();
    stream->stopCaptureWithCompletionHandler(recordInto(again));
    ns::RunLoop::main().runUntil([&] { return again->called; }, 1);
    ASSERT_TRUE(again->error);
    EXPECT_EQ(again->error->code, static_cast<std::int64_t>(sc::StreamErrorCode::AttemptToStopStreamState));

    // The stream starts again after a stop.
    ASSERT_FALSE(start(*stream)->error);
    ns::RunLoop::main().runFor(0.5);
    // The records were not cleared, so growth beyond the old count can come only from the second
    // run.
    EXPECT_GT(client->frames.size(), count);
}

TEST_F(CaptureTest, AStreamThatCannotCaptureFailsToStart) {
    struct Case {
        const char* name;
        // Runs after the stream has been built and before it is started, so the failure has to be
        // found by the start itself.
        std::function<void(sim::Desktop&, sim::WindowNumber)> prepare;
        int width, height;
        sc::StreamErrorCode code;
    };
    const std::vector<Case> cases = {
        {"no permission", [](auto& f, auto) { f.setScreenRecordingGranted(false); }, 300, 150,
         sc::StreamErrorCode::UserDeclined},
        {"window gone", [](auto& f, auto w) { f.closeWindow(w); }, 300, 150, sc::StreamErrorCode::NoCaptureSource},
        {"zero width", [](auto&, auto) {}, 0, 150, sc::StreamErrorCode::FailedToStart},
        {"zero height", [](auto&, auto) {}, 300, 0, sc::StreamErrorCode::FailedToStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case withdraws the permission, which would otherwise make the later ones fail
        // with the wrong code.
        desk().setScreenRecordingGranted(true);
        // Each case has its own window, because one of them closes it.
        const sim::WindowNumber target = addWindow(app, c.name, {10, 40, 200, 100});
        client->frames.clear();
        auto stream = makeStream(target, config(c.width, c.height, 0.1, 5));
        c.prepare(desk(), target);
        const auto answer = start(*stream);
        ASSERT_TRUE(answer->called);
        ASSERT_TRUE(answer->error);
        EXPECT_EQ(answer->error->domain, sc::kStreamErrorDomain);
        EXPECT_EQ(answer->error->code, static_cast<std::int64_t>(c.code));
        EXPECT_FALSE(stream->isCapturing());
        // Time goes on after the refusal to show that no frame arrives late.
        ns::RunLoop::main().runFor(0.5);
        EXPECT_TRUE(client->frames.empty());
    }
}

TEST_F(CaptureTest, AWindowThatGoesStopsTheStreamAndTellsItsDelegateOffTheMainThread) {
    client->holdFrames = false;
    auto stream = makeStream(window, config(300, 150, 0.1, 5));
    ASSERT_FALSE(start(*stream)->error);
    ns::RunLoop::main().runFor(0.3);
    // No stop is requested here, so the error reaches the delegate; the earlier test shows that a
    // requested stop does not.
    desk().closeWindow(window);
    ns::RunLoop::main().runUntil([&] { return client->stopError.has_value(); }, 1);
    ASSERT_TRUE(client->stopError);
    EXPECT_EQ(client->stopError->code, static_cast<std::int64_t>(sc::StreamErrorCode::NoCaptureSource));
    EXPECT_TRUE(client->stopOffMain);
    EXPECT_FALSE(stream->isCapturing());
}

TEST_F(CaptureTest, FramesForAClientThatIsGoneAreDropped) {
    auto stream = makeStream(window, config(300, 150, 0.1, 5));
    ASSERT_FALSE(start(*stream)->error);
    client.reset(); // the stream holds its output and delegate weakly
    ns::RunLoop::main().runFor(0.5);
    // Frames are still set to be held, so a living client would keep this count above zero.
    EXPECT_EQ(stream->outstandingFrames(), 0);
}

} // namespace
