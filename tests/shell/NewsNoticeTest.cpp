/*
 * Tests the news notice from the text of its document to the alert the user sees. The document
 * tests turn bytes into fields, or into a stated problem, and match the operating system tag. The
 * others serve a document at the delegate's news address, start the request, run the main loop and
 * then read the alerts, opened addresses and defaults. Alerts and defaults outlast a delegate
 * within a test, so many checks compare running totals, and newProcess stands for the next launch.
 */
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNNewsNotice.h"
#include "shell/QuillaneAppDelegate.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Copies by length and not up to a NUL, so the case with an embedded NUL reaches the parser whole;
// that is also why its literal is given with the length 12.
ns::Data bytes(const std::string& text) { return ns::Data(text.begin(), text.end()); }

// ---- The document ---------------------------------------------------------

struct DocumentCase {
    const char* name;
    std::string text;
    std::vector<std::string> fields; // empty: no notice
};

// The mark 1235 is cut off and the rest split at each ";;" from the left, so in "1235a;;;b" the
// third semicolon falls to the second field. What stands between the mark and the first separator
// is field 0, empty in "1235;;Hello". With four fields or more the last is the seen-key, which is
// why "../x" is refused there.
TEST(NewsNoticeDocument, FieldsOrNoNotice) {
    const std::vector<DocumentCase> cases = {
        {"the mark, the separator and a title", "1235;;Hello", {"", "Hello"}},
        {"three fields", "1235yo;;Title;;Text", {"yo", "Title", "Text"}},
        {"empty fields kept, nothing trimmed", "1235 ;;;; x ", {" ", "", " x "}},
        {"a lone semicolon belongs to the next field", "1235a;;;b", {"a", ";b"}},
        {"other digits", "1234;;Title", {}},
        {"no separator after the mark", "1235Title", {}},
        {"the mark alone", "1235", {}},
        {"empty", "", {}},
        {"not ASCII", "1235;;Caf\xc3\xa9", {}},
        {"a control character", std::string("1235;;Ti\x01tle"), {}},
        {"a NUL", std::string("1235;;Ti\0tle", 12), {}},
        {"a seen-key with a slash", "1235moj;;T;;X;;../x", {}},
        {"an empty seen-key", "1235moj;;T;;X;;", {}},
        {"line breaks are text", "1235;;Two\r\nlines", {"", "Two\r\nlines"}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        std::string problem;
        const auto notice = QLNNewsNotice::noticeWithData(bytes(tc.text), &problem);
        if (tc.fields.empty()) {
            EXPECT_FALSE(notice);
            EXPECT_FALSE(problem.empty());
        } else {
            ASSERT_TRUE(notice) << problem;
            EXPECT_EQ(notice->fields(), tc.fields);
        }
    }
    std::string problem;
    // 4 + 2 + 70000 = 70006 bytes are over the length limit, and the problem has to say so instead
    // of the text being cut.
    EXPECT_FALSE(QLNNewsNotice::noticeWithData(bytes("1235;;" + std::string(70000, 'x')), &problem));
    EXPECT_NE(problem.find("long"), std::string::npos);
}

// Field 1 is the title, 2 the text and 3 the link, but the seen-key is the last one. With five
// fields or more both fit; with four, the last is taken as the seen-key and not as a link. The
// problem pointer may be null.
TEST(NewsNoticeDocument, WhatEachFieldCountGives) {
    const auto two = QLNNewsNotice::noticeWithData(bytes("1235;;T"), nullptr);
    ASSERT_TRUE(two);
    EXPECT_FALSE(two->informativeText() || two->link() || two->seenKey());
    // With four fields the fourth is the seen-key and there is no link.
    const auto four = QLNNewsNotice::noticeWithData(bytes("1235snoli;;T;;X;;seen1"), nullptr);
    ASSERT_TRUE(four);
    EXPECT_EQ(four->informativeText(), "X");
    EXPECT_FALSE(four->link());
    EXPECT_EQ(four->seenKey(), "seen1");
    // With more than five, the fields between the link and the last are ignored.
    const auto seven = QLNNewsNotice::noticeWithData(bytes("1235;;T;;X;;https://a.example/;;b;;c;;seen7"), nullptr);
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->link(), "https://a.example/");
    EXPECT_EQ(seven->seenKey(), "seen7");
}

