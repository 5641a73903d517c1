// What the simulated applications do with the user's hand on their windows:
// resizing from the edges and corners, the resize cursors, and a double-click
// on the title bar as the system's setting says.

#include "platform/foundation/UserDefaults.h"
#include "platform/quartz/Cursor.h"
#include "platform/sim/SystemDefaults.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;

namespace {

// One display and one window, Notes, spanning x 100 to 700 and y 100 to 500. The press points in
// the tests are worked out from these edges.
class SimWindowHandlingTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        app = addApp("Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
    }

    void drag(Point from, Point to) {
        desk().moveMouse(from);
        desk().mouseDown();
        // A stop halfway makes the desktop handle two drag events. The result must depend on the
        // total distance, so a step that added it twice would show up in the frame.
        desk().moveMouse({(from.x + to.x) / 2, (from.y + to.y) / 2});
        desk().moveMouse(to);
        desk().mouseUp();
    }

    Rect frame() { return desk().window(win)->frame; }

    sim::Pid app = 0;
    sim::WindowNumber win = 0;
};

TEST_F(SimWindowHandlingTest, EdgesAndCornersResizeTheWindowAndTheOppositeSideStays) {
    // Every drag goes 30 right and 20 down. For "left" the edge moves from 100 to 130 and the
    // width drops to 570, which keeps the right side at 700. A press 1 or 2 points inside the
    // frame takes the edge, while 5 points below the top already takes the title bar and moves the
    // window whole.
    const struct {
        const char* where;
        Point press;
        Rect expected;
    } cases[] = {
        {"left", {101, 300}, {130, 100, 570, 400}},
        {"right", {698, 300}, {100, 100, 630, 400}},
        {"top", {400, 101}, {100, 120, 600, 380}},
        {"bottom", {400, 498}, {100, 100, 600, 420}},
        {"top-left", {101, 101}, {130, 120, 570, 380}},
        {"top-right", {698, 101}, {100, 120, 630, 380}},
        {"bottom-left", {101, 498}, {130, 100, 570, 420}},
        {"bottom-right", {698, 498}, {100, 100, 630, 420}},
        {"inside the band's edge: a title-bar drag", {400, 105}, {130, 120, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // Each case starts from the same frame, since the previous one has changed it.
        desk().setWindowFrame(win, {100, 100, 600, 400});
        drag(c.press, {c.press.x + 30, c.press.y + 20});
        EXPECT_EQ(frame(), c.expected);
        // The release must end the resize, or later moves would go on changing the frame.
        EXPECT_FALSE(desk().resizedWindow());
    }
}

TEST_F(SimWindowHandlingTest, AResizeKeepsTheApplicationsSizeLimits) {
    sim::WindowSpec spec;
    spec.title = "Small";
    spec.frame = {800, 100, 300, 300};
    spec.minSize = ns::Size{250, 200};
    spec.maxSize = ns::Size{400, 500};
    const auto small = addWindow(app, spec);
    desk().moveMouse({801, 200});
    desk().mouseDown();
    // The width would become 300 - 150 = 150 and is held at the minimum of 250. The right side
    // stays at 1100, so the left edge stops at 1100 - 250 = 850.
    desk().moveMouse({951, 200}); // 150 narrower than it was
    EXPECT_EQ(desk().resizedWindow(), small);
    EXPECT_EQ(desk().window(small)->frame, (Rect{850, 100, 250, 300}));
    // Now 200 left of the press: the width would be 500 and is held at 400, which puts the left
    // edge at 1100 - 400 = 700. Both limits act within one drag, without a release between them.
    desk().moveMouse({601, 200});
    EXPECT_EQ(desk().window(small)->frame, (Rect{700, 100, 400, 300}));
    desk().mouseUp();

    sim::WindowSpec fixed = spec;
    fixed.title = "Fixed";
    fixed.frame = {100, 600, 300, 200};
    // The press at x 101 is on the left edge of this window, yet it must neither resize nor move
    // it.
    fixed.resizable = false;
    const auto still = addWindow(app, fixed);
    drag({101, 700}, {50, 700});
    EXPECT_EQ(desk().window(still)->frame, (Rect{100, 600, 300, 200}));
}

TEST_F(SimWindowHandlingTest, ThePointerOverAnEdgeShowsTheResizeCursorOfItsDirection) {
    // The same right edge is tried under two system versions: 14.0 shows a cursor for the
    // direction, 12.6 one named plain "resize" with another size and hot spot. The last row lies
    // in the content area and expects a default CursorSpec.
    const struct {
        const char* os;
        Point at;
        sim::CursorSpec expected;
    } cases[] = {
        {"14.0", {698, 300}, {"resizeLeftRight", {12, 9}, {24, 18}}},
        {"14.0", {400, 498}, {"resizeUpDown", {9, 12}, {18, 24}}},
        {"14.0", {101, 101}, {"resizeDiagonal", {12, 12}, {24, 24}}},
        {"12.6", {698, 300}, {"resize", {9, 9}, {20, 20}}},
        {"14.0", {400, 300}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.os) + " " + ns::stringFromPoint(c.at));
        desk().setOSVersion(c.os);
        desk().moveMouse(c.at);
        const cg::SystemCursor cursor = cg::currentSystemCursor();
        EXPECT_EQ(cursor.name, c.expected.name);
        EXPECT_EQ(cursor.hotSpot, c.expected.hotSpot);
        EXPECT_EQ(cursor.imageSize, c.expected.imageSize);
        // Leaving the window brings the arrow back, and the next case enters from outside again.
        desk().moveMouse({1300, 800});
        EXPECT_EQ(cg::currentSystemCursor().name, "arrow");
    }
}

TEST_F(SimWindowHandlingTest, ADoubleClickOnTheTitleBarDoesWhatTheSystemSettingSays) {
    // The clock stands still between the clicks, so they always form a pair. Successive calls must
    // use different points, as they do here, because a repeat at the same place would carry the
    // click count past 2.
    auto doubleClick = [&](Point p) {
        desk().moveMouse(p);
        for (int i = 0; i < 2; ++i) {
            desk().mouseDown();
            desk().mouseUp();
        }
    };
    // No setting: nothing happens.
    doubleClick({400, 110});
    EXPECT_EQ(frame(), (Rect{100, 100, 600, 400}));

    sim::setTitleBarDoubleClickAction(desk(), sim::TitleBarDoubleClick::Zoom);
    const auto global = ns::UserDefaults::standard().persistentDomainForName(ns::UserDefaults::kGlobalDomain);
    // The setting is written as a user default in the global domain, where Zoom is stored under
    // the name "Maximize".
    ASSERT_TRUE(global && global->count("AppleActionOnDoubleClick"));
    ASSERT_TRUE(global->at("AppleActionOnDoubleClick").asString());
    EXPECT_EQ(*global->at("AppleActionOnDoubleClick").asString(), "Maximize");
    doubleClick({400, 300}); // the content area is not the title bar
    EXPECT_EQ(frame(), (Rect{100, 100, 600, 400}));
    doubleClick({400, 110});
    EXPECT_EQ(frame(), desk().globalVisibleFrame(desk().primaryDisplay()->id));
    // The zoomed window begins right under the menu bar, so its title bar is now reached at y 35
    // instead of 110.
    doubleClick({400, 35});
    EXPECT_EQ(frame(), (Rect{100, 100, 600, 400})) << "zooming again returns";

    sim::setTitleBarDoubleClickAction(desk(), sim::TitleBarDoubleClick::Minimize);
    doubleClick({400, 110});
    EXPECT_TRUE(desk().window(win)->minimized);
}

} // namespace
