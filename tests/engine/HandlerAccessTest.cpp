/*
 * Checks how the window handler finds windows through the Accessibility interface and acts on
 * them: focus, look-up by number, raising, closing, minimizing and hiding, along with the Dock
 * side and the permission check. The tests act through the shared handler on a simulated desktop,
 * then read the outcome from the desktop's state or from its trace of calls. Setup ends by
 * clearing that trace, and tests that add windows before checking it clear it again, so that only
 * the calls under test are compared.
 */
#include "engine/KDApiAccess.h"
#include "platform/sim/SystemDefaults.h"
#include "platform/sim/WindowParts.h"
#include "shell/QuillaneAppDelegate.h"

#include "tests/engine/HandlerFixture.h"

#include <algorithm>

namespace {

// Counts the requests for the permission window instead of showing it. Constructing one is enough
// to make it the shared delegate, which is how the handler reaches it without being handed it.
class CountingDelegate : public QuillaneAppDelegate {
public:
    void showAccessibilityConfiguration() override { ++requests; }
    int requests = 0;
};

// Editor owns Notes and Draft, Viewer owns Photo, and Notes has the focus. Several expected counts
// below include these three windows, so adding one here changes them.
class HandlerAccessTest : public test::HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        editor = addApp("Editor", "com.example.editor");
        notes = addWindow(editor, "Notes", {100, 100, 600, 400});
        draft = addWindow(editor, "Draft", {200, 150, 500, 300});
        viewer = addApp("Viewer", "com.example.viewer");
        photo = addWindow(viewer, "Photo", {700, 200, 400, 400});
        desk().focusWindow(notes);
        desk().clearTrace();
    }
    // Builds the name the trace uses for a window. Parts follow after a dot, as in
    // window#7.closeButton.
    std::string name(sim::WindowNumber n) { return "window#" + std::to_string(n); }
    std::vector<sim::WindowNumber> order() { return desk().windowOrder(); }

    sim::Pid editor = 0, viewer = 0;
    sim::WindowNumber notes = 0, draft = 0, photo = 0;
};

TEST_F(HandlerAccessTest, FocusedWindowOfTheFrontmostApplication) {
    // 0.75 is exact in binary, so the float setting shows up in the trace as 0.75 without rounding
    // digits.
    handler().settings.QLNWindowSnappingTimeout = 0.75f;
    const auto focused = handler().getCurrentlyFocusedWindow();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->ref().window, notes);
    // The look-up is bounded by the configured time-out on both elements.
    const auto timeouts = traced("AX timeout ");
    // The order shows the path of the look-up: the system-wide element is asked for the focused
    // application first, then that application for its window. Each gets its time-out.
    EXPECT_EQ(timeouts, (std::vector<std::string>{"systemWide 0.75", "app#" + std::to_string(editor) + " 0.75"}));
}

TEST_F(HandlerAccessTest, FocusedWindowOfAGivenApplication) {
    const auto focused = handler().getCurrentlyFocusedWindowForApp(ax::application(viewer));
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->ref().window, photo);
    // With the application given, the question for the focused one is skipped. That is why Photo
    // is found although Editor is in front.
    EXPECT_TRUE(desk().trace("AX get AXFocusedApplication").empty());
}

TEST_F(HandlerAccessTest, NoFrontmostApplicationNoWindow) {
    desk().terminateApplication(editor);
    desk().terminateApplication(viewer);
    EXPECT_FALSE(handler().getCurrentlyFocusedWindow());
}

TEST_F(HandlerAccessTest, WindowOfAWindowNumber) {
    for (sim::WindowNumber n : {notes, draft, photo}) {
        const auto found = handler().getAXWindowWithWindowID(n);
        ASSERT_TRUE(found) << n;
        EXPECT_EQ(*found, elementOf(n));
    }
    // The owner given saves the window-list description.
    desk().clearTrace();
    EXPECT_EQ(handler().getAXWindowWithWindowID_ownerPID(draft, editor), elementOf(draft));
    EXPECT_TRUE(desk().trace("CG windowDescription").empty());
    // The match is by number only: a wrong owner has no such window.
    EXPECT_FALSE(handler().getAXWindowWithWindowID_ownerPID(draft, viewer));
}