TEST(NewsNoticeDocument, OSTags) {
    struct System {
        const char* name;
        QLNOSVersionFlags flags;
    };
    const std::vector<System> systems = {
        {"10.8", QLNOSVersionFlags::forVersion(10, 8)},   {"10.10", QLNOSVersionFlags::forVersion(10, 10)},
        {"10.14", QLNOSVersionFlags::forVersion(10, 14)}, {"11", QLNOSVersionFlags::forVersion(11, 0)},
        {"12", QLNOSVersionFlags::forVersion(12, 0)},     {"13", QLNOSVersionFlags::forVersion(13, 0)},
        {"14", QLNOSVersionFlags::forVersion(14, 0)},
    };
    // Shown on: 10.8, 10.10, 10.14, 11, 12, 13, 14.
    const std::vector<std::pair<std::string, std::vector<bool>>> tags = {
        {"futury", {false, false, false, false, false, true, false}},
        {"monti", {false, false, false, false, true, false, false}},
        {"bigs", {false, false, false, true, false, false, false}},
        {"moj", {false, false, true, true, true, true, true}},
        {"yo", {false, true, true, true, true, true, true}},
        {"moli", {true, false, false, false, false, false, false}},
        {"li", {true, true, true, true, true, true, true}},
        {"snoli", {true, true, true, true, true, true, true}},
        {"Moj", {true, true, true, true, true, true, true}}, // case counts: any other text
        {"", {true, true, true, true, true, true, true}},
    };
    // The tags futury, monti, bigs and moli each match one of these systems; moj and yo match from
    // 10.14 and from 10.10 upwards. Other text matches them all, so a mistyped tag shows the
    // notice to everyone instead of no one.
    for (const auto& [tag, shown] : tags)
        for (std::size_t i = 0; i < systems.size(); ++i)
            EXPECT_EQ(QLNNewsNotice::osTagMatches(tag, systems[i].flags), shown[i]) << tag << " on " << systems[i].name;
}

// ---- Download and alert ------------------------------------------------------

class NewsNoticeTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        home_ = std::make_unique<test::TemporaryHome>();
        addDisplay({0, 0, 1440, 900}, true);
        newProcess(14);
    }
    void TearDown() override {
        // The main run loop is shared, so a load still waiting could carry over into the next
        // test. It is discarded while the delegate, the home folder and the desktop still exist.
        ns::RunLoop::main().discardPendingWork();
        delegate_.reset();
        home_.reset();
        SimDesktopFixture::TearDown();
    }

    // A fresh delegate on a system of that major version (10 for 10.14).
    QuillaneAppDelegate& newProcess(int major) {
        ns::RunLoop::main().discardPendingWork();
        delegate_.reset();
        delegate_ = std::make_unique<QuillaneAppDelegate>();
        // Set before a request is made, as the tag of the notice is matched against these flags.
        // The defaults are not touched: seen-keys survive the new process while the delegate's
        // once-per-launch state starts again.
        delegate_->osFlags = major == 10 ? QLNOSVersionFlags::forVersion(10, 14) : QLNOSVersionFlags::forVersion(major, 0);
        return *delegate_;
    }
    QuillaneAppDelegate& delegate() { return *delegate_; }
    // The process quits; what it queued stays queued.
    void quit() { delegate_.reset(); }

    void serve(const std::string& text, double delay = 0) {
        sim::Desktop::ServedDocument d;
        d.body = bytes(text);
        d.delay = delay;
        // A second call replaces the document for the same address. The address comes from the
        // current delegate, so a host setting has to be made first.
        desk().serveURL(delegate().newsURL(), d);
    }
    // A launch's request, and what it leads to in the given time.
    void request(double seconds = 1) {
        delegate().startNewsRequest();
        ns::RunLoop::main().runFor(seconds);
    }
    std::vector<sim::AlertRecord> notices() { return desk().user().shownAlerts(); }

private:
    std::unique_ptr<test::TemporaryHome> home_;
    std::unique_ptr<QuillaneAppDelegate> delegate_;
};

