/*
 * Checks the static helpers that wrap Accessibility requests: reading an attribute, asking whether
 * it can be set, finding the element at a point, and turning elements into frames or text. The
 * desktop's trace records the requests that reach the platform, so the tests can check which were
 * sent and in what order as well as the result. Failures come back as an empty optional, false or
 * an empty rectangle.
 */
#include "engine/KDApiAccess.h"
#include "platform/sim/WindowParts.h"

#include "tests/engine/HandlerFixture.h"

namespace {

class KDApiAccessTest : public test::HandlerFixture {
protected:
    // The trace is cleared last, so that it holds only the requests a test makes itself.
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.editor");
        window = addWindow(app, "Notes", {100, 100, 600, 400});
        desk().clearTrace();
    }
    sim::Pid app = 0;
    sim::WindowNumber window = 0;
};

TEST_F(KDApiAccessTest, AttributeIsAskedForOnlyWhenTheElementListsIt) {
    // A window without a document does not list "AXDocument": the value is
    // never asked for.
    EXPECT_FALSE(KDApiAccess::valueOfExistingAttribute_ofUIElement("AXDocument", elementOf(window)));
    EXPECT_EQ(traced("AX "), (std::vector<std::string>{"names window#" + std::to_string(window)}));

    desk().clearTrace();
    // A listed attribute costs two requests, first the names and then the value, in that order.
    const auto size = KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", elementOf(window));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->asSize(), (ns::Size{600, 400}));
    const std::string w = "window#" + std::to_string(window);
    EXPECT_EQ(traced("AX "), (std::vector<std::string>{"names " + w, "get AXSize " + w}));
}

TEST_F(KDApiAccessTest, NoElementAsksNothing) {
    EXPECT_FALSE(KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", std::nullopt));
    // An element that refers to nothing is treated like a missing one: it is turned down before
    // any request is sent.
    EXPECT_FALSE(KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", ax::Element{}));
    EXPECT_FALSE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", std::nullopt));
    EXPECT_TRUE(desk().trace("AX").empty());
}

TEST_F(KDApiAccessTest, FailedRequestsGiveNothing) {
    // The element is built while the window is open, because elementOf looks up the owner in the
    // desktop's record of that window.
    const ax::Element element = elementOf(window);
    desk().closeWindow(window);
    EXPECT_FALSE(KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", element));
    EXPECT_FALSE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", element));

    // Without the permission every request fails.
    const auto other = addWindow(app, "Other", {0, 0, 300, 300});
    desk().setAccessibilityTrusted(false);
    EXPECT_FALSE(KDApiAccess::valueOfExistingAttribute_ofUIElement("AXSize", elementOf(other)));
    EXPECT_FALSE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", elementOf(other)));
}

TEST_F(KDApiAccessTest, SettableFollowsTheWindow) {
    sim::WindowSpec fixed;
    fixed.title = "Fixed";
    fixed.frame = {0, 0, 300, 300};
    fixed.resizable = false;
    const auto n = addWindow(app, fixed);
    EXPECT_TRUE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", elementOf(window)));
    EXPECT_FALSE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXSize", elementOf(n)));
    // A fixed size does not fix the place: the same window can still be moved.
    EXPECT_TRUE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXPosition", elementOf(n)));
    // An attribute the element lacks is not settable either.
    EXPECT_FALSE(KDApiAccess::accessibilityAttribute_isSettableForElement("AXDocument", elementOf(n)));
}

TEST_F(KDApiAccessTest, MousePositionIsGlobal) {
    desk().moveMouse({200, 150});
    // The point comes back unflipped, with y running down; measured from the bottom of this
    // 900-point display it would be 750.
    EXPECT_EQ(KDApiAccess::mousePosition(), (ns::Point{200, 150}));
}

TEST_F(KDApiAccessTest, ElementAtPosition) {
    const ax::Element systemWide = ax::systemWide();
    // The point lies inside the window, which covers x 100 to 700 and y 100 to 500; {1000, 800}
    // lies outside it and finds nothing.
    const auto hit = KDApiAccess::elementAtPosition_forSystemWide({300, 110}, systemWide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->ref().window, window);
    EXPECT_FALSE(KDApiAccess::elementAtPosition_forSystemWide({1000, 800}, systemWide));
    // The point goes to the platform in single precision.
    desk().clearTrace();
    // 300.1 has no exact single-precision form and becomes about 300.1000061, so the expected text
    // is built from 300.1f. The trace is cleared first because the two earlier lookups are in it.
    KDApiAccess::elementAtPosition_forSystemWide({300.1, 110}, systemWide);
    EXPECT_EQ(traced("AX elementAt "),
              (std::vector<std::string>{"{" + ns::formatNumber(static_cast<double>(300.1f)) + ", 110} systemWide"}));
}

TEST_F(KDApiAccessTest, FrameOfAnElement) {
    // Position and size are joined in global coordinates, without a flip.
    EXPECT_EQ(KDApiAccess::frameForAXUIElement(elementOf(window)), (ns::Rect{100, 100, 600, 400}));
    // An application has neither position nor size.
    EXPECT_EQ(KDApiAccess::frameForAXUIElement(ax::application(app)), ns::Rect{});
    EXPECT_EQ(KDApiAccess::frameForAXUIElement(std::nullopt), ns::Rect{});
}

TEST_F(KDApiAccessTest, DescriptionOfValues) {
    EXPECT_EQ(KDApiAccess::descriptionOfValue_beingVerbose(ax::Value(elementOf(window)), true), "Notes");
    // A value that is not an element gives an empty text, unlike a missing value or an element
    // without a title, which both give the fixed phrase.
    EXPECT_EQ(KDApiAccess::descriptionOfValue_beingVerbose(ax::Value(3.0), false), "");
    EXPECT_EQ(KDApiAccess::descriptionOfValue_beingVerbose(std::nullopt, false), "No value available");
    // The content area of a window has no title.
    const ax::Element content(ax::ElementRef{ax::ElementKind::Window, app, window, sim::partHandle({sim::WindowPart::Content, -1})});
    EXPECT_EQ(KDApiAccess::descriptionOfValue_beingVerbose(ax::Value(content), false), "No value available");
}

} // namespace
