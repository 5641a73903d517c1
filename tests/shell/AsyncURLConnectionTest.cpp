/*
 * Plays a URL load by hand and checks what reaches the completion and error blocks. The fixture
 * installs its own network object as the loading backend, a test starts a request and feeds
 * callbacks through network.client(), and serve() then lets the main run loop deliver the outcome
 * before the expectations look at it.
 */
#include "platform/foundation/RunLoop.h"
#include "shell/AsyncURLConnection.h"
#include "tests/support/HandNetwork.h"
#include "tests/support/SimDesktopFixture.h"

#include <vector>

namespace {

class AsyncURLConnectionTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        ns::installURLLoadingBackend(&network);
    }
    void TearDown() override {
        // The main run loop outlives the test, so blocks still queued are dropped before the loads
        // are cleared.
        ns::RunLoop::main().discardPendingWork();
        network.loads.clear();
        SimDesktopFixture::TearDown();
    }
    // A zero-length run handles what is already due without waiting.
    void serve() { ns::RunLoop::main().runFor(0); }

    test::HandNetwork network;
};

TEST_F(AsyncURLConnectionTest, TheDownloadKeepsOnlyTheBodyAfterTheLastResponse) {
    std::vector<ns::Data> completed;
    std::vector<std::int64_t> failed;
    AsyncURLConnection::request_completeBlock_errorBlock(
        "https://news.example.com/n.html", [&](const ns::Data& d) { completed.push_back(d); },
        [&](const ns::Error& e) { failed.push_back(e.code); });
    ASSERT_EQ(network.requests.size(), 1u);
    EXPECT_EQ(network.requests[0].httpMethod, "GET");
    EXPECT_EQ(network.requests[0].cachePolicy, ns::URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(network.requests[0].timeoutInterval, 60);
    // A redirect's response, its body, then the real one.
    network.client().loadDidReceiveResponse({"https://news.example.com/n.html", 302, "text/html", 5});
    network.client().loadDidReceiveData({'m', 'o', 'v', 'e', 'd'});
    // This second response makes the five bytes of "moved" disappear from the result, leaving the
    // four bytes 1235.
    network.client().loadDidReceiveResponse({"https://news.example.com/m.html", 200, "text/html", 4});
    network.client().loadDidReceiveData({'1', '2'});
    network.client().loadDidReceiveData({'3', '5'});
    network.client().loadDidFinish();
    serve();
    EXPECT_EQ(completed, (std::vector<ns::Data>{{'1', '2', '3', '5'}}));
    EXPECT_TRUE(failed.empty());

    AsyncURLConnection::request_completeBlock_errorBlock(
        "https://news.example.com/n.html", [&](const ns::Data& d) { completed.push_back(d); },
        [&](const ns::Error& e) { failed.push_back(e.code); });
    // Both vectors carry over, so completed staying at one entry shows that a failure skips the
    // completion block.
    network.client().loadDidFail({ns::kURLErrorDomain, ns::kURLErrorNotConnectedToInternet, "offline", {}, {}});
    serve();
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_EQ(failed, (std::vector<std::int64_t>{ns::kURLErrorNotConnectedToInternet}));
}

} // namespace
