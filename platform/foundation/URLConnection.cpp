#include "platform/foundation/URLConnection.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URL.h"

namespace ns {

// What the network tells a load: first noted (in every mode, so that a
// modal session does not make a busy load look idle), then handed to the
// connection in the default mode.
class URLConnection::Relay final : public URLLoadingClient {
public:
    explicit Relay(std::shared_ptr<URLConnection> connection) : connection_(std::move(connection)) {}

    void loadDidReceiveResponse(const URLResponse& response) override {
        relay([response](URLConnection& c) { c.deliverResponse(response); });
    }
    void loadDidReceiveData(const Data& data) override {
        relay([data](URLConnection& c) { c.deliverData(data); });
    }
    void loadDidFinish() override {
        relay([](URLConnection& c) { c.deliverFinish(); });
    }
    void loadDidFail(const Error& error) override {
        relay([error](URLConnection& c) { c.deliverFailure(error); });
    }

private:
    // Answers on their way keep the connection alive as well: the network
    // may let go of the load once it has told its last answer.
    void relay(std::function<void(URLConnection&)> deliver) {
        std::shared_ptr<URLConnection> c = connection_;
        RunLoop::main().performInModes(
            [c, deliver = std::move(deliver)] {
                if (c->done_) return;
                c->noteActivity();
                RunLoop::main().performInModes(
                    [c, deliver] {
                        if (!c->done_) deliver(*c);
                    },
                    {RunLoopMode::Default});
            },
            {RunLoopMode::Common});
    }

    // The load keeps the connection alive until it ends.
    std::shared_ptr<URLConnection> connection_;
};

std::shared_ptr<URLConnection> URLConnection::connectionWithRequest_delegate(
    const URLRequest& request, std::shared_ptr<URLConnectionDelegate> delegate) {
    auto connection = std::make_shared<URLConnection>(Token{}, request, std::move(delegate));
    connection->start();
    return connection;
}

URLConnection::URLConnection(Token, URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {}

void URLConnection::start() {
    lastActivity_ = now();
    if (!URL::URLWithString(request_.url)) {
        // Told like any other failure: later, on the main run loop.
        auto self = shared_from_this();
        RunLoop::main().performInModes(
            [self] {
                if (!self->done_)
                    self->deliverFailure({kURLErrorDomain, kURLErrorBadURL, "unsupported URL", {}, {}});
            },
            {RunLoopMode::Default});
        return;
    }
    scheduleTimeoutCheck(request_.timeoutInterval);
    // The timer holds the connection only weakly; the load holds it.
    load_ = urlLoadingBackend().startLoading(request_, std::make_shared<Relay>(shared_from_this()));
}

void URLConnection::cancel() {
    if (done_) return;
    end();
}

void URLConnection::noteActivity() { lastActivity_ = now(); }

// Checked in every mode: the network's time runs on while a modal session
// holds the delegate's mode.
void URLConnection::scheduleTimeoutCheck(TimeInterval after) {
    if (timeoutTimer_) timeoutTimer_->invalidate();
    std::weak_ptr<URLConnection> weak = shared_from_this();
    timeoutTimer_ = Timer::timer(after, false, [weak](Timer&) {
        if (const auto c = weak.lock()) c->checkTimeout();
    });
    RunLoop::main().addTimer(timeoutTimer_, RunLoopMode::Common);
}

void URLConnection::checkTimeout() {
    if (done_) return;
    const AbsoluteTime due = lastActivity_ + request_.timeoutInterval;
    if (now() < due) {
        scheduleTimeoutCheck(due - now());
        return;
    }
    // The load is given up at once; the delegate hears of it in its mode.
    const auto self = shared_from_this();
    if (load_) urlLoadingBackend().cancelLoading(load_);
    load_ = 0;
    RunLoop::main().performInModes(
        [self] {
            if (!self->done_)
                self->deliverFailure({kURLErrorDomain, kURLErrorTimedOut, "The request timed out.", {}, {}});
        },
        {RunLoopMode::Default});
}

void URLConnection::deliverResponse(const URLResponse& response) {
    const auto keep = shared_from_this();
    delegate_->connection_didReceiveResponse(*this, response);
}

void URLConnection::deliverData(const Data& data) {
    const auto keep = shared_from_this();
    delegate_->connection_didReceiveData(*this, data);
}

void URLConnection::deliverFinish() {
    const auto keep = shared_from_this();
    auto delegate = delegate_;
    end();
    delegate->connectionDidFinishLoading(*this);
}

void URLConnection::deliverFailure(const Error& error) {
    const auto keep = shared_from_this();
    auto delegate = delegate_;
    end();
    delegate->connection_didFailWithError(*this, error);
}

void URLConnection::end() {
    done_ = true;
    if (timeoutTimer_) timeoutTimer_->invalidate();
    timeoutTimer_.reset();
    if (load_) urlLoadingBackend().cancelLoading(load_);
    load_ = 0;
    delegate_.reset();
}

} // namespace ns
