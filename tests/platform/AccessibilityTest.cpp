// Accessibility requests against the simulated desktop: attributes, sets as
// applications answer them, time-outs, closed windows, hit tests, actions.

#include "platform/accessibility/Accessibility.h"
#include "platform/foundation/Clock.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <functional>

using ax::Element;
using ax::Error;
using ns::Point;
using ns::Rect;
using ns::Size;

namespace {

// Each test starts on a newly built desktop, and pid and win name the application and window of
// the latest build(). A test that calls build() again must fetch its elements afterwards, because
// both numbers are assigned anew.
class AccessibilityTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        build();
    }

    // One 1440 x 900 display; "Editor" frontmost with "Doc" at (100, 100).
    void build(const std::function<void(sim::WindowSpec&)>& shape = {}) {
        freshDesktop();
        addDisplay({0, 0, 1440, 900});
        pid = addApp("Editor", "com.example.editor");
        sim::WindowSpec spec;
        spec.title = "Doc";
        spec.frame = {100, 100, 800, 600};
        if (shape) shape(spec);
        win = addWindow(pid, spec);
        // focusedWindow() starts from the focused application, so Editor has to be active before a
        // test asks for its window.
        desk().activate(pid);
    }

    // Takes two requests, first for the application and then for its window, so a slow application
    // makes this helper cost simulated time, and both requests show up in the trace. A value that
    // holds no element comes back as a null Element.
    Element focusedWindow() {
        auto app = ax::copyAttributeValue(ax::systemWide(), "AXFocusedApplication");
        EXPECT_TRUE(app.ok());
        auto w = ax::copyAttributeValue(*app.value.asElement(), "AXFocusedWindow");
        EXPECT_TRUE(w.ok());
        return w.value.asElement().value_or(Element());
    }

    // Reads the simulator's own record instead of sending a request, so it shows what really
    // happened to the window even when requests are refused or time out. The window must still be
    // open, since the lookup is dereferenced.
    Rect frame() { return desk().window(win)->frame; }

    sim::Pid pid = 0;
    sim::WindowNumber win = 0;
};

TEST_F(AccessibilityTest, ReadsTheFocusedWindowThroughTheSystemWideElement) {
    auto app = ax::copyAttributeValue(ax::systemWide(), "AXFocusedApplication");
    ASSERT_TRUE(app.ok());
    EXPECT_EQ(*app.value.asElement(), ax::application(pid));
    const Element w = focusedWindow();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(ax::copyAttributeValue(w, "AXPosition").value.asPoint(), (Point{100, 100}));
    EXPECT_EQ(ax::copyAttributeValue(w, "AXSize").value.asSize(), (Size{800, 600}));
    EXPECT_EQ(ax::copyAttributeValue(w, "AXTitle").value.asString(), "Doc");
    EXPECT_EQ(ax::copyAttributeValue(w, "AXRole").value.asString(), "AXWindow");
    EXPECT_EQ(ax::copyAttributeValue(w, "AXSubrole").value.asString(), "AXStandardWindow");
    EXPECT_EQ(ax::copyAttributeValue(w, "AXParent").value.asElement(), ax::application(pid));
    EXPECT_EQ(ax::copyAttributeValue(w, "AXMain").value.asBool(), true);
    EXPECT_EQ(ax::getPid(w).value, pid);
    // The system-wide element belongs to no single process, so there is no pid to give.
    EXPECT_EQ(ax::getPid(ax::systemWide()).error, Error::illegalArgument);

    // The new window comes second in AXWindows: adding a window does not push the focused one out
    // of first place.
    const sim::WindowNumber back = addWindow(pid, "Back", {0, 30, 200, 200});
    auto windows = ax::copyAttributeValue(ax::application(pid), "AXWindows");
    ASSERT_TRUE(windows.ok());
    ASSERT_EQ(windows.value.asElements()->size(), 2u);
    EXPECT_EQ(windows.value.asElements()->at(0), w);
    EXPECT_EQ(windows.value.asElements()->at(1).ref().window, back);
}

