#pragma once
// A network that answers only when the test says so: each load waits for
// the test to call its client.

#include "platform/foundation/URLLoadingBackend.h"

#include <map>
#include <memory>
#include <vector>

namespace test {

class HandNetwork final : public ns::URLLoadingBackend {
public:
    ns::URLLoadID startLoading(const ns::URLRequest& request, std::shared_ptr<ns::URLLoadingClient> client) override {
        requests.push_back(request);
        loads[next] = std::move(client);
        return next++;
    }
    void cancelLoading(ns::URLLoadID load) override {
        if (loads.erase(load)) ++cancelled;
    }
    // The client of the earliest load still open.
    ns::URLLoadingClient& client() { return *loads.begin()->second; }

    std::vector<ns::URLRequest> requests;
    std::map<ns::URLLoadID, std::shared_ptr<ns::URLLoadingClient>> loads;
    ns::URLLoadID next = 1;
    int cancelled = 0;
};

} // namespace test
