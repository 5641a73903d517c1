#include "platform/capture/Stream.h"

#include "platform/capture/Backend.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace sc {

namespace {

constexpr ns::TimeInterval kDisplayRefreshInterval = 1.0 / 60;

// The stream does not keep an output alive. The raw pointer is there to be compared when adding
// and removing, and is not dereferenced.
struct OutputEntry {
    std::weak_ptr<StreamOutput> output;
    const StreamOutput* identity = nullptr;
    StreamOutputType type = StreamOutputType::Screen;
    std::shared_ptr<ns::SerialQueue> queue;
};

// A null handler is allowed and means nobody wants the answer.
void answer(Stream::CompletionHandler completion, std::optional<ns::Error> error) {
    if (!completion) return;
    ns::dispatchGlobal([completion = std::move(completion), error] { completion(error); });
}

// Zero or a negative interval means the display rate, about 16.7 ms a frame; 0.1 gives at most ten
// frames a second.
ns::TimeInterval frameInterval(const StreamConfiguration& c) {
    return c.minimumFrameInterval > 0 ? c.minimumFrameInterval : kDisplayRefreshInterval;
}

} // namespace

// The mutex guards the filter, the configuration and the outputs. The delegate is set in the
// constructor and just read afterwards, and running is atomic because isCapturing() reads it
// without the lock.
struct Stream::State {
    mutable std::mutex mutex;
    std::shared_ptr<ContentFilter> filter;
    StreamConfiguration configuration;
    std::weak_ptr<StreamDelegate> delegate;
    std::vector<OutputEntry> outputs;
    // Shared by the outputs that were added without a queue of their own.
    std::shared_ptr<ns::SerialQueue> frameworkQueue = std::make_shared<ns::SerialQueue>("sc.stream-output");
    std::atomic<bool> running{false};
    // Shared with the frames' surfaces, which may outlive the stream.
    std::shared_ptr<std::atomic<int>> outstanding = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<ns::Timer> timer; // main thread only
};

std::shared_ptr<Stream> Stream::initWithFilter_configuration_delegate(std::shared_ptr<ContentFilter> filter,
                                                                     const StreamConfiguration& configuration,
                                                                     std::shared_ptr<StreamDelegate> delegate) {
    // The stream must live in a shared_ptr: without one weak_from_this() is empty and the work
    // given to onMain() would be dropped.
    return std::make_shared<Stream>(Token{}, std::move(filter), configuration, std::move(delegate));
}

Stream::Stream(Token, std::shared_ptr<ContentFilter> filter, const StreamConfiguration& configuration,
               std::shared_ptr<StreamDelegate> delegate)
    : state_(std::make_shared<State>()) {
    state_->filter = std::move(filter);
    state_->configuration = configuration;
    state_->delegate = delegate;
}

// The frame timer holds the stream weakly and lets itself go on its next
// firing, so the stream may end on any thread.
Stream::~Stream() = default;

bool Stream::addStreamOutput_type_sampleHandlerQueue_error(std::shared_ptr<StreamOutput> output, StreamOutputType type,
                                                          std::shared_ptr<ns::SerialQueue> queue, ns::Error* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = streamError(StreamErrorCode::FailedToStart, why);
        return false;
    };
    if (!output) return fail("No output to add");
    if (type != StreamOutputType::Screen) return fail("This stream captures no audio");
    // One lock covers the search and the insertion, so two threads adding the same output cannot
    // both succeed.
    std::lock_guard lock(state_->mutex);
    for (const OutputEntry& e : state_->outputs)
        if (e.identity == output.get() && e.type == type) return fail("The output was added already");
    state_->outputs.push_back({output, output.get(), type, queue ? std::move(queue) : state_->frameworkQueue});
    return true;
}

// A frame already queued can still reach the output after this returns, because tick() works on a
// copy of the list.
bool Stream::removeStreamOutput_type_error(const std::shared_ptr<StreamOutput>& output, StreamOutputType type,
                                          ns::Error* error) {
    std::lock_guard lock(state_->mutex);
    for (auto it = state_->outputs.begin(); it != state_->outputs.end(); ++it) {
        if (it->identity == output.get() && it->type == type) {
            state_->outputs.erase(it);
            return true;
        }
    }
    if (error) *error = streamError(StreamErrorCode::FailedToStart, "The output was not added");
    return false;
}

