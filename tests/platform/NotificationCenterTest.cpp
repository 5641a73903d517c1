/*
 * Checks who hears a posted notification, in what order, and what happens when observers come and
 * go, also in the middle of a delivery. Each observer appends a word to a shared list, and
 * comparing that list after a post shows both who was called and in which order. Delivery is
 * synchronous, so the list is complete as soon as post returns.
 */
#include "platform/foundation/NotificationCenter.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ns;

namespace {

class NotificationCenterTest : public test::SimDesktopFixture {
protected:
    NotificationCenter& center() { return NotificationCenter::defaultCenter(); }
    std::vector<std::string> heard;
};

TEST_F(NotificationCenterTest, FiltersByNameAndObjectAndDeliversInOrder) {
    // Only the addresses of these matter: a sender is compared by identity, and its value is never
    // looked at.
    int sender = 0, other = 0;
    center().addObserver("A", nullptr, [&](const Notification&) { heard.push_back("A any"); });
    center().addObserver("A", &sender, [&](const Notification&) { heard.push_back("A sender"); });
    center().addObserver("", nullptr, [&](const Notification& n) { heard.push_back("all " + n.name); });
    center().addObserver("", &other, [&](const Notification& n) { heard.push_back("other " + n.name); });

    center().post("A", &sender);
    // The order is that of registration, not of how closely an observer's filter fits. The
    // observer of the other sender stays silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"A any", "A sender", "all A"}));
    heard.clear();
    center().post("B", &other);
    EXPECT_EQ(heard, (std::vector<std::string>{"all B", "other B"}));
    heard.clear();
    center().post("A"); // no sender: only observers of any sender hear it
    EXPECT_EQ(heard, (std::vector<std::string>{"A any", "all A"}));
}

TEST_F(NotificationCenterTest, CarriesObjectAndUserInfo) {
    int sender = 0;
    Notification got;
    // Copies the notification, since the reference is only promised for the length of the call.
    center().addObserver("N", nullptr, [&](const Notification& n) { got = n; });
    center().post("N", &sender, Dictionary{{"key", Value(3)}});
    EXPECT_EQ(got.name, "N");
    EXPECT_EQ(got.object, &sender);
    EXPECT_EQ(got.userInfo, (Dictionary{{"key", Value(3)}}));
}

TEST_F(NotificationCenterTest, TheThreeCentresAreSeparate) {
    center().addObserver("N", nullptr, [&](const Notification&) { heard.push_back("default"); });
    NotificationCenter::distributedCenter().addObserver("N", nullptr,
                                                        [&](const Notification&) { heard.push_back("distributed"); });
    NotificationCenter::workspaceCenter().addObserver("N", nullptr,
                                                      [&](const Notification&) { heard.push_back("workspace"); });
    NotificationCenter::distributedCenter().post("N");
    EXPECT_EQ(heard, (std::vector<std::string>{"distributed"}));
    // A new program starts with all three empty.
    restartProgram();
    // The list is not cleared after the restart, so a size of one means that neither of these
    // posts reached an observer from before it.
    center().post("N");
    NotificationCenter::workspaceCenter().post("N");
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(NotificationCenterTest, RemovalByTokenAndByOwner) {
    int owner = 0, otherOwner = 0;
    auto token = center().addObserver("N", nullptr, [&](const Notification&) { heard.push_back("token"); });
    // This form takes an owner's address first. It gives the observation a second handle, so it
    // can be removed without its token.
    center().addObserver(&owner, "N", nullptr, [&](const Notification&) { heard.push_back("owner 1"); });
    center().addObserver(&owner, "M", nullptr, [&](const Notification&) { heard.push_back("owner M"); });
    center().addObserver(&otherOwner, "N", nullptr, [&](const Notification&) { heard.push_back("other owner"); });

    center().removeObserver(token);
    center().removeObserver(token); // twice is harmless
    center().post("N");
    EXPECT_EQ(heard, (std::vector<std::string>{"owner 1", "other owner"}));

    heard.clear();
    // Removes the owner's observation of "N" alone. The one of "M" stays, as the post of "M"
    // shows.
    center().removeObserver(&owner, "N");
    center().post("N");
    center().post("M");
    EXPECT_EQ(heard, (std::vector<std::string>{"other owner", "owner M"}));

    heard.clear();
    center().removeObserver(&owner);
    center().removeObserver(static_cast<const void*>(nullptr)); // must not remove observers without an owner
    center().post("M");
    EXPECT_TRUE(heard.empty());
    // Four were added; the token, the owner's "N" and the owner's "M" are gone, which leaves the
    // other owner's one.
    EXPECT_EQ(center().observerCount(), 1u);
}

TEST_F(NotificationCenterTest, AnObserverRemovedDuringDeliveryIsNotCalledAfterwards) {
    int victimOwner = 0;
    // The first observer removes the later ones, as an object torn down by
    // a notification removes its own observations.
    center().addObserver("N", nullptr, [&](const Notification&) {
        heard.push_back("first");
        // The victim was registered when the post began, so the center must check before each call
        // that an observer is still there. Otherwise it would call into an owner already torn
        // down.
        center().removeObserver(&victimOwner);
    });
    center().addObserver(&victimOwner, "N", nullptr, [&](const Notification&) { heard.push_back("victim"); });
    center().post("N");
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfAndOthersMayBeAddedDuringDelivery) {
    // Declared before the call that fills it, because the observer captures it by reference and
    // reads it only when a notification arrives.
    ObserverToken self;
    self = center().addObserver("N", nullptr, [&](const Notification&) {
        heard.push_back("once");
        center().removeObserver(self); // destroys nothing this call still needs
        center().addObserver("N", nullptr, [&](const Notification&) { heard.push_back("late"); });
    });
    center().addObserver("N", nullptr, [&](const Notification&) { heard.push_back("second"); });
    center().post("N");
    // The observer added during the delivery does not hear the notification being delivered.
    // Otherwise one that adds another each time could keep a post from ending.
    EXPECT_EQ(heard, (std::vector<std::string>{"once", "second"}));
    heard.clear();
    center().post("N");
    // "once" has removed itself, and "late" comes last because it was registered last.
    EXPECT_EQ(heard, (std::vector<std::string>{"second", "late"}));
}

TEST_F(NotificationCenterTest, PostingFromAnObserverIsDeliveredAtOnce) {
    center().addObserver("outer", nullptr, [&](const Notification&) {
        heard.push_back("outer");
        // Runs the inner observers before returning, so "inner" falls between the two lines of the
        // outer one. A queued post would put it after "outer done".
        center().post("inner");
        heard.push_back("outer done");
    });
    center().addObserver("inner", nullptr, [&](const Notification&) { heard.push_back("inner"); });
    center().post("outer");
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner", "outer done"}));
}

} // namespace
