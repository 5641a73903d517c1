/*
 * Checks how addresses are parsed and how a connection passes a load's answers to its delegate.
 * The connection tests play the server by hand: they start a connection, feed answers through the
 * network's client, then run the main run loop, which is when the delegate hears them. A recorder
 * turns each callback into a string in one list, so a single comparison covers both content and
 * order. Time passes only as the tests run the loop, which lets them step up to a timeout and past
 * it.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/URLConnection.h"
#include "tests/support/HandNetwork.h"
#include "tests/support/SimDesktopFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// ---- URLs -------------------------------------------------------------------

TEST(URL, WellFormedAddressesOnly) {
    struct Case {
        std::string text;
        bool valid;
        std::string scheme, host, path;
        bool web;
    };
    const std::vector<Case> cases = {
        {"https://news.example.com/newsAvailable3.html", true, "https", "news.example.com", "/newsAvailable3.html", true},
        {"HTTP://Example.COM:8080/a?b=c#d", true, "http", "example.com", "/a", true},
        {"https://user@host.example/x", true, "https", "host.example", "/x", true},
        {"https://[::1]/", true, "https", "[::1]", "/", true},
        {"file:///Applications/Editor.app/", true, "file", "", "/Applications/Editor.app/", false},
        {"mailto:someone@example.com", true, "mailto", "", "someone@example.com", false},
        {"javascript:alert(1)", true, "javascript", "", "alert(1)", false},
        {"https://", true, "https", "", "", false},
        {"https://a%20b.example/", true, "https", "a%20b.example", "/", true},
        {"not a url", false, "", "", "", false},
        {"https://example.com/a b", false, "", "", "", false},
        {"https://example.com/%zz", false, "", "", "", false},
        {"https://example.com:80x/", false, "", "", "", false},
        {"://example.com", false, "", "", "", false},
        {"1http://example.com", false, "", "", "", false},
        {"https://example.com/\n", false, "", "", "", false},
        {"", false, "", "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = ns::URL::URLWithString(c.text);
        // A mismatch ends the whole test here, so the lines below may rely on url holding a value
        // exactly when the row is valid.
        ASSERT_EQ(url.has_value(), c.valid);
        if (!url) continue;
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->isWebAddress(), c.web);
    }
}

// ---- Connections --------------------------------------------------------------

class Recorder final : public ns::URLConnectionDelegate {
public:
    void connection_didReceiveResponse(ns::URLConnection&, const ns::URLResponse& r) override {
        events.push_back("response " + std::to_string(r.statusCode));
    }
    void connection_didReceiveData(ns::URLConnection&, const ns::Data& d) override {
        events.push_back("data " + std::string(d.begin(), d.end()));
    }
    void connectionDidFinishLoading(ns::URLConnection&) override { events.push_back("finish"); }
    void connection_didFailWithError(ns::URLConnection&, const ns::Error& e) override {
        events.push_back("fail " + std::to_string(e.code));
    }
    std::vector<std::string> events;
};

class URLConnectionTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        // The backend gets a pointer to the fixture's own member, so connections made in a test
        // reach this network. It is installed after the base set-up has run.
        ns::installURLLoadingBackend(&network);
    }
    void TearDown() override {
        // Queued deliveries are dropped first, while the network and the desktop still exist, so
        // that none of them runs during the teardown or in a later test.
        ns::RunLoop::main().discardPendingWork();
        network.loads.clear();
        SimDesktopFixture::TearDown();
    }
    ns::URLRequest request(std::string url = "https://news.example.com/n.html") {
        ns::URLRequest r;
        r.url = std::move(url);
        return r;
    }
    // Delivers what is already queued without letting any time pass, so a timeout does not come
    // nearer by calling it.
    void serve() { ns::RunLoop::main().runFor(0); }

    test::HandNetwork network;
};

TEST_F(URLConnectionTest, AnswersReachTheDelegateInOrderAndTheConnectionKeepsItAlive) {
    // Only a weak pointer leaves the block, and the returned connection is not kept either. If the
    // recorder is still alive afterwards, it is the running load that holds it.
    std::weak_ptr<Recorder> weak;
    {
        auto recorder = std::make_shared<Recorder>();
        weak = recorder;
        ns::URLConnection::connectionWithRequest_delegate(request(), recorder);
    }
    ASSERT_FALSE(weak.expired());
    ASSERT_EQ(network.requests.size(), 1u);
    network.client().loadDidReceiveResponse({"https://news.example.com/n.html", 200, "text/html", 4});
    network.client().loadDidReceiveData({'a', 'b'});
    network.client().loadDidReceiveData({'c', 'd'});
    network.client().loadDidFinish();
    // Nothing arrives synchronously.
    EXPECT_TRUE(weak.lock()->events.empty());
    // A strong reference is taken before serving, because the connection may let its delegate go
    // once loading finishes and the events are still to be read.
    auto keep = weak.lock();
    serve();
    EXPECT_EQ(keep->events, (std::vector<std::string>{"response 200", "data ab", "data cd", "finish"}));
    // The test's own reference and the network's loads both go before the check, so a recorder
    // still alive after that would be held by something that outlives its load.
    keep.reset();
    network.loads.clear();
    EXPECT_TRUE(weak.expired());
}

TEST_F(URLConnectionTest, AnswersWaitWhileAModalSessionRuns) {
    auto recorder = std::make_shared<Recorder>();
    ns::URLConnection::connectionWithRequest_delegate(request(), recorder);
    network.client().loadDidReceiveResponse({});
    network.client().loadDidFinish();
    // The answers are already queued when the modal mode runs. They must be held back rather than
    // dropped, as the ordinary run afterwards still delivers both in order.
    ns::RunLoop::main().runMode(ns::RunLoopMode::ModalPanel, {}, 1);
    EXPECT_TRUE(recorder->events.empty());
    serve();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response 200", "finish"}));
}

TEST_F(URLConnectionTest, ALoadWithoutAnswersTimesOutAfterItsInterval) {
    auto recorder = std::make_shared<Recorder>();
    auto r = request();
    // With 60 seconds allowed, the response comes at 40. Running on to 99 is past the first
    // deadline but only 59 after the answer, so nothing fails. Two more seconds reach 101, beyond
    // the new deadline of 100, and the failure arrives.
    r.timeoutInterval = 60;
    ns::URLConnection::connectionWithRequest_delegate(r, recorder);
    ns::RunLoop::main().runFor(40);
    // An answer makes the load busy again: the interval starts afresh.
    network.client().loadDidReceiveResponse({});
    ns::RunLoop::main().runFor(59);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response 200"}));
    ns::RunLoop::main().runFor(2);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"response 200", "fail -1001"}));
    // Timing out must also stop the load at the network, once, and not merely report the error.
    EXPECT_EQ(network.cancelled, 1);
    EXPECT_TRUE(network.loads.empty());
}

TEST_F(URLConnectionTest, ACancelledConnectionHearsNothing) {
    auto recorder = std::make_shared<Recorder>();
    auto connection = ns::URLConnection::connectionWithRequest_delegate(request(), recorder);
    network.client().loadDidReceiveResponse({});
    // The response is already queued at this point, so cancelling has to silence deliveries under
    // way as well as later ones. The long run afterwards would bring out a timeout that had
    // survived the cancel.
    connection->cancel();
    serve();
    ns::RunLoop::main().runFor(100);
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_TRUE(network.loads.empty());
}

TEST_F(URLConnectionTest, AnAddressThatIsNoURLFailsWithoutALoad) {
    auto recorder = std::make_shared<Recorder>();
    ns::URLConnection::connectionWithRequest_delegate(request("news example"), recorder);
    // The space makes the address invalid, so the network is never asked. The delegate still
    // learns of it through an ordinary failure callback.
    EXPECT_TRUE(network.requests.empty());
    serve();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"fail -1000"}));
}

} // namespace