TEST_F(AccessibilityTest, AnswersWhatIsMissingWithTheRightError) {
    EXPECT_EQ(ax::copyAttributeValue(Element(), "AXTitle").error, Error::illegalArgument);
    // Not listed: unsupported; listed without a value: no value.
    EXPECT_EQ(ax::copyAttributeValue(focusedWindow(), "AXDocument").error, Error::attributeUnsupported);
    // An application without windows still knows the attribute AXFocusedWindow, so the answer is
    // noValue and not attributeUnsupported.
    const sim::Pid empty = addApp("Empty");
    EXPECT_EQ(ax::copyAttributeValue(ax::application(empty), "AXFocusedWindow").error, Error::noValue);
    // With both applications gone none is left to have the focus. A request to a dead process then
    // ends in cannotComplete, unlike one to a closed window of a living process, which gives
    // invalidUIElement.
    desk().terminateApplication(pid);
    desk().terminateApplication(empty);
    EXPECT_EQ(ax::copyAttributeValue(ax::systemWide(), "AXFocusedApplication").error, Error::noValue);
    EXPECT_EQ(ax::copyAttributeValue(ax::application(pid), "AXTitle").error, Error::cannotComplete);
}

TEST_F(AccessibilityTest, ListsOnlyTheAttributesAWindowHas) {
    build([](sim::WindowSpec& s) {
        s.document = "file:///Users/me/notes.txt";
        // Takes the title bar buttons out of the window's attribute names but leaves the buttons
        // themselves in place, which is why the end of the test looks for them among the children.
        s.buttonsAsAttributes = false;
        s.fullScreenButton = false;
    });
    const Element w = focusedWindow();
    const auto names = ax::copyAttributeNames(w).value;
    auto has = [&](const char* n) { return std::find(names.begin(), names.end(), n) != names.end(); };
    EXPECT_TRUE(has("AXDocument"));
    EXPECT_FALSE(has("AXCloseButton"));
    EXPECT_FALSE(has("AXFullScreen"));
    EXPECT_EQ(ax::copyAttributeValue(w, "AXDocument").value.asString(), "file:///Users/me/notes.txt");
    // The buttons are still among the children, found by subrole.
    std::vector<std::string> subroles;
    const auto children = ax::copyAttributeValue(w, "AXChildren").value.asElements();
    ASSERT_TRUE(children);
    for (const Element& c : *children) {
        // Children that answer the subrole request with an error are passed over, so the
        // comparison below covers just those that have a subrole, in child order.
        auto sr = ax::copyAttributeValue(c, "AXSubrole");
        if (sr.ok()) subroles.push_back(*sr.value.asString());
    }
    EXPECT_EQ(subroles, (std::vector<std::string>{"AXCloseButton", "AXMinimizeButton", "AXZoomButton"}));
}

TEST_F(AccessibilityTest, WithoutTrustEveryRequestIsRefused) {
    desk().setAccessibilityTrusted(false);
    // The element is put together from its reference because focusedWindow() would itself need
    // requests, and those are refused here.
    const Element w(ax::ElementRef{ax::ElementKind::Window, pid, win, {}});
    EXPECT_EQ(ax::copyAttributeValue(w, "AXPosition").error, Error::apiDisabled);
    EXPECT_EQ(ax::copyAttributeNames(w).error, Error::apiDisabled);
    EXPECT_EQ(ax::setAttributeValue(w, "AXPosition", Point{0, 30}), Error::apiDisabled);
    EXPECT_EQ(ax::performAction(w, "AXRaise"), Error::apiDisabled);
    EXPECT_EQ(ax::copyElementAtPosition(ax::systemWide(), 500, 300).error, Error::apiDisabled);
    // A refused set must also leave the window alone; the error code by itself would not show
    // that.
    EXPECT_EQ(frame(), Rect(100, 100, 800, 600));

    // The argument says whether to prompt. The count goes from 0 to 1 on the one call that asks
    // for a prompt while trust is missing, and stays at 1 when the same call is made with trust
    // granted.
    EXPECT_FALSE(ax::isProcessTrustedWithOptions(false));
    EXPECT_EQ(desk().accessibilityPromptCount(), 0);
    EXPECT_FALSE(ax::isProcessTrustedWithOptions(true));
    EXPECT_EQ(desk().accessibilityPromptCount(), 1);
    desk().setAccessibilityTrusted(true);
    EXPECT_TRUE(ax::isProcessTrustedWithOptions(true));
    EXPECT_EQ(desk().accessibilityPromptCount(), 1);
    // The element made while trust was off works now, so trust is judged at the time of each
    // request and is not stored in the element.
    EXPECT_EQ(ax::copyAttributeValue(w, "AXPosition").value.asPoint(), (Point{100, 100}));
}

