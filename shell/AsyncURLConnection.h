#pragma once
// One download of a document: the body is collected as it arrives (every
// response, a redirect's too, starts it afresh) and handed to the
// completion block when the download finishes; a failure goes to the error
// block. Either block runs once at most, on the main thread. The
// connection keeps this object alive until it has finished or failed.

#include "platform/foundation/URLConnection.h"

#include <functional>
#include <memory>
#include <string>

class AsyncURLConnection : public ns::URLConnectionDelegate, public std::enable_shared_from_this<AsyncURLConnection> {
public:
    using CompleteBlock = std::function<void(const ns::Data&)>;
    using ErrorBlock = std::function<void(const ns::Error&)>;

    static constexpr double kTimeout = 60;

    // A new connection whose download starts at once.
    static std::shared_ptr<AsyncURLConnection> request_completeBlock_errorBlock(const std::string& address,
                                                                                CompleteBlock completeBlock,
                                                                                ErrorBlock errorBlock);
    // A GET for the address that ignores cached data, with kTimeout.
    void initWithRequest_completeBlock_errorBlock(const std::string& address, CompleteBlock completeBlock,
                                                  ErrorBlock errorBlock);

    void connection_didReceiveResponse(ns::URLConnection& connection, const ns::URLResponse& response) override;
    void connection_didReceiveData(ns::URLConnection& connection, const ns::Data& data) override;
    void connectionDidFinishLoading(ns::URLConnection& connection) override;
    void connection_didFailWithError(ns::URLConnection& connection, const ns::Error& error) override;

    ns::Data data_;
    CompleteBlock completeBlock_;
    ErrorBlock errorBlock_;
};