TEST_F(NewsNoticeTest, TheNoticeOfTheDocumentShowsAsAnAlert) {
    EXPECT_EQ(delegate().newsURL(), "https://news.quillane.example.com/newsAvailable3.html");
    serve("1235yo;;A new version;;Quillane 2 is out.");
    request();
    ASSERT_EQ(notices().size(), 1u);
    const sim::AlertRecord alert = notices()[0];
    EXPECT_EQ(alert.title, "A new version");
    EXPECT_EQ(alert.message, "Quillane 2 is out.");
    EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
    EXPECT_EQ(alert.iconName, "littleqlnicon");
    EXPECT_EQ(desk().requestedURLs(), (std::vector<std::string>{delegate().newsURL()}));
    // Without a seen-key it shows at every launch, but once per launch.
    delegate().startNewsRequest();
    ns::RunLoop::main().runFor(1);
    EXPECT_EQ(notices().size(), 1u);
    newProcess(14);
    request();
    EXPECT_EQ(notices().size(), 2u);
}

TEST_F(NewsNoticeTest, ASeenKeyShowsTheNoticeOnce) {
    serve("1235snoli;;Heads up;;Please update.;;notice2026");
    // The mark is written before the alert shows.
    bool markedWhileShown = false;
    desk().user().setAlertObserver([&](const sim::AlertRecord&) {
        markedWhileShown = ns::UserDefaults::standard().boolForKey("QLNNewsNoticeSeen.notice2026");
    });
    request();
    // The observer refers to a local variable, so it is removed before that variable goes out of
    // scope.
    desk().user().setAlertObserver({});
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_TRUE(markedWhileShown);
    newProcess(14);
    request();
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(NewsNoticeTest, ANoticeForOtherSystemsIsNeitherShownNorMarked) {
    serve("1235moli;;Mountain Lion only;;x;;moli1");
    request();
    EXPECT_TRUE(notices().empty());
    // A mark would hide the notice later, when the same user runs a system it is meant for.
    EXPECT_FALSE(ns::UserDefaults::standard().objectForKey("QLNNewsNoticeSeen.moli1"));
}

TEST_F(NewsNoticeTest, TheLinkOfTheFirstButtonOpensOnlyAsAWebAddress) {
    // The tag futury matches 13 only, and the fixture starts on 14.
    newProcess(13);
    serve("1235futury;;Ventura;;More on the site.;;https://quillane.example.com/ventura;;ventura1");
    desk().user().scriptAlertAnswer("Open Quillane Website For More Information");
    request();
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0].buttons,
              (std::vector<std::string>{"Open Quillane Website For More Information", "OK"}));
    EXPECT_EQ(desk().openedURLs(), (std::vector<std::string>{"https://quillane.example.com/ventura"}));

    // Another system: not shown.
    newProcess(14);
    serve("1235futury;;Ventura;;x;;https://quillane.example.com/v;;ventura2");
    request();
    EXPECT_EQ(notices().size(), 1u);

    // What the network says is opened only when it is a web address.
    for (const std::string link : {"file:///Applications/Calculator.app", "javascript:alert(1)", "not a url",
                                   "https://", "ssh://host/"}) {
        SCOPED_TRACE(link);
        newProcess(14);
        // The key carries the count of notices so far, key1 in the first round, so the mark one
        // round leaves does not hide the notice of the next.
        serve("1235;;Title;;Text;;" + link + ";;key" + std::to_string(notices().size()));
        desk().user().scriptAlertAnswer("Open Quillane Website For More Information");
        request();
        EXPECT_EQ(desk().openedURLs().size(), 1u);
        EXPECT_TRUE(ns::logContains("not a web address"));
    }
    // The second button opens nothing.
    newProcess(14);
    serve("1235;;Title;;Text;;https://quillane.example.com/;;other");
    desk().user().scriptAlertAnswer("OK");
    request();
    EXPECT_EQ(desk().openedURLs().size(), 1u);
}

