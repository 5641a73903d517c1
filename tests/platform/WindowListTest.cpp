// The window list: options, names and the Screen Recording permission.

#include "platform/accessibility/Accessibility.h"
#include "platform/quartz/ScreenCapture.h"
#include "platform/quartz/WindowList.h"
#include "platform/sim/Desktop.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using cg::WindowInfo;

namespace {

// Sets up one desk for all the tests: two applications with an ordinary window each, a wallpaper
// window and a minimized one. Tests rely on Front lying before Middle and on both lying before the
// wallpaper.
class WindowListTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        editor = addApp("Editor");
        term = addApp("Terminal");
        front = addWindow(editor, "Front", {10, 40, 400, 300});
        middle = addWindow(term, "Middle", {20, 50, 400, 300});
        // The wallpaper belongs to Terminal like Middle does, so it is the desktopElement flag,
        // not its owner, that marks it for exclusion. It is as large as the display and lies on a
        // far lower layer than normal windows.
        sim::WindowSpec wallpaper;
        wallpaper.title = "Desktop";
        wallpaper.frame = {0, 0, 1440, 900};
        wallpaper.desktopElement = true;
        wallpaper.layer = -2147483623;
        wallpaper.accessible = false;
        desktop = addWindow(term, wallpaper);
        minimized = addWindow(editor, "Minimized", {30, 60, 400, 300});
        // A minimized window still exists, so it turns up in the full list and by its number but
        // not among those on screen.
        desk().setMinimized(minimized, true);
        desk().activate(editor);
    }

    // Keeps the order of the list, so comparing the numbers also checks the order of the windows.
    static std::vector<cg::WindowID> numbers(const std::vector<WindowInfo>& list) {
        std::vector<cg::WindowID> out;
        for (const auto& w : list) out.push_back(w.number);
        return out;
    }

    sim::Pid editor = 0, term = 0;
    sim::WindowNumber front = 0, middle = 0, desktop = 0, minimized = 0;
};

TEST_F(WindowListTest, OptionsPickWindowsFrontToBack) {
    using V = std::vector<cg::WindowID>;
    const struct {
        cg::WindowListOption options;
        bool relativeToMiddle;
        V expected;
    } cases[] = {
        {cg::kWindowListOptionAll, false, V{front, middle, minimized, desktop}},
        {cg::kWindowListOptionOnScreenOnly, false, V{front, middle, desktop}},
        {cg::kWindowListOptionOnScreenOnly | cg::kWindowListExcludeDesktopElements, false, V{front, middle}},
        // The options one place asks for: on screen, including the null window, no desktop.
        {25, false, V{front, middle}},
        {cg::kWindowListOptionIncludingWindow, true, V{middle}},
        {cg::kWindowListOptionOnScreenAboveWindow, true, V{front}},
        {cg::kWindowListOptionOnScreenBelowWindow, true, V{desktop}},
        {cg::kWindowListOptionOnScreenBelowWindow | cg::kWindowListOptionIncludingWindow, true, V{middle, desktop}},
        {cg::kWindowListOptionOnScreenAboveWindow, false, V{front, middle, desktop}},
    };
    // "Above" and "below" leave out the reference window unless it is asked for as well: below
    // Middle is the wallpaper alone, and with the including option Middle comes first. With the
    // null window there is nothing to be above, and the whole on-screen list is returned. The 25
    // is 16 + 8 + 1, and its including part adds nothing when no window is given.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "options " << c.options << (c.relativeToMiddle ? " relative" : ""));
        EXPECT_EQ(numbers(cg::windowListCopyWindowInfo(c.options, c.relativeToMiddle ? middle : cg::kNullWindowID)),
                  c.expected);
    }
    // A minimized window is found alone by number, and says it is off screen.
    const auto alone = cg::windowListCopyWindowInfo(cg::kWindowListOptionIncludingWindow, minimized);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_FALSE(alone[0].isOnScreen);
    // No window has this number; the answer is an empty list and not an error.
    EXPECT_TRUE(cg::windowListCopyWindowInfo(cg::kWindowListOptionIncludingWindow, 9999).empty());
}