// One request against an application that needs answerDelay seconds. The element's own timeout
// counts first, then the system-wide one, then the default. The call lasts as long as the shorter
// of delay and timeout: a delay of 3 with a timeout of 2.5 fails after 2.5 s, while a delay of 2
// succeeds after 2 s.
struct TimeoutCase {
    double answerDelay;
    float elementTimeout; // 0: none of its own
    float systemTimeout;  // set on the system-wide element; 0: the default 6 s
    Error expected;
    double elapsed;
};

TEST_F(AccessibilityTest, SlowApplicationsCostTimeUpToTheTimeout) {
    // The pair 2.5 and 2.5 fixes the boundary: an answer that arrives exactly at the timeout still
    // counts. The case 2, 3, 1 shows that the element's own 3 s override a shorter system-wide 1 s
    // instead of the smaller value winning.
    const TimeoutCase cases[] = {
        {2.0, 2.5f, 0, Error::success, 2.0},       {3.0, 2.5f, 0, Error::cannotComplete, 2.5},
        {2.5, 2.5f, 0, Error::success, 2.5},       {5.0, 0, 0, Error::success, 5.0},
        {7.0, 0, 0, Error::cannotComplete, 6.0},   {2.0, 0, 1.0f, Error::cannotComplete, 1.0},
        {2.0, 3.0f, 1.0f, Error::success, 2.0},    {0.0, 0.1f, 0, Error::success, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.answerDelay << " timeout " << c.elementTimeout << " system "
                                        << c.systemTimeout);
        build();
        desk().application(pid)->answerDelay = c.answerDelay;
        // Made after build(), which assigns pid, and kept in a variable because the timeout set
        // below has to be on the same object that sends the request.
        const Element app = ax::application(pid);
        // Zero in the table means the timeout is left unset, so the call is skipped and no zero is
        // passed on.
        if (c.elementTimeout > 0) ax::setMessagingTimeout(app, c.elementTimeout);
        if (c.systemTimeout > 0) ax::setMessagingTimeout(ax::systemWide(), c.systemTimeout);
        const ns::AbsoluteTime t0 = ns::now();
        EXPECT_EQ(ax::copyAttributeValue(app, "AXTitle").error, c.expected);
        EXPECT_NEAR(ns::now() - t0, c.elapsed, 1e-6);
    }
}

TEST_F(AccessibilityTest, TimeoutBelongsToTheElementObjectNotToTheWindow) {
    desk().application(pid)->answerDelay = 2;
    const Element first = focusedWindow(); // costs 2 s each way; fine
    // A copy shares its timeout with the element it was copied from, even when the timeout is set
    // after copying. The second lookup yields an element that compares equal but has a timeout of
    // its own, so equality says nothing about which timeout applies.
    const Element copy = first;
    const Element second = focusedWindow();
    EXPECT_EQ(first, second);
    ax::setMessagingTimeout(first, 1);
    EXPECT_EQ(copy.messagingTimeout(), 1);
    EXPECT_EQ(ax::copyAttributeValue(copy, "AXSize").error, Error::cannotComplete);
    // This element still has the default 6 s, so the 2 s answer arrives in time, while the 1 s
    // limit on the other one cuts it off.
    EXPECT_EQ(ax::copyAttributeValue(second, "AXSize").error, Error::success);
}

// Giving up on an answer does not withdraw the request. The application needs 3 s and the caller
// leaves after 2.5 s, so the window is still in its old place at 2.75 s and moves at 3 s. Code
// that sees cannotComplete after a set must therefore expect the change to come later.
TEST_F(AccessibilityTest, APositionRequestThatTimedOutStillLandsLater) {
    desk().application(pid)->answerDelay = 3;
    const Element w(ax::ElementRef{ax::ElementKind::Window, pid, win, {}});
    ax::setMessagingTimeout(w, 2.5f);
    const ns::AbsoluteTime t0 = ns::now();
    EXPECT_EQ(ax::setAttributeValue(w, "AXPosition", Point{300, 200}), Error::cannotComplete);
    EXPECT_DOUBLE_EQ(ns::now() - t0, 2.5);
    sim::Desktop::current().clock().advance(0.25);
    EXPECT_EQ(frame().origin, (Point{100, 100}));
    sim::Desktop::current().clock().advance(0.25);
    EXPECT_EQ(frame().origin, (Point{300, 200}));
}