TEST_F(NewsNoticeTest, ASeenKeyNeverWritesTheProgramsOwnSettings) {
    // A document that names one of the program's settings marks only itself.
    serve("1235;;Title;;Text;;QLNDontShowNews");
    request();
    ASSERT_EQ(notices().size(), 1u);
    // The mark goes under the prefix QLNNewsNoticeSeen., so a key taken from the document does not
    // switch the setting of that name. Looking a key up also takes the bare name into account,
    // which is why oldNotice is not shown and the count stays 1.
    EXPECT_FALSE(ns::UserDefaults::standard().objectForKey("QLNDontShowNews"));
    EXPECT_TRUE(ns::UserDefaults::standard().boolForKey("QLNNewsNoticeSeen.QLNDontShowNews"));
    // A notice marked by an earlier version under its own name stays seen.
    ns::UserDefaults::standard().setBool_forKey(true, "oldNotice");
    newProcess(14);
    serve("1235;;Old;;Text;;oldNotice");
    request();
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(NewsNoticeTest, ABadDocumentIsLoggedAndShowsNothing) {
    for (const std::string text : {"1236;;Title", "1235Title", "1235;;Caf\xc3\xa9", "1235;;T;;X;;bad key"}) {
        SCOPED_TRACE(text);
        ns::clearLog();
        newProcess(14);
        serve(text);
        request();
        EXPECT_TRUE(notices().empty());
        EXPECT_TRUE(ns::logContains("The news document gives no notice"));
    }
}

TEST_F(NewsNoticeTest, NetworkTroubleGivesNoNotice) {
    // No server for the host, offline, a failing server, a 404 page.
    request();
    EXPECT_TRUE(notices().empty());
    serve("1235;;Title");
    desk().setNetworkOnline(false);
    newProcess(14);
    request();
    desk().setNetworkOnline(true);
    sim::Desktop::ServedDocument failing;
    failing.fails = true;
    desk().serveURL(delegate().newsURL(), failing);
    newProcess(14);
    request();
    desk().stopServingURL(delegate().newsURL());
    // Another page on the same host makes the host known, so the request ends in a page that is
    // not found and not in an unknown server as the first one did.
    desk().serveURL("https://news.quillane.example.com/other.html", {});
    newProcess(14);
    request();
    EXPECT_TRUE(notices().empty());
    // Four requests went out, one per launch, the offline one included, and none was repeated or
    // left waiting.
    EXPECT_EQ(desk().requestedURLs().size(), 4u);
    EXPECT_EQ(desk().pendingLoadCount(), 0u);
}

TEST_F(NewsNoticeTest, ASlowServerIsWaitedForUpToTheTimeOut) {
    serve("1235;;Late but there", 59);
    request(58);
    EXPECT_TRUE(notices().empty());
    // 58 + 2 = 60 s pass the delay of 59, so the notice still comes. With a delay of 61 the load
    // is dropped before the data arrive, which puts the time limit between the two.
    ns::RunLoop::main().runFor(2);
    EXPECT_EQ(notices().size(), 1u);

    serve("1235;;Too late", 61);
    newProcess(14);
    request(70);
    EXPECT_EQ(notices().size(), 1u);
    EXPECT_EQ(desk().pendingLoadCount(), 0u); // given up
    ns::RunLoop::main().runFor(10);
    EXPECT_EQ(notices().size(), 1u);
}

TEST_F(NewsNoticeTest, TheNewsHostIsASetting) {
    ns::UserDefaults::standard().setObject_forKey(ns::Value("news.example.org:8443"), "QLNNewsHost");
    EXPECT_EQ(delegate().newsURL(), "https://news.example.org:8443/newsAvailable3.html");
    // Put in unchecked, such texts would change the address: "evil.example/x?" would turn the
    // fixed path into a query, and "user@host" would add a user name. The default host is used
    // instead.
    for (const std::string bad : {"evil.example/x?", "user@host", "a b", "host/path"}) {
        ns::UserDefaults::standard().setObject_forKey(ns::Value(bad), "QLNNewsHost");
        EXPECT_EQ(delegate().newsURL(), "https://news.quillane.example.com/newsAvailable3.html") << bad;
    }
    EXPECT_TRUE(ns::logContains("The news host setting is not a host name"));
}

TEST_F(NewsNoticeTest, TheDelegateGoneBeforeTheDataArrivesNothingShows) {
    serve("1235;;Title", 5);
    delegate().startNewsRequest();
    ns::RunLoop::main().runFor(1);
    // Unlike newProcess, this leaves the waiting load in place: its data are due 4 s later with
    // the delegate gone, and must neither reach it nor show an alert.
    quit();
    ns::RunLoop::main().runFor(10);
    EXPECT_EQ(desk().pendingLoadCount(), 0u);
    EXPECT_TRUE(notices().empty());
}

} // namespace