TEST_F(HandlerAccessTest, WindowOfANumberThatIsGone) {
    desk().closeWindow(draft);
    // Neither an owner of 0 nor one of -1 turns the number of a closed window into an element. The
    // look-ups end empty, as they do for window numbers of 0 and below.
    EXPECT_FALSE(handler().getAXWindowWithWindowID_ownerPID(draft, 0));
    EXPECT_FALSE(handler().getAXWindowWithWindowID_ownerPID(draft, -1));
    EXPECT_FALSE(handler().getAXWindowWithWindowID(0));
    EXPECT_FALSE(handler().getAXWindowWithWindowID(-5));
}

TEST_F(HandlerAccessTest, BringToFrontRaisesOnlyThatWindow) {
    // The application comes forward with its front window only, then the
    // window asked for is raised above it.
    const auto another = addWindow(viewer, "Contact sheet", {50, 50, 300, 300});
    const auto third = addWindow(viewer, "Index", {60, 60, 300, 300});
    desk().focusWindow(notes);
    desk().clearTrace();
    handler().bringAXUIElementToFront(elementOf(another));
    EXPECT_EQ(desk().frontmostPid(), viewer);
    const auto now = order();
    // Photo comes forward with Viewer as its front window, and Contact sheet is then raised above
    // it, which leaves Notes third. Index is not brought along and stays at the back.
    EXPECT_EQ(std::vector<sim::WindowNumber>(now.begin(), now.begin() + 3), (std::vector{another, photo, notes}));
    EXPECT_EQ(now.back(), third);
    EXPECT_TRUE(handler().movingWindowRaised);
    // A single raise is sent, so Photo came forward through the activation of its application and
    // not through a raise of its own.
    EXPECT_EQ(traced("AX action "), (std::vector<std::string>{"AXRaise " + name(another)}));
}

TEST_F(HandlerAccessTest, BringToFrontNeedsTheAccessibilityInterface) {
    desk().setAccessibilityAPIEnabled(false);
    handler().bringAXUIElementToFront(elementOf(photo));
    handler().bringToFrontWindowUnderCursor();
    // With the interface off the handler has to stop before it activates anything. Otherwise
    // Viewer would be in front while Photo was never raised.
    EXPECT_EQ(desk().frontmostPid(), editor);
    EXPECT_FALSE(handler().movingWindowRaised);
    handler().bringAXUIElementToFront(std::nullopt);
    EXPECT_TRUE(desk().trace("AX action").empty());
}

TEST_F(HandlerAccessTest, BringToFrontTheWindowUnderThePointer) {
    // Over Photo's content area: its window is raised, not the content.
    desk().moveMouse({900, 400});
    handler().bringToFrontWindowUnderCursor();
    EXPECT_EQ(desk().frontmostPid(), viewer);
    EXPECT_EQ(order().front(), photo);
    EXPECT_TRUE(handler().movingWindowRaised);
}

TEST_F(HandlerAccessTest, DockSideFromTheDocksOwnSetting) {
    sim::DockSpec dock;
    dock.side = sim::DockSide::Left;
    dock.autoHide = true;
    desk().setDock(dock);
    // The defaults are written from the desktop's Dock, so this has to happen before the Dock is
    // removed below.
    sim::writeDockDefaults(desk());
    // Even with the Dock's strip gone, its own setting says left.
    desk().setDock(std::nullopt);
    EXPECT_TRUE(handler().isDockOnLeft());
}

TEST_F(HandlerAccessTest, DockSideFromTheScreens) {
    EXPECT_FALSE(handler().isDockOnLeft());
    // The handler keeps its answer for a while, so the instance is ended before each change of the
    // Dock. The next call of handler() makes a new one that has to look again.
    KDMacWinHandler::endSharedInstance();
    sim::DockSpec dock;
    dock.side = sim::DockSide::Left;
    desk().setDock(dock);
    EXPECT_TRUE(handler().isDockOnLeft());
    KDMacWinHandler::endSharedInstance();
    dock.side = sim::DockSide::Bottom;
    // The Dock's own setting is written only in this last step. The two answers before it had to
    // come from the screens.
    desk().setDock(dock);
    sim::writeDockDefaults(desk());
    EXPECT_FALSE(handler().isDockOnLeft());
}

TEST_F(HandlerAccessTest, DockSideIsKeptForTenSeconds) {
    sim::DockSpec dock;
    desk().setDock(dock);
    sim::writeDockDefaults(desk());
    EXPECT_FALSE(handler().isDockOnLeft());
    dock.side = sim::DockSide::Left;
    desk().setDock(dock);
    sim::writeDockDefaults(desk());
    // The Dock and its setting already say left at this point, so a false answer can only be the
    // kept one. At 9.9 + 0.1 = 10 seconds it has expired, which makes ten seconds the first moment
    // of a new look-up.
    ns::advanceClock(9.9);
    EXPECT_FALSE(handler().isDockOnLeft());
    ns::advanceClock(0.1);
    EXPECT_TRUE(handler().isDockOnLeft());
}

