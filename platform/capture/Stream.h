#pragma once
// A capture stream: frames of its filter's content, drawn on the main run
// loop no faster than the configuration's minimum frame interval, handed to
// each output on the queue it was added with. While the outputs hold as many
// frames as the queue depth, frames are skipped. Start, stop and update
// answer on a framework thread; a stream that stops on its own (the window
// went, the permission was withdrawn) tells its delegate there too.
//
// Outputs and the delegate are held weakly: a stream never keeps its client
// alive, and frames for a client that is gone are dropped.

#include "platform/capture/ContentFilter.h"
#include "platform/capture/SampleBuffer.h"
#include "platform/capture/StreamConfiguration.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/SerialQueue.h"

#include <functional>
#include <memory>
#include <optional>

namespace sc {

enum class StreamOutputType { Screen, Audio };

class Stream;

class StreamOutput {
public:
    virtual ~StreamOutput() = default;
    virtual void stream_didOutputSampleBuffer_ofType(Stream& stream, const std::shared_ptr<SampleBuffer>& sampleBuffer,
                                                     StreamOutputType type) = 0;
};

class StreamDelegate {
public:
    virtual ~StreamDelegate() = default;
    virtual void stream_didStopWithError(Stream& stream, const ns::Error& error) = 0;
};

class Stream : public std::enable_shared_from_this<Stream> {
    struct Token {};

public:
    using CompletionHandler = std::function<void(std::optional<ns::Error> error)>;

    static std::shared_ptr<Stream> initWithFilter_configuration_delegate(std::shared_ptr<ContentFilter> filter,
                                                                        const StreamConfiguration& configuration,
                                                                        std::shared_ptr<StreamDelegate> delegate);
    Stream(Token, std::shared_ptr<ContentFilter> filter, const StreamConfiguration& configuration,
           std::shared_ptr<StreamDelegate> delegate);
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // A null queue delivers on a queue of the framework. Answers false (with
    // the reason) for an output added twice or a type the stream cannot give.
    bool addStreamOutput_type_sampleHandlerQueue_error(std::shared_ptr<StreamOutput> output, StreamOutputType type,
                                                       std::shared_ptr<ns::SerialQueue> queue, ns::Error* error);
    bool removeStreamOutput_type_error(const std::shared_ptr<StreamOutput>& output, StreamOutputType type,
                                       ns::Error* error);

    // Any thread. The completion (may be empty) runs on a framework thread.
    void startCaptureWithCompletionHandler(CompletionHandler completionHandler);
    void stopCaptureWithCompletionHandler(CompletionHandler completionHandler);
    void updateConfiguration_completionHandler(const StreamConfiguration& configuration,
                                               CompletionHandler completionHandler);
    void updateContentFilter_completionHandler(std::shared_ptr<ContentFilter> filter,
                                               CompletionHandler completionHandler);

    bool isCapturing() const;
    StreamConfiguration configuration() const;
    // Frames handed out and not yet let go of.
    int outstandingFrames() const;

private:
    struct State;
    std::shared_ptr<State> state_;

    void onMain(std::function<void(Stream&)> work);
    void tick();
    void stopOnItsOwn(const ns::Error& error);
};

} // namespace sc