TEST_F(AccessibilityTest, ElementsOfAClosedWindowAnswerInvalid) {
    const Element w = focusedWindow();
    // The button has to be fetched while the window is open, because afterwards the window no
    // longer answers for its attributes.
    const Element close = *ax::copyAttributeValue(w, "AXCloseButton").value.asElement();
    ASSERT_TRUE(desk().closeWindow(win));
    EXPECT_EQ(ax::copyAttributeValue(w, "AXPosition").error, Error::invalidUIElement);
    EXPECT_EQ(ax::copyAttributeNames(w).error, Error::invalidUIElement);
    EXPECT_EQ(ax::setAttributeValue(w, "AXSize", Size{10, 10}), Error::invalidUIElement);
    EXPECT_EQ(ax::performAction(close, "AXPress"), Error::invalidUIElement);
    EXPECT_EQ(ax::isAttributeSettable(w, "AXSize").error, Error::invalidUIElement);
    // The pid is part of the element's reference, so it can still be read when the window is gone.
    EXPECT_EQ(ax::getPid(w).value, pid);
    // A new window never takes over an old number.
    const sim::WindowNumber again = addWindow(pid, "Doc", {100, 100, 800, 600});
    EXPECT_NE(again, win);
    EXPECT_EQ(ax::copyAttributeValue(w, "AXTitle").error, Error::invalidUIElement);
}

// One window and the requests made of it. A position or size left empty is not requested. The
// single expected error holds for both requests, and it also decides whether the attribute must
// report itself as settable. The result is the whole frame, since a size request can move the
// window too.
struct SetCase {
    const char* name;
    std::function<void(sim::WindowSpec&)> shape;
    std::optional<Point> position;
    std::optional<Size> size;
    Error expected;
    Rect result;
};