TEST_F(HandlerAccessTest, CloseWindowByItsButton) {
    handler().closeWindow(elementOf(draft));
    EXPECT_FALSE(desk().window(draft));
    // The only time-out set is one second, on the window itself, not the configured snapping
    // time-out.
    EXPECT_EQ(traced("AX timeout "), (std::vector<std::string>{name(draft) + " 1"}));
}

TEST_F(HandlerAccessTest, CloseWindowByAChildButton) {
    sim::WindowSpec spec;
    spec.title = "Custom";
    spec.frame = {300, 300, 400, 300};
    // The window does not offer its buttons as attributes, so the close button has to be found
    // among its children.
    spec.buttonsAsAttributes = false;
    const auto custom = addWindow(editor, spec);
    desk().clearTrace();
    handler().closeWindow(elementOf(custom));
    EXPECT_FALSE(desk().window(custom));
    EXPECT_EQ(traced("AX action "), (std::vector<std::string>{"AXPress " + name(custom) + ".closeButton"}));
}

TEST_F(HandlerAccessTest, CloseWindowWithoutAnyCloseButtonPressesNothing) {
    sim::WindowSpec spec;
    spec.title = "Panel";
    spec.frame = {300, 300, 400, 300};
    spec.buttonsAsAttributes = false;
    // Neither the attribute nor a child button exists now. The window must stay open and no other
    // element may be pressed in its place.
    spec.closeButton = false;
    const auto panel = addWindow(editor, spec);
    desk().clearTrace();
    handler().closeWindow(elementOf(panel));
    EXPECT_TRUE(desk().window(panel));
    EXPECT_TRUE(desk().trace("AX action").empty());
    handler().closeWindow(std::nullopt);
    EXPECT_TRUE(desk().trace("AX action").empty());
}

TEST_F(HandlerAccessTest, MinimizeWindow) {
    handler().minimizeWindow(elementOf(draft));
    EXPECT_TRUE(desk().window(draft)->minimized);
    sim::WindowSpec spec;
    spec.title = "Custom";
    spec.frame = {300, 300, 400, 300};
    spec.buttonsAsAttributes = false;
    // The second window has its buttons only as children, so minimizing has to work by that path
    // as well as by the attribute used for Draft.
    const auto custom = addWindow(editor, spec);
    handler().minimizeWindow(elementOf(custom));
    EXPECT_TRUE(desk().window(custom)->minimized);
}

TEST_F(HandlerAccessTest, PermissionMissing) {
    desk().setAccessibilityTrusted(false);
    // No delegate yet: the check just answers.
    EXPECT_FALSE(handler().isAPIActivated());
    // From here on each failed check reaches the delegate. The count goes to 1 for the direct
    // check, 2 for minimizing, 3 for closing and 4 for enabling.
    CountingDelegate delegate;
    EXPECT_FALSE(handler().isAPIActivated());
    EXPECT_EQ(delegate.requests, 1);
    // Minimizing stops at the check; closing asks too but goes on (and fails).
    handler().minimizeWindow(elementOf(draft));
    EXPECT_EQ(delegate.requests, 2);
    handler().closeWindow(elementOf(draft));
    EXPECT_EQ(delegate.requests, 3);
    handler().enableAccessibility();
    EXPECT_EQ(delegate.requests, 4);
    // The requests went to the delegate alone; the system's own prompt was not raised.
    EXPECT_EQ(desk().accessibilityPromptCount(), 0);
    desk().setAccessibilityTrusted(true);
    EXPECT_TRUE(handler().isAPIActivated());
    handler().enableAccessibility();
    // Once permission is granted, enabling asks for nothing more, so the count stays at 4.
    EXPECT_EQ(delegate.requests, 4);
}

// The shared pointer has to be cleared when the delegate is destroyed, since the handler would
// otherwise call an object that is gone. It also lets a test use a local delegate without
// affecting the next one.
TEST_F(HandlerAccessTest, SharedDelegateLivesAsLongAsTheDelegate) {
    EXPECT_EQ(QuillaneAppDelegate::shared(), nullptr);
    {
        CountingDelegate delegate;
        EXPECT_EQ(QuillaneAppDelegate::shared(), &delegate);
    }
    EXPECT_EQ(QuillaneAppDelegate::shared(), nullptr);
}

