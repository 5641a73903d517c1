/*
 * Runs the window handler's operations outside the single-window actions against a simulated
 * desktop: arranging the front windows side by side, filling the pointer's screen with the visible
 * windows, pressing Dock items by URL, and minimizing, closing, hiding or quitting what lies under
 * the pointer. A test sets up applications, windows and the pointer, calls the handler, and then
 * reads the result back from the desktop as frames, stacking order, application state or the trace
 * of accessibility requests. Tests that check frames let the desktop settle first. The fixture
 * supplies the laptop display and, on request, four overlapping windows of two applications.
 */
#include "shell/QuillaneAppDelegate.h"
#include "tests/engine/ActionFixture.h"
#include "tests/support/FrameExpectations.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Operation = void (KDMacWinHandler::*)();

// The process and window numbers are members, so that a test can either call addFourWindows() or
// fill them with windows of its own.
class FurtherOperationsTest : public test::ActionFixture {
protected:
    void SetUp() override {
        // The base class has to set up first; the laptop is then the first display in each test,
        // and further displays come after it.
        ActionFixture::SetUp();
        addLaptop();
    }

    // Four windows, front to back A, B, C, D.
    void addFourWindows() {
        editor = addApp("Editor", "com.example.editor");
        a = addWindow(editor, "A", {100, 100, 500, 400});
        b = addWindow(editor, "B", {150, 150, 500, 400});
        viewer = addApp("Viewer", "com.example.viewer");
        c = addWindow(viewer, "C", {200, 200, 500, 400});
        d = addWindow(viewer, "D", {250, 250, 500, 400});
        // Focusing A puts it in front, which the side-by-side tests rely on when they hand out
        // frames from front to back.
        desk().focusWindow(a);
    }

    // Gives the nested braces at the call sites a type, so that a list of title and URL pairs
    // becomes Dock items.
    std::vector<sim::DockItemSpec> items(std::initializer_list<sim::DockItemSpec> list) { return list; }

    // The actions performed on Dock items, as "ACTION TITLE".
    std::vector<std::string> dockActions() {
        std::vector<std::string> out;
        // An action stores the index of its item, and the title is looked up in the present list.
        // Replacing the Dock items after an action would therefore change the title reported, or
        // leave the index without an item.
        for (const auto& act : desk().dockItemActions())
            out.push_back(act.action + " " + desk().dockItems()[act.item].title);
        return out;
    }

    sim::Pid editor = 0, viewer = 0;
    sim::WindowNumber a = 0, b = 0, c = 0, d = 0;
};

// The laptop's usable frame: 1440 x 875 below the menu bar.
const ns::Rect kLeftHalf{0, 25, 720, 875}, kRightHalf{720, 25, 720, 875};
// A third of 1440 is 480, so the thirds start at 0, 480 and 960.
const ns::Rect kLeftThird{0, 25, 480, 875}, kMiddleThird{480, 25, 480, 875}, kRightThird{960, 25, 480, 875};
// Half of the usable height is 875 / 2 = 437.5, and the lower row starts at 25 + 437.5 = 462.5.
const ns::Rect kTopLeft{0, 25, 720, 437.5}, kTopRight{720, 25, 720, 437.5};
const ns::Rect kBottomLeft{0, 462.5, 720, 437.5}, kBottomRight{720, 462.5, 720, 437.5};

// One operation and the frames it hands out, listed by window from front to back and not from left
// to right. "Two, last right" thus lists the right half first, because the front window A gets it.
struct SideBySideCase {
    const char* name;
    Operation operation;
    std::vector<ns::Rect> frames; // of A, B, C, D; beyond the list: unmoved
};

