#pragma once
// A URL connection: one load of a request whose answers reach a delegate
// on the main run loop in the default mode (while a menu or a modal alert
// is up they wait). The connection keeps itself and its delegate alive
// until the load finished, failed or was cancelled. A request without an
// answer for its time-out interval fails with kURLErrorTimedOut.

#include "platform/foundation/Timer.h"
#include "platform/foundation/URLLoadingBackend.h"

#include <memory>

namespace ns {

class URLConnection;

class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connection_didReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void connection_didReceiveData(URLConnection& connection, const Data& data) = 0;
    virtual void connectionDidFinishLoading(URLConnection& connection) = 0;
    virtual void connection_didFailWithError(URLConnection& connection, const Error& error) = 0;
};

class URLConnection : public std::enable_shared_from_this<URLConnection> {
    struct Token {};

public:
    // Starts the load at once. A request whose address is no well-formed
    // URL fails with kURLErrorBadURL, told on the main run loop as well.
    static std::shared_ptr<URLConnection> connectionWithRequest_delegate(const URLRequest& request,
                                                                         std::shared_ptr<URLConnectionDelegate> delegate);
    URLConnection(Token, URLRequest request, std::shared_ptr<URLConnectionDelegate> delegate);

    // The delegate hears nothing more.
    void cancel();
    const URLRequest& originalRequest() const { return request_; }
    bool isDone() const { return done_; }

private:
    class Relay;
    void start();
    void noteActivity();
    void deliverResponse(const URLResponse& response);
    void deliverData(const Data& data);
    void deliverFinish();
    void deliverFailure(const Error& error);
    void end();
    void checkTimeout();
    void scheduleTimeoutCheck(TimeInterval after);

    URLRequest request_;
    std::shared_ptr<URLConnectionDelegate> delegate_;
    URLLoadID load_ = 0;
    std::shared_ptr<Timer> timeoutTimer_;
    AbsoluteTime lastActivity_ = 0;
    bool done_ = false;
};

} // namespace ns