// If the stream is gone by the time the work comes up, the work is dropped together with its
// completion handler, which is then not called.
void Stream::onMain(std::function<void(Stream&)> work) {
    std::weak_ptr<Stream> weak = weak_from_this();
    ns::RunLoop::main().performInModes(
        [weak, work = std::move(work)] {
            if (auto self = weak.lock()) work(*self);
        },
        ns::modeMask(ns::RunLoopMode::Common));
}

namespace {

// Why the stream cannot capture now, if it cannot.
std::optional<ns::Error> captureProblem(const std::shared_ptr<ContentFilter>& filter, const StreamConfiguration& c) {
    if (!backend().captureAllowed())
        return streamError(StreamErrorCode::UserDeclined, "This process may not record the screen");
    if (!filter || !filter->window() || !backend().shareableWindowExists(filter->window()->windowID()))
        return streamError(StreamErrorCode::NoCaptureSource, "The window to capture is gone");
    if (c.width <= 0 || c.height <= 0)
        return streamError(StreamErrorCode::FailedToStart, "The stream has no size to capture at");
    return std::nullopt;
}

} // namespace

void Stream::startCaptureWithCompletionHandler(CompletionHandler completionHandler) {
    onMain([completionHandler = std::move(completionHandler)](Stream& self) mutable {
        State& s = *self.state_;
        // Tested on the main thread, where the flag is also changed, so of two starts in a row the
        // second gets the error.
        if (s.running) {
            answer(std::move(completionHandler),
                   streamError(StreamErrorCode::AttemptToStartStreamState, "The stream is capturing already"));
            return;
        }
        std::shared_ptr<ContentFilter> filter;
        StreamConfiguration configuration;
        {
            // Copied so that the lock is not held while the window server is asked.
            std::lock_guard lock(s.mutex);
            filter = s.filter;
            configuration = s.configuration;
        }
        if (auto problem = captureProblem(filter, configuration)) {
            answer(std::move(completionHandler), problem);
            return;
        }
        // Set before the timer exists, because tick() returns at once while this is false.
        s.running = true;
        std::weak_ptr<Stream> weak = self.weak_from_this();
        // The first frame is due now and the rest one interval apart. A strong capture would form
        // a cycle, stream to state to timer to block and back, and the stream would not end.
        s.timer = ns::Timer::timerWithFireDate(ns::now(), frameInterval(configuration), true, [weak](ns::Timer& t) {
            auto stream = weak.lock();
            if (!stream) {
                t.invalidate();
                return;
            }
            stream->tick();
        });
        ns::RunLoop::main().addTimer(s.timer, ns::RunLoopMode::Common);
        // Success means the timer is scheduled, not that a frame has been captured.
        answer(std::move(completionHandler), std::nullopt);
    });
}

void Stream::stopCaptureWithCompletionHandler(CompletionHandler completionHandler) {
    onMain([completionHandler = std::move(completionHandler)](Stream& self) mutable {
        State& s = *self.state_;
        if (!s.running) {
            answer(std::move(completionHandler),
                   streamError(StreamErrorCode::AttemptToStopStreamState, "The stream is not capturing"));
            return;
        }
        s.running = false;
        // Dropping the pointer is not enough, since the run loop goes on firing a timer until it
        // is invalidated.
        if (s.timer) s.timer->invalidate();
        s.timer.reset();
        answer(std::move(completionHandler), std::nullopt);
    });
}

void Stream::updateConfiguration_completionHandler(const StreamConfiguration& configuration,
                                                   CompletionHandler completionHandler) {
    onMain([configuration, completionHandler = std::move(completionHandler)](Stream& self) mutable {
        State& s = *self.state_;
        // Refused before anything is stored, so the old configuration stays in force.
        if (configuration.width <= 0 || configuration.height <= 0) {
            answer(std::move(completionHandler),
                   streamError(StreamErrorCode::FailedToStart, "The stream has no size to capture at"));
            return;
        }
        ns::TimeInterval before;
        {
            std::lock_guard lock(s.mutex);
            before = frameInterval(s.configuration);
            s.configuration = configuration;
        }
        // Compares the intervals in effect: going from 0 to 1/60 keeps the timer. A new size or
        // queue depth needs no new timer, as tick() reads the configuration each time.
        if (s.timer && before != frameInterval(configuration)) {
            auto block = [weak = self.weak_from_this()](ns::Timer& t) {
                auto stream = weak.lock();
                if (!stream) {
                    t.invalidate();
                    return;
                }
                stream->tick();
            };
            // Keeps the pending date so the change adds no extra frame: if the next one is due in
            // 10 ms it still comes then, and the new interval counts from there.
            const ns::AbsoluteTime next = s.timer->fireDate();
            s.timer->invalidate();
            s.timer = ns::Timer::timerWithFireDate(next, frameInterval(configuration), true, block);
            ns::RunLoop::main().addTimer(s.timer, ns::RunLoopMode::Common);
        }
        answer(std::move(completionHandler), std::nullopt);
    });
}