TEST_F(WindowListTest, EntriesDescribeTheWindow) {
    // Middle is expected at index 1, directly behind Front.
    const auto list = cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, 0);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[1].number, middle);
    EXPECT_EQ(list[1].ownerName, "Terminal");
    EXPECT_EQ(list[1].ownerPID, term);
    EXPECT_EQ(list[1].layer, 0);
    EXPECT_EQ(list[1].bounds, ns::Rect(20, 50, 400, 300));
    EXPECT_EQ(list[1].name, "Middle");
    EXPECT_TRUE(list[1].isOnScreen);

    // Hiding the application takes all its windows off the screen, the wallpaper included, which
    // leaves Front alone.
    desk().hideApplication(term);
    EXPECT_EQ(numbers(cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly, 0)),
              (std::vector<cg::WindowID>{front}));
    // The descriptions come in the order of the request, not from front to back: Middle is first
    // although it lies behind Front. The unknown number is skipped without leaving a gap, and the
    // hidden Middle is still described.
    const auto described = cg::windowListCreateDescriptionFromArray({middle, 9999, front});
    EXPECT_EQ(numbers(described), (std::vector<cg::WindowID>{middle, front}));
    EXPECT_FALSE(described[0].isOnScreen);
}

TEST_F(WindowListTest, NamesNeedScreenRecordingExceptForOwnWindows) {
    const sim::WindowNumber own = addWindow(desk().ownPid(), "Preview", {0, 30, 100, 100});
    desk().setScreenRecordingGranted(false);
    EXPECT_FALSE(cg::preflightScreenCaptureAccess());
    // The full list is used so that the minimized window and the wallpaper are checked too.
    for (const auto& w : cg::windowListCopyWindowInfo(cg::kWindowListOptionAll, 0)) {
        SCOPED_TRACE(w.number);
        if (w.number == own) {
            EXPECT_EQ(w.name, "Preview");
        } else {
            // Without the permission the name is absent, not an empty text. The owner's name stays
            // available for each window.
            EXPECT_FALSE(w.name);
        }
        EXPECT_FALSE(w.ownerName.empty());
    }
    EXPECT_FALSE(cg::requestScreenCaptureAccess());
    // The check before the loop did not count as a request; only the explicit one did.
    EXPECT_EQ(desk().screenRecordingRequestCount(), 1);
    desk().setScreenRecordingGranted(true);
    // The grant applies to the next query, without a restart.
    EXPECT_EQ(cg::windowListCreateDescriptionFromArray({front})[0].name, "Front");
}

TEST_F(WindowListTest, BoundsFollowWindowsThatAnswerLate) {
    // The window carries out changes 0.3 seconds late, as a slow application would.
    desk().window(front)->latency = 0.3;
    const ax::Element w(ax::ElementRef{ax::ElementKind::Window, editor, front, {}});
    ax::setAttributeValue(w, "AXPosition", ns::Point{200, 100});
    // The call that sets the position has returned, but the list reports where the window is now
    // and not where it was told to go.
    EXPECT_EQ(cg::windowListCreateDescriptionFromArray({front})[0].bounds.origin, (ns::Point{10, 40}));
    // The simulated clock is moved by hand, so the test does not really wait. Reaching exactly 0.3
    // is enough for the move to happen.
    sim::Desktop::current().clock().advance(0.3);
    EXPECT_EQ(cg::windowListCreateDescriptionFromArray({front})[0].bounds.origin, (ns::Point{200, 100}));
}

TEST_F(WindowListTest, TraceInterleavesWindowListAndAccessibility) {
    // Drops whatever building the desk has recorded, since the whole text is compared below.
    desk().clearTrace();
    cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenOnly | cg::kWindowListExcludeDesktopElements, 0);
    ax::copyAttributeValue(ax::application(editor), "AXWindows");
    cg::windowListCreateDescriptionFromArray({front});
    cg::windowListCopyWindowInfo(cg::kWindowListOptionOnScreenAboveWindow | cg::kWindowListOptionIncludingWindow,
                                 middle);
    // Both interfaces write to one trace in the order of the calls, so an extra, missing or
    // swapped query shows up. The reference window is named only when one was given: the first
    // query passed 0 and has no "relativeTo".
    EXPECT_EQ(desk().traceText(), "CG windowList onScreenOnly excludeDesktopElements\n"
                                  "AX get AXWindows app#" +
                                      std::to_string(editor) +
                                      "\n"
                                      "CG windowDescription #" +
                                      std::to_string(front) +
                                      "\n"
                                      "CG windowList aboveWindow includingWindow relativeTo #" +
                                      std::to_string(middle) + "\n");
}

} // namespace