TEST_F(AccessibilityTest, WindowsAnswerSetsTheirOwnWay) {
    // Success means that the request was taken, not that it was met. A window kept on the screen
    // turns (1000, 700) into (640, 300), as 1440 - 800 = 640 and 900 - 600 = 300. With a base of
    // (3, 6), 800 x 600 holds 113 and 42 whole cells, which gives 3 + 113 * 7 = 794 and 6 + 42 *
    // 14 = 594.
    const SetCase cases[] = {
        {"plain", {}, Point{10, 30}, Size{500, 400}, Error::success, {10, 30, 500, 400}},
        {"minimum size", [](sim::WindowSpec& s) { s.minSize = Size{600, 450}; }, {}, Size{500, 400}, Error::success,
         {100, 100, 600, 450}},
        {"maximum size", [](sim::WindowSpec& s) { s.maxSize = Size{900, 700}; }, {}, Size{1200, 800}, Error::success,
         {100, 100, 900, 700}},
        // 500 = 3 + 71 * 7 and 300 = 6 + 21 * 14: the base is (3, 6).
        {"cells round down", [](sim::WindowSpec& s) { s.frame = {100, 100, 500, 300}; s.sizeStep = Size{7, 14}; }, {},
         Size{800, 600}, Error::success, {100, 100, 794, 594}},
        {"cells round up to the minimum",
         [](sim::WindowSpec& s) {
             // The frame fixes the base of (3, 6) here as well. The request for 10 x 10 is below
             // the minimum of 100 x 100, and rounding that down would break the minimum, so it
             // goes up to 14 and 7 cells: 3 + 14 * 7 = 101 and 6 + 7 * 14 = 104.
             s.frame = {100, 100, 500, 300};
             s.sizeStep = Size{7, 14};
             s.minSize = Size{100, 100};
         },
         {}, Size{10, 10}, Error::success, {100, 100, 101, 104}},
        {"kept on the screen", [](sim::WindowSpec& s) { s.clampToScreen = true; }, Point{1000, 700}, {}, Error::success,
         {640, 300, 800, 600}},
        {"no larger than the screen", [](sim::WindowSpec& s) { s.clampToScreen = true; }, {}, Size{2000, 2000},
         Error::success, {0, 25, 1440, 875}},
        {"under the menu bar", [](sim::WindowSpec& s) { s.clampToScreen = true; }, Point{0, 0}, {}, Error::success,
         {0, 25, 800, 600}},
        {"ignores", [](sim::WindowSpec& s) { s.ignoresRequests = true; }, Point{0, 30}, Size{300, 300}, Error::success,
         {100, 100, 800, 600}},
        {"not resizable", [](sim::WindowSpec& s) { s.resizable = false; }, {}, Size{300, 300},
         Error::attributeUnsupported, {100, 100, 800, 600}},
        {"not movable", [](sim::WindowSpec& s) { s.movable = false; }, Point{0, 30}, {}, Error::attributeUnsupported,
         {100, 100, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.shape);
        const Element w = focusedWindow();
        if (c.position) {
            EXPECT_EQ(ax::isAttributeSettable(w, "AXPosition").value, c.expected == Error::success);
            EXPECT_EQ(ax::setAttributeValue(w, "AXPosition", *c.position), c.expected);
        }
        if (c.size) {
            EXPECT_EQ(ax::isAttributeSettable(w, "AXSize").value, c.expected == Error::success);
            EXPECT_EQ(ax::setAttributeValue(w, "AXSize", *c.size), c.expected);
        }
        // Checked for failing cases too, where the frame must be the one the window started with.
        EXPECT_EQ(frame(), c.result);
        // Reading the size back gives what the window made of the request, so a caller can learn
        // the real outcome this way and not from the error code.
        EXPECT_EQ(*ax::copyAttributeValue(w, "AXSize").value.asSize(), c.result.size);
    }
}

TEST_F(AccessibilityTest, ASetOfTheWrongTypeIsAnIllegalArgument) {
    const Element w = focusedWindow();
    // AXPosition can be set but takes a Point, so a Size is an illegal argument. AXTitle can be
    // read but not set, so it fails as unsupported even though a string is the right type for it.
    EXPECT_EQ(ax::setAttributeValue(w, "AXPosition", Size{1, 1}), Error::illegalArgument);
    EXPECT_EQ(ax::setAttributeValue(w, "AXTitle", "New"), Error::attributeUnsupported);
    EXPECT_EQ(frame(), Rect(100, 100, 800, 600));
}

TEST_F(AccessibilityTest, LateWindowsShowTheirChangeOnlyWhenItIsDue) {
    build([](sim::WindowSpec& s) { s.latency = 0.5; });
    const Element w = focusedWindow();
    ASSERT_EQ(ax::setAttributeValue(w, "AXPosition", Point{0, 30}), Error::success);
    ASSERT_EQ(ax::setAttributeValue(w, "AXSize", Size{640, 480}), Error::success);
    // Both sets have answered success, yet a read still gives the old size. A caller that compares
    // at once would wrongly conclude that the window refused.
    EXPECT_EQ(*ax::copyAttributeValue(w, "AXSize").value.asSize(), (Size{800, 600}));
    sim::Desktop::current().clock().advance(0.5);
    EXPECT_EQ(*ax::copyAttributeValue(w, "AXPosition").value.asPoint(), (Point{0, 30}));
    EXPECT_EQ(*ax::copyAttributeValue(w, "AXSize").value.asSize(), (Size{640, 480}));
}

TEST_F(AccessibilityTest, AnAnimatingApplicationIsLateUntilTheEnhancedInterfaceIsOff) {
    desk().setEnhancedUserInterface(pid, true);
    const Element app = ax::application(pid);
    const Element w = focusedWindow();
    EXPECT_EQ(ax::copyAttributeValue(app, "AXEnhancedUserInterface").value.asBool(), true);
    // With the enhanced interface on, the new size arrives after kEnhancedInterfaceLatency
    // although the window has no latency of its own.
    ax::setAttributeValue(w, "AXSize", Size{640, 480});
    EXPECT_EQ(frame().size, (Size{800, 600}));
    sim::Desktop::current().clock().advance(sim::kEnhancedInterfaceLatency);
    EXPECT_EQ(frame().size, (Size{640, 480}));

    ASSERT_TRUE(ax::isAttributeSettable(app, "AXEnhancedUserInterface").value);
    ASSERT_EQ(ax::setAttributeValue(app, "AXEnhancedUserInterface", false), Error::success);
    ax::setAttributeValue(w, "AXSize", Size{500, 400});
    // No clock step is needed this time: with the attribute off the size applies at once.
    EXPECT_EQ(frame().size, (Size{500, 400}));
}

TEST_F(AccessibilityTest, HitTestFindsTitleBarButtonsAndContent) {
    auto at = [](float x, float y) { return ax::copyElementAtPosition(ax::systemWide(), x, y); };
    auto role = [](const Element& e) { return *ax::copyAttributeValue(e, "AXRole").value.asString(); };
    const Element w = focusedWindow();

    auto bar = at(300, 110); // in the title bar, clear of the title text
    ASSERT_TRUE(bar.ok());
    EXPECT_EQ(bar.value, w);
    // The window's corner is at (100, 100), so this point lies 14 right of it and 14 down, on the
    // close button.
    auto close = at(114, 114);
    ASSERT_TRUE(close.ok());
    EXPECT_EQ(role(close.value), "AXButton");
    EXPECT_EQ(ax::copyAttributeValue(close.value, "AXSubrole").value.asString(), "AXCloseButton");
    EXPECT_EQ(ax::copyAttributeValue(close.value, "AXWindow").value.asElement(), w);
    auto body = at(500, 400);
    ASSERT_TRUE(body.ok());
    EXPECT_EQ(role(body.value), "AXScrollArea");
    EXPECT_EQ(ax::copyAttributeValue(body.value, "AXParent").value.asElement(), w);
    EXPECT_EQ(at(50, 50).error, Error::noValue);
    EXPECT_EQ(at(900, 700).error, Error::noValue); // the maximum edges are outside

    // A window of another application in front wins, unless the question
    // goes to one application.
    const sim::Pid other = addApp("Other");
    // Covers x 400 to 700 and y 300 to 600, so (500, 400) lies in both windows and the answer
    // shows which one was chosen.
    const sim::WindowNumber cover = addWindow(other, "Cover", {400, 300, 300, 300});
    desk().focusWindow(cover);
    EXPECT_EQ(at(500, 400).value.ref().window, cover);
    EXPECT_EQ(ax::copyElementAtPosition(ax::application(pid), 500, 400).value.ref().window, win);

    // The answer comes from the application that shows the point.
    desk().application(other)->answerDelay = 10;
    ax::setMessagingTimeout(ax::systemWide(), 0.4f);
    const ns::AbsoluteTime t0 = ns::now();
    EXPECT_EQ(at(500, 400).error, Error::cannotComplete);
    // The limit on the system-wide element ends the wait for an application that would need 10 s.
    // The tolerance is needed because 0.4f is not exactly 0.4 once widened to double.
    EXPECT_NEAR(ns::now() - t0, 0.4, 1e-6);
}

TEST_F(AccessibilityTest, ActionsPressButtonsAndRaise) {
    // Child frames count from the window's corner, so the toolbar spans y 128 to 168 on the
    // screen.
    build([](sim::WindowSpec& s) { s.children.push_back({"AXToolbar", "", "", {0, 28, 800, 40}}); });
    const Element w = focusedWindow();
    const sim::WindowNumber back = addWindow(pid, "Back", {0, 30, 300, 300});
    const Element backEl(ax::ElementRef{ax::ElementKind::Window, pid, back, {}});
    ASSERT_EQ(ax::performAction(backEl, "AXRaise"), Error::success);
    EXPECT_EQ(desk().windowOrder().front(), back);
    EXPECT_EQ(ax::copyAttributeValue(ax::application(pid), "AXFocusedWindow").value.asElement(), backEl);
    EXPECT_EQ(ax::performAction(backEl, "AXPress"), Error::actionUnsupported);

    // The raised window reaches x 300 at most, so it does not cover this point, and the toolbar of
    // the window behind it is found.
    auto toolbar = ax::copyElementAtPosition(ax::systemWide(), 500, 140);
    ASSERT_TRUE(toolbar.ok());
    EXPECT_EQ(ax::copyAttributeValue(toolbar.value, "AXRole").value.asString(), "AXToolbar");

    // One button answers to two attribute names. Pressing it enters full screen, which takes the
    // whole display, while its AXZoomWindow action fills just the area below the menu bar, 900 -
    // 25 = 875 high.
    const Element green = *ax::copyAttributeValue(w, "AXFullScreenButton").value.asElement();
    EXPECT_EQ(ax::copyAttributeValue(w, "AXZoomButton").value.asElement(), green);
    ASSERT_EQ(ax::performAction(green, "AXPress"), Error::success);
    EXPECT_EQ(frame(), Rect(0, 0, 1440, 900));
    EXPECT_EQ(ax::copyAttributeValue(w, "AXFullScreen").value.asBool(), true);
    // Leaving full screen brings back the frame from before, which also gives the zoom below a
    // known start.
    ASSERT_EQ(ax::setAttributeValue(w, "AXFullScreen", false), Error::success);
    EXPECT_EQ(frame(), Rect(100, 100, 800, 600));
    ASSERT_EQ(ax::performAction(green, "AXZoomWindow"), Error::success);
    EXPECT_EQ(frame(), Rect(0, 25, 1440, 875));

    const Element minimize = *ax::copyAttributeValue(w, "AXMinimizeButton").value.asElement();
    ASSERT_EQ(ax::performAction(minimize, "AXPress"), Error::success);
    EXPECT_EQ(ax::copyAttributeValue(w, "AXMinimized").value.asBool(), true);
    EXPECT_FALSE(desk().isOnScreen(win));
    // A minimized window is off the screen but still answers requests, so its close button can be
    // fetched and pressed.
    const Element close = *ax::copyAttributeValue(w, "AXCloseButton").value.asElement();
    ASSERT_EQ(ax::performAction(close, "AXPress"), Error::success);
    EXPECT_FALSE(desk().window(win));
}

TEST_F(AccessibilityTest, TraceKeepsTheOrderOfRequests) {
    const Element w = focusedWindow();
    // Clears away the requests that focusedWindow() has just made, which would otherwise stand at
    // the front of the expected list.
    desk().clearTrace();
    const std::string name = "window#" + std::to_string(win);
    ax::setMessagingTimeout(w, 2.5f);
    ax::setAttributeValue(w, "AXPosition", Point{10, 30});
    ax::setAttributeValue(w, "AXSize", Size{720, 875.5});
    ax::copyAttributeValue(w, "AXSize");
    ax::isAttributeSettable(w, "AXSize");
    ax::performAction(w, "AXRaise");
    ax::copyElementAtPosition(ax::systemWide(), 20.5f, 40);
    EXPECT_EQ(desk().trace(), (std::vector<std::string>{
                                  "AX timeout " + name + " 2.5",
                                  "AX set AXPosition " + name + " {10, 30}",
                                  "AX set AXSize " + name + " {720, 875.5}",
                                  "AX get AXSize " + name,
                                  "AX settable AXSize " + name,
                                  "AX action AXRaise " + name,
                                  "AX elementAt {20.5, 40} systemWide",
                              }));
    // The blank at the end of the prefix matters: without it the "AX settable" entry would match
    // as well and the count would be 3.
    EXPECT_EQ(desk().trace("AX set ").size(), 2u);
}

// A long run keeps a bounded trace, newest entries last.
TEST_F(AccessibilityTest, TraceStaysBoundedAndKeepsTheNewest) {
    const Element w = focusedWindow();
    desk().clearTrace();
    // The loop runs kTraceLimit + 1 times and each read adds an entry, so the limit is passed even
    // before the last request.
    for (std::size_t i = 0; i <= sim::Desktop::kTraceLimit; ++i) ax::copyAttributeValue(w, "AXSize");
    ax::isAttributeSettable(w, "AXSize");
    EXPECT_LE(desk().trace().size(), sim::Desktop::kTraceLimit);
    // Old entries may be dropped in blocks, but at least half the limit has to remain.
    EXPECT_GE(desk().trace().size(), sim::Desktop::kTraceLimit / 2);
    EXPECT_EQ(desk().trace().back(), "AX settable AXSize window#" + std::to_string(win));
}

} // namespace