TEST_F(HandlerAccessTest, SystemActionOnTitleBarDoubleClick) {
    struct Case {
        std::optional<ns::Value> value;
        bool minimizes;
    };
    // Both Minimize and Maximize answer true. The comparison is case-sensitive, and a missing
    // value or a number answers false.
    const Case cases[] = {
        {std::nullopt, false},     {ns::Value("Minimize"), true}, {ns::Value("Maximize"), true},
        {ns::Value("None"), false}, {ns::Value("minimize"), false}, {ns::Value(1), false},
    };
    for (const Case& c : cases) {
        sim::writeGlobalDefault("AppleActionOnDoubleClick", c.value);
        EXPECT_EQ(handler().getMinimizeOnDoubleclick(), c.minimizes)
            << (c.value ? c.value->stringValue().value_or("?") : "absent");
    }
}

// The list is built per on-screen entry, and each entry adds all windows of its application: 2 x 3
// for Editor and 1 x 1 for Viewer make 7. Callers have to cope with duplicates and with windows
// that are not on screen.
TEST_F(HandlerAccessTest, VisibleWindowsRepeatPerListEntry) {
    const auto hidden = addWindow(editor, "Hidden", {0, 0, 300, 300});
    desk().setMinimized(hidden, true);
    const auto all = handler().getAllVisibleWindows();
    // Editor has two on-screen entries: its three windows come twice, the
    // minimized one included; Viewer's one entry brings its one window.
    EXPECT_EQ(all.size(), 7u);
    EXPECT_EQ(std::count(all.begin(), all.end(), elementOf(hidden)), 2);
    EXPECT_EQ(std::count(all.begin(), all.end(), elementOf(photo)), 1);
}

TEST_F(HandlerAccessTest, NormalWindowsSorted) {
    sim::WindowSpec small;
    small.title = "Palette";
    small.frame = {0, 0, 30, 300};
    addWindow(editor, small);
    sim::WindowSpec floating;
    floating.title = "Float";
    floating.frame = {0, 0, 300, 300};
    floating.layer = 3;
    addWindow(editor, floating);
    // With the three windows from setup this makes 15 that qualify, a height of 51 being enough.
    // Palette drops out for its width of 30 and Float for its layer, and the result is cut to 11.
    for (int i = 0; i < 12; ++i) addWindow(viewer, "More " + std::to_string(i), {0, 0, 200, 51});
    const auto normal = handler().normalWindowsSorted();
    ASSERT_EQ(normal.size(), 11u);
    // The order is front to back, so the focused window comes first.
    EXPECT_EQ(normal[0].number, notes);
    for (const auto& entry : normal) {
        EXPECT_EQ(entry.layer, 0);
        EXPECT_GT(entry.bounds.width(), 30);
    }
}

TEST_F(HandlerAccessTest, SecondWindowInStackAndHiding) {
    // Front to back: Notes, Photo, Draft.
    desk().focusWindow(photo);
    desk().focusWindow(notes);
    // Hiding Notes hands the focus to the second window in the stack. That is Photo, so Viewer
    // comes forward even though Editor still has Draft open.
    handler().hideWindowWithID(notes);
    EXPECT_EQ(desk().frontmostPid(), viewer);
    EXPECT_TRUE(desk().window(notes)->minimized);
    // A window that is not minimized is left alone, and nothing is queued.
    const auto queued = ns::RunLoop::main().pendingCount();
    EXPECT_FALSE(handler().unhideWindowWithID(draft));
    EXPECT_EQ(ns::RunLoop::main().pendingCount(), queued);
}

TEST_F(HandlerAccessTest, ElementUnderThePointerAndZoom) {
    // No window covers this point, as Photo ends at 1100,600, so there is no name to give.
    desk().moveMouse({1400, 880});
    EXPECT_FALSE(handler().getAttributeNameAtMousePosition());
    desk().moveMouse({900, 400});
    EXPECT_EQ(handler().getAttributeNameAtMousePosition(), "AXScrollArea");
    handler().zoomWindowUnderCursor();
    // Zooming fills the visible frame of the display, not its full 1440 by 900, and acts on the
    // window although the element under the pointer is its scroll area.
    EXPECT_EQ(frameOf(photo), desk().globalVisibleFrame(desk().primaryDisplay()->id));
}

