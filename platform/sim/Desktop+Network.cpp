// The desktop's network: web servers that answer from the documents served
// at their addresses, on the virtual clock.

#include "platform/sim/Desktop.h"
#include "platform/sim/DesktopBackends.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URL.h"

#include <algorithm>

namespace sim {

namespace {

// A body reaches the client in pieces of at most this many bytes.
constexpr std::size_t kPieceSize = 1024;

ns::Error urlError(std::int64_t code, std::string text) { return {ns::kURLErrorDomain, code, std::move(text), {}, {}}; }

} // namespace

// The key is the exact address text, which startLoading looks up unchanged; serving the same
// address again replaces the earlier document.
void Desktop::serveURL(const std::string& url, ServedDocument document) { served_[url] = std::move(document); }

void Desktop::stopServingURL(const std::string& url) { served_.erase(url); }

// The outcome is settled here and delivered later from the main run loop, so documents served,
// withdrawn or changed in between don't affect a load already under way.
ns::URLLoadID Desktop::startLoading(const ns::URLRequest& request, std::shared_ptr<ns::URLLoadingClient> client) {
    const ns::URLLoadID id = nextLoad_++;
    loads_[id] = std::move(client);
    requestedURLs_.push_back(request.url);
    addTrace("URL " + request.httpMethod + " " + request.url);

    // What happens, and after how long.
    double delay = 0;
    std::optional<ns::Error> failure;
    ServedDocument answer;
    const auto url = ns::URL::URLWithString(request.url);
    const auto found = served_.find(request.url);
    // Being offline is tested first, so it wins even over a served address.
    if (!networkOnline_) {
        failure = urlError(ns::kURLErrorNotConnectedToInternet, "The Internet connection appears to be offline.");
    } else if (found != served_.end()) {
        answer = found->second;
        delay = answer.delay;
        if (answer.fails) failure = urlError(ns::kURLErrorCannotConnectToHost, "Could not connect to the server.");
    } else if (url && std::any_of(served_.begin(), served_.end(), [&](const auto& entry) {
                   const auto other = ns::URL::URLWithString(entry.first);
                   return other && !url->host().empty() && other->host() == url->host();
               })) {
        // A 404 is a completed load: the client gets a response, nine bytes of body and a finish,
        // not loadDidFail.
        const std::string text = "Not Found";
        answer.status = 404;
        answer.body.assign(text.begin(), text.end());
    } else {
        failure = urlError(ns::kURLErrorCannotFindHost, "A server with the specified hostname could not be found.");
    }

    ns::RunLoop::main().performAfter(delay, ns::modeMask(ns::RunLoopMode::Common),
                                     [weak = std::weak_ptr<Desktop*>(networkLifetime_), id, url = request.url, failure,
                                      answer] {
        // Once networkLifetime_ is gone the desktop can't be reached any more, and the block ends
        // without touching it.
        const auto self = weak.lock();
        if (!self) return;
        auto& loads = (*self)->loads_;
        const auto it = loads.find(id);
        if (it == loads.end()) return;
        // The map may hold the last reference, so the client is kept here before its entry goes.
        // Erasing before the calls lets the client start other loads from inside them.
        const std::shared_ptr<ns::URLLoadingClient> client = it->second;
        loads.erase(it);
        if (failure) {
            client->loadDidFail(*failure);
            return;
        }
        client->loadDidReceiveResponse(
            {url, answer.status, answer.mimeType, static_cast<std::int64_t>(answer.body.size())});
        // A body of 2500 bytes arrives as 1024, 1024 and 452; an empty one sends no data, just the
        // finish.
        for (std::size_t at = 0; at < answer.body.size(); at += kPieceSize) {
            const auto from = answer.body.begin() + static_cast<std::ptrdiff_t>(at);
            const auto to = answer.body.begin() + static_cast<std::ptrdiff_t>(std::min(answer.body.size(), at + kPieceSize));
            client->loadDidReceiveData(ns::Data(from, to));
        }
        client->loadDidFinish();
    });
    return id;
}

// The scheduled block still runs, but finds no entry for the load and calls nobody.
void Desktop::cancelLoading(ns::URLLoadID load) { loads_.erase(load); }

ns::URLLoadID NetworkBackend::startLoading(const ns::URLRequest& request, std::shared_ptr<ns::URLLoadingClient> client) {
    return desk_.startLoading(request, std::move(client));
}

void NetworkBackend::cancelLoading(ns::URLLoadID load) { desk_.cancelLoading(load); }

} // namespace sim