TEST_F(FurtherOperationsTest, SideBySideGivesTheFrontWindowsTheirFramesInOrder) {
    const std::vector<SideBySideCase> cases = {
        {"two", &KDMacWinHandler::sideBySideTwoLastWindows, {kLeftHalf, kRightHalf}},
        {"two, last right", &KDMacWinHandler::sideBySideTwoLastWindowsLastRight, {kRightHalf, kLeftHalf}},
        {"three", &KDMacWinHandler::sideBySideThreeLastWindows, {kLeftThird, kMiddleThird, kRightThird}},
        {"three, last right", &KDMacWinHandler::sideBySideThreeLastWindowsLastRight,
         {kRightThird, kMiddleThird, kLeftThird}},
        {"four", &KDMacWinHandler::sideBySideFourLastWindows, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
        {"four, last bottom right", &KDMacWinHandler::sideBySideFourLastWindowsLastBottomRight,
         {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
    };
    addFourWindows();
    // The order here is the stacking order from front to back. It serves as the index into each
    // case's frames and as the expected order at the end.
    const std::vector<sim::WindowNumber> windows{a, b, c, d};
    std::vector<ns::Rect> start;
    for (auto n : windows) start.push_back(frameOf(n));
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case begins from the original frames; otherwise a window that an operation should
        // leave alone would still show the frame of the case before.
        for (std::size_t i = 0; i < windows.size(); ++i) desk().setWindowFrame(windows[i], start[i]);
        (handler().*tc.operation)();
        settle();
        for (std::size_t i = 0; i < windows.size(); ++i)
            test::expectFrame(frameOf(windows[i]), i < tc.frames.size() ? tc.frames[i] : start[i]);
        // The stacking order is the windows' own: none was raised.
        EXPECT_EQ(desk().windowOrder(), windows);
    }
}

TEST_F(FurtherOperationsTest, ThreeSideBySideWithTwoQualifyingWindowsMovesOnlyThose) {
    editor = addApp("Editor", "com.example.editor");
    a = addWindow(editor, "A", {100, 100, 500, 400});
    // Too narrow, too low and above the normal layer: none takes part.
    const auto narrow = addWindow(editor, "Narrow", {50, 50, 30, 400});
    // With a height of 50 this window is too low to take part, as the one before is with a width
    // of 30.
    const auto low = addWindow(editor, "Low", {60, 60, 400, 50});
    sim::WindowSpec palette;
    palette.title = "Palette";
    palette.frame = {70, 70, 300, 300};
    // The size would do here; the layer alone keeps this window out.
    palette.layer = 3;
    const auto floating = addWindow(editor, palette);
    b = addWindow(editor, "B", {150, 150, 500, 400});
    desk().focusWindow(a);

    handler().sideBySideThreeLastWindows();
    settle();
    // The frames stay thirds although two windows qualify, so the right third is left empty. The
    // windows that do not qualify use up no place: B is next after A and gets the middle one.
    test::expectFrame(frameOf(a), kLeftThird);
    test::expectFrame(frameOf(b), kMiddleThird);
    test::expectFrame(frameOf(narrow), {50, 50, 30, 400});
    test::expectFrame(frameOf(low), {60, 60, 400, 50});
    test::expectFrame(frameOf(floating), {70, 70, 300, 300});
}

TEST_F(FurtherOperationsTest, SideBySideLeavesTheFocusedWindowAloneWhenAWindowHasNoElement) {
    editor = addApp("Editor", "com.example.editor");
    sim::WindowSpec hidden;
    hidden.title = "Unlisted";
    hidden.frame = {100, 100, 500, 400};
    // The window is on the desktop and in the stacking order, but accessibility offers no element
    // through which it could be moved.
    hidden.accessible = false;
    const auto unlisted = addWindow(editor, hidden);
    b = addWindow(editor, "B", {150, 150, 500, 400});
    viewer = addApp("Viewer", "com.example.viewer");
    c = addWindow(viewer, "C", {300, 300, 300, 300});
    desk().focusWindow(c);
    // Raising changes the order without moving the focus: the result is the unlisted window, then
    // B, with C behind them still focused.
    desk().raiseWindow(unlisted);
    desk().raiseWindow(b);
    desk().raiseWindow(unlisted);

    handler().sideBySideTwoLastWindows();
    settle();
    // The front window cannot be reached: it stays, and so does the
    // focused window, which must not take its place.
    test::expectFrame(frameOf(unlisted), {100, 100, 500, 400});
    // The unreachable window keeps its claim to the left half, so B remains second and gets the
    // right one.
    test::expectFrame(frameOf(b), kRightHalf);
    test::expectFrame(frameOf(c), {300, 300, 300, 300});
}

TEST_F(FurtherOperationsTest, SavingAndRestoringTheActiveWindowDoNothing) {
    addFourWindows();
    // Emptying the trace after the set-up means that a single accessibility request from either
    // call would fail the check.
    desk().clearTrace();
    handler().saveActiveWindow();
    handler().restoreActiveWindow();
    EXPECT_TRUE(desk().trace("AX").empty());
}

TEST_F(FurtherOperationsTest, EveryVisibleWindowFillsTheUsableFrameOfThePointersScreen) {
    const auto external = addDisplay({1440, 0, 1920, 1080});
    addFourWindows();
    const auto other = addApp("Other", "com.example.other");
    sim::WindowSpec spec;
    spec.title = "Elsewhere";
    spec.frame = {200, 200, 400, 300};
    // The window's application has no other window, so nothing of it is on screen and the
    // operation has no reason to turn to it.
    spec.visible = false;
    const auto elsewhere = addWindow(other, spec);
    desk().moveMouse({2000, 500});

    // An application with one window gives the number of size requests a single placement takes,
    // against which the windows of the two-window applications are measured.
    const auto solo = addWindow(addApp("Solo", "com.example.solo"), "Alone", {300, 300, 400, 300});

    desk().clearTrace();
    handler().moveAllWindowsToMouseMonitor();
    settle();
    // Each window is placed once, though the visible windows list every
    // application's windows once for each of them on screen: a window of an
    // application with two on screen gets the requests of one alone.
    auto sizeRequests = [&](sim::WindowNumber n) {
        // The blank after the number keeps window 1 from also matching the requests of window 10.
        return desk().trace("AX set AXSize window#" + std::to_string(n) + " ").size();
    };
    // Without any request the comparison below would hold as 0 equals 0, so the test stops here in
    // that case.
    ASSERT_GT(sizeRequests(solo), 0u);
    for (auto n : {a, b, c, d}) EXPECT_EQ(sizeRequests(n), sizeRequests(solo)) << desk().window(n)->title;
    for (auto n : {a, b, c, d}) {
        SCOPED_TRACE(desk().window(n)->title);
        EXPECT_EQ(desk().displayOfRect(frameOf(n)), external);
        // The larger display has a menu bar too: 1080 - 25 leaves 1055.
        EXPECT_EQ(frameOf(n).size, (ns::Size{1920, 1055}));
    }
    // An application with no window on screen is not asked.
    test::expectFrame(frameOf(elsewhere), {200, 200, 400, 300});
}

TEST_F(FurtherOperationsTest, DockItemsWithTheURLArePressedEveryOne) {
    addFourWindows();
    desk().setDockItems(items({{"Editor", "file:///Applications/Editor.app/"},
                               {"Viewer", "file:///Applications/Viewer.app/"},
                               {"Editor again", "file:///Applications/Editor.app/"},
                               {"Documents", "file:///Users/me/Documents/"}}));
    // Setting the items is not enough; they can be reached once the Dock process runs, as the next
    // test shows.
    desk().launchDockProcess();

    handler().pressDockItemWithURL("file:///Applications/Editor.app/");
    // Two items carry the same URL and both are pressed, in Dock order; the search does not end at
    // the first match.
    EXPECT_EQ(dockActions(), (std::vector<std::string>{"AXPress Editor", "AXPress Editor again"}));

    handler().pressDockItemWithURL("file:///Applications/Viewer.app/");
    // Pressing the item has a visible effect as well: its application comes to the front.
    EXPECT_EQ(desk().frontmostPid(), viewer);
    handler().showDockExposeForItemWithURL("file:///Applications/Viewer.app/");
    EXPECT_EQ(dockActions().back(), "AXShowExpose Viewer");
    // A URL no item carries, or carried only without the trailing slash.
    const auto before = dockActions().size();
    handler().pressDockItemWithURL("file:///Applications/Other.app/");
    handler().pressDockItemWithURL("file:///Applications/Viewer.app");
    // The URL is compared as a whole string, so the missing slash is enough to miss the item and
    // no action is added.
    EXPECT_EQ(dockActions().size(), before);
}

TEST_F(FurtherOperationsTest, WithoutTheDockProcessNothingHappens) {
    addFourWindows();
    desk().setDockItems(items({{"Editor", "file:///Applications/Editor.app/"}}));
    // The item exists but no Dock process has been started, so there is nothing to search.
    handler().pressDockItemWithURL("file:///Applications/Editor.app/");
    handler().showDockExposeForItemWithURL("file:///Applications/Editor.app/");
    EXPECT_TRUE(dockActions().empty());
    // The Dock quit: the same.
    desk().terminateApplication(desk().launchDockProcess());
    handler().pressDockItemWithURL("file:///Applications/Editor.app/");
    EXPECT_TRUE(dockActions().empty());
    // The Dock runs but shows no items.
    desk().setDockItems({});
    // This time the process is there and the list is empty, which has to end as quietly as a
    // missing process.
    desk().launchDockProcess();
    handler().pressDockItemWithURL("file:///Applications/Editor.app/");
    EXPECT_TRUE(dockActions().empty());
}

// Counts the requests to show the accessibility configuration instead of showing it. The test
// passes the object to nothing; it has to be alive while the handler is called.
class CountingDelegate : public QuillaneAppDelegate {
public:
    void showAccessibilityConfiguration() override { ++requests; }
    int requests = 0;
};

TEST_F(FurtherOperationsTest, CloseUnderThePointerClosesTheWindowOfTheContentArea) {
    addFourWindows();
    // All four windows cover this point; A is hit because it is in front.
    desk().moveMouse({300, 300}); // the content area of A
    desk().clearTrace();
    handler().closeWindowUnderCursor();
    EXPECT_FALSE(desk().window(a));
    EXPECT_TRUE(desk().window(b));
    // The element under the pointer waits at most a second.
    EXPECT_FALSE(traced("AX timeout ").empty());
    // The entry ends with the timeout; comparing the blank as well keeps a value such as 11 from
    // passing.
    EXPECT_EQ(traced("AX timeout ").front().substr(traced("AX timeout ").front().size() - 2), " 1");
}

TEST_F(FurtherOperationsTest, ButtonsFoundAmongTheChildren) {
    editor = addApp("Editor", "com.example.editor");
    sim::WindowSpec spec;
    spec.title = "Buttons inside";
    spec.frame = {100, 100, 500, 400};
    // The window does not offer its buttons as attributes, so the handler has to find them by
    // going through the window's children.
    spec.buttonsAsAttributes = false;
    a = addWindow(editor, spec);
    b = addWindow(editor, "Behind", {600, 100, 500, 400});
    desk().focusWindow(a);
    desk().moveMouse({300, 300});
    handler().minimizeWindowUnderCursor();
    EXPECT_TRUE(desk().window(a)->minimized);
    // This point lies beyond the right edge of the first window at 600, so it belongs to the
    // second one alone.
    desk().moveMouse({800, 300});
    handler().closeWindowUnderCursor();
    EXPECT_FALSE(desk().window(b));
}

TEST_F(FurtherOperationsTest, MinimizeNeedsThePermissionCloseDoesNot) {
    addFourWindows();
    CountingDelegate delegate;
    desk().setAccessibilityTrusted(false);
    desk().moveMouse({300, 300});
    handler().minimizeWindowUnderCursor();
    EXPECT_EQ(delegate.requests, 1);
    handler().closeWindowUnderCursor();
    // The count stays at 1: closing without the permission does not ask for it. A has to be still
    // there afterwards, since the last check reads its minimized state.
    EXPECT_EQ(delegate.requests, 1);
    desk().setAccessibilityTrusted(true);
    handler().minimizeWindowUnderCursor();
    EXPECT_TRUE(desk().window(a)->minimized);
}

TEST_F(FurtherOperationsTest, HideAndQuitTheApplicationUnderThePointer) {
    addFourWindows();
    desk().moveMouse({600, 500}); // C's content, in front of D
    // B covers the point too and would be in front of C without this step; the call would then
    // hide the wrong application.
    desk().raiseWindow(c);
    handler().hideAppUnderCursor();
    EXPECT_TRUE(desk().application(viewer)->hidden);
    EXPECT_FALSE(desk().application(editor)->hidden);

    // With the viewer hidden, the windows left at this point are A and B. Both belong to the
    // editor, so it does not matter which one is hit.
    desk().moveMouse({300, 300});
    handler().quitAppUnderCursor();
    EXPECT_FALSE(desk().application(editor));
    EXPECT_TRUE(desk().application(viewer));
}

TEST_F(FurtherOperationsTest, NothingUnderThePointerNothingHappens) {
    addFourWindows();
    // The point is on the laptop but outside every window: D reaches furthest, to 750 across and
    // 650 down.
    desk().moveMouse({1400, 850});
    const auto windowsBefore = desk().windowOrder();
    handler().minimizeWindowUnderCursor();
    handler().closeWindowUnderCursor();
    handler().hideAppUnderCursor();
    handler().quitAppUnderCursor();
    EXPECT_EQ(desk().windowOrder(), windowsBefore);
    // Both applications have to exist before the next line reads their hidden state.
    EXPECT_TRUE(desk().application(editor) && desk().application(viewer));
    EXPECT_FALSE(desk().application(editor)->hidden || desk().application(viewer)->hidden);
}

} // namespace