TEST_F(HandlerAccessTest, FullScreenOfTheFocusedWindow) {
    EXPECT_FALSE(handler().isFullscreen());
    handler().makeFullScreen();
    EXPECT_TRUE(desk().window(notes)->fullScreen);
    EXPECT_TRUE(handler().isFullscreen());
    // The same call works as a toggle, so the second one takes the window out of full screen
    // again.
    handler().makeFullScreen();
    EXPECT_FALSE(desk().window(notes)->fullScreen);
    EXPECT_FALSE(handler().isCurrentlyFocusedWindowOnFullScreenSpace());
}

TEST_F(HandlerAccessTest, HideAllApplications) {
    handler().hideAllApplications();
    EXPECT_TRUE(desk().application(editor)->hidden);
    EXPECT_TRUE(desk().application(viewer)->hidden);
}

TEST_F(HandlerAccessTest, FocusedWindowNumberAndElement) {
    EXPECT_EQ(handler().getCurrentlyFocusedWindowNumber(), static_cast<std::int64_t>(notes));
    const auto focused = handler().getCurrentlyFocusedUIElementForApp(ax::application(editor));
    ASSERT_TRUE(focused);
    EXPECT_EQ(sim::partFromHandle(focused->ref().part).part, sim::WindowPart::Content);
    desk().clearTrace();
    handler().showMenuForSelectedElement();
    // The menu is asked of the focused element inside the window, not of the window itself.
    EXPECT_EQ(traced("AX action "), (std::vector<std::string>{"AXShowMenu " + name(notes) + ".content"}));
}

} // namespace

namespace {

// ---- Windows by number: close, unhide, look-alikes ---------------------------

TEST_F(HandlerAccessTest, CloseWindowWithIDPressesThatWindowsCloseButton) {
    // Draft is not the focused window, so this shows that the number alone picks the one to close.
    handler().closeWindowWithID(draft);
    EXPECT_FALSE(desk().window(draft));
    EXPECT_TRUE(desk().window(notes));
    EXPECT_TRUE(desk().window(photo));
    EXPECT_EQ(traced("AX action "), (std::vector<std::string>{"AXPress " + name(draft) + ".closeButton"}));

    // A number without a window presses nothing.
    desk().clearTrace();
    // Draft was closed above, so its old number serves as a stale one beside 0 and -1.
    for (std::int64_t gone : {static_cast<std::int64_t>(draft), std::int64_t{0}, std::int64_t{-1}})
        handler().closeWindowWithID(gone);
    EXPECT_TRUE(desk().trace("AX action").empty());
    EXPECT_TRUE(desk().window(notes));
}

// The number of an element is looked up among the on-screen windows, and a
// minimized window is not on screen: its number finds no element, so the
// window hidden by number cannot be brought back by number.
TEST_F(HandlerAccessTest, MinimizedWindowIsNotFoundByItsNumber) {
    desk().focusWindow(photo);
    desk().focusWindow(notes);
    handler().hideWindowWithID(notes);
    ASSERT_TRUE(desk().window(notes)->minimized);
    // An answer of -1 means that no number was found, so it has to be checked before it is used as
    // one.
    EXPECT_EQ(handler().getWindowNumberForAXUIElementRef(elementOf(notes)), -1);
    EXPECT_FALSE(handler().getAXWindowWithWindowID(notes));

    const auto queued = ns::RunLoop::main().pendingCount();
    EXPECT_FALSE(handler().unhideWindowWithID(notes));
    EXPECT_EQ(ns::RunLoop::main().pendingCount(), queued);
    // One second gives any delayed restore time to run, so the window is still minimized because
    // nothing was started, not because the check came early.
    ns::RunLoop::main().runFor(1);
    EXPECT_TRUE(desk().window(notes)->minimized);
}

// Two windows of one application with the same title and size both answer
// the front one's number: that number finds the first of them, and the one
// behind is found by no number.
TEST_F(HandlerAccessTest, LookAlikeWindowsAnswerTheFirst) {
    const auto front = addWindow(editor, "Twin", {300, 300, 400, 300});
    // The twins differ only in position, by 50 points each way, and the match does not use it to
    // tell them apart.
    const auto back = addWindow(editor, "Twin", {350, 350, 400, 300});
    // The rest depends on the back window answering the front one's number, so the test stops here
    // if that does not hold.
    ASSERT_EQ(handler().getWindowNumberForAXUIElementRef(elementOf(back)), front);
    EXPECT_EQ(handler().getAXWindowWithWindowID(front), elementOf(front));
    EXPECT_EQ(handler().getAXWindowWithWindowID_ownerPID(front, editor), elementOf(front));
    EXPECT_FALSE(handler().getAXWindowWithWindowID(back));
}

} // namespace
