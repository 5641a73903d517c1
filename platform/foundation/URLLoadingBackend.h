#pragma once
// What URL loading needs from the system behind it: the network. A load is
// started for a request and answered through its client whenever the
// network has something: a response (a redirect's too), a piece of the
// body, the end, or a failure. The client is told nothing more once the
// load ended or was cancelled.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ns {

inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
inline constexpr std::int64_t kURLErrorCancelled = -999;
inline constexpr std::int64_t kURLErrorBadURL = -1000;
inline constexpr std::int64_t kURLErrorTimedOut = -1001;
inline constexpr std::int64_t kURLErrorUnsupportedURL = -1002;
inline constexpr std::int64_t kURLErrorCannotFindHost = -1003;
inline constexpr std::int64_t kURLErrorCannotConnectToHost = -1004;
inline constexpr std::int64_t kURLErrorNotConnectedToInternet = -1009;

enum class URLRequestCachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

struct URLRequest {
    std::string url; // absolute, well formed (URL::URLWithString)
    std::string httpMethod = "GET";
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    // Seconds without any answer after which the load fails.
    TimeInterval timeoutInterval = 60;
};

struct URLResponse {
    std::string url;
    int statusCode = 200; // HTTP status; 0 for other schemes
    std::string mimeType;
    std::int64_t expectedContentLength = -1; // -1: unknown
};

class URLLoadingClient {
public:
    virtual ~URLLoadingClient() = default;
    virtual void loadDidReceiveResponse(const URLResponse& response) = 0;
    virtual void loadDidReceiveData(const Data& data) = 0;
    virtual void loadDidFinish() = 0;
    virtual void loadDidFail(const Error& error) = 0;
};

using URLLoadID = std::uint64_t;

class URLLoadingBackend {
public:
    virtual ~URLLoadingBackend() = default;
    // The client may be called on any thread, never before this returns.
    virtual URLLoadID startLoading(const URLRequest& request, std::shared_ptr<URLLoadingClient> client) = 0;
    virtual void cancelLoading(URLLoadID load) = 0;
};

// The installed backend; stops the process with a message when there is none.
URLLoadingBackend& urlLoadingBackend();
// Null uninstalls.
void installURLLoadingBackend(URLLoadingBackend* backend);

} // namespace ns