void Stream::updateContentFilter_completionHandler(std::shared_ptr<ContentFilter> filter,
                                                   CompletionHandler completionHandler) {
    onMain([filter = std::move(filter), completionHandler = std::move(completionHandler)](Stream& self) mutable {
        {
            // The filter is not checked here. If it has no window, or the window is gone, the next
            // tick of a running stream stops it and tells the delegate.
            std::lock_guard lock(self.state_->mutex);
            self.state_->filter = std::move(filter);
        }
        answer(std::move(completionHandler), std::nullopt);
    });
}

bool Stream::isCapturing() const { return state_->running; }

StreamConfiguration Stream::configuration() const {
    std::lock_guard lock(state_->mutex);
    return state_->configuration;
}

int Stream::outstandingFrames() const { return *state_->outstanding; }

// Ends the capture from inside the timer's own firing, with the same teardown as a requested stop,
// but reports to the delegate as there is no completion handler.
void Stream::stopOnItsOwn(const ns::Error& error) {
    State& s = *state_;
    s.running = false;
    if (s.timer) s.timer->invalidate();
    s.timer.reset();
    std::shared_ptr<StreamDelegate> delegate = s.delegate.lock();
    if (!delegate) return;
    // Strong references keep both the delegate and the stream alive until the call is over.
    ns::dispatchGlobal([delegate, self = shared_from_this(), error] { delegate->stream_didStopWithError(*self, error); });
}

void Stream::tick() {
    State& s = *state_;
    if (!s.running) return;
    std::shared_ptr<ContentFilter> filter;
    StreamConfiguration configuration;
    std::vector<OutputEntry> outputs;
    {
        std::lock_guard lock(s.mutex);
        filter = s.filter;
        configuration = s.configuration;
        outputs = s.outputs;
    }
    if (auto problem = captureProblem(filter, configuration)) {
        stopOnItsOwn(*problem);
        return;
    }
    // The client still holds as many frames as it may: this one is skipped.
    if (*s.outstanding >= std::max(1, configuration.queueDepth)) return;
    // Checked before the picture is taken, to save drawing a frame nobody receives.
    if (outputs.empty()) return;
    auto image = backend().captureWindowImage(filter->window()->windowID(), configuration.width, configuration.height);
    // No picture skips this frame without stopping; a window that is really gone is caught by
    // captureProblem() on the next tick.
    if (!image) return;
    // The surface's callback holds the counter itself, so a frame released after the stream has
    // ended still has a counter to lower.
    auto outstanding = s.outstanding;
    // Raised once per picture, however many outputs share it, and lowered when its surface dies.
    // With a queue depth of 3 and three frames held, the next firing takes none; a depth of 0
    // counts as 1.
    ++*outstanding;
    auto surface = std::make_shared<Surface>(std::move(image), [outstanding] { --*outstanding; });
    auto buffer = std::make_shared<SampleBuffer>(std::make_shared<ImageBuffer>(std::move(surface)), ns::now());
    std::weak_ptr<Stream> weak = weak_from_this();
    for (const OutputEntry& e : outputs) {
        // Each block holds the buffer, so a frame waiting in a slow queue counts as held too. The
        // output and the stream are weak, and the frame is dropped if either has gone by then.
        e.queue->async([output = e.output, type = e.type, weak, buffer] {
            auto o = output.lock();
            auto stream = weak.lock();
            if (o && stream) o->stream_didOutputSampleBuffer_ofType(*stream, buffer, type);
        });
    }
}

} // namespace sc
