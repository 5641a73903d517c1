// Stored Snap Area rectangles (a display window's own coordinates) and the
// global top-left rectangles windows are moved with, on displays all around
// the main one.

#include "tests/snapareas/DragPointWindowFixture.h"

#include <gtest/gtest.h>

namespace {

class DragPointConversionTest : public test::DragPointWindowFixture {};

TEST_F(DragPointConversionTest, RoundTripsOnDisplaysAroundTheMainOne) {
    struct Case {
        const char* name;
        ns::Rect display; // global, top left
    };
    const Case cases[] = {
        {"main", {0, 0, 1440, 900}},
        {"right of the main", {1440, 0, 1920, 1080}},
        {"left of the main", {-1920, -90, 1920, 1080}},
        {"above the main", {-240, -1080, 1920, 1080}},
        {"below the main", {300, 900, 1280, 800}},
    };
    addDisplay({0, 0, 1440, 900}, true);
    std::vector<sim::DisplayID> ids;
    for (size_t i = 1; i < std::size(cases); ++i) ids.push_back(addDisplay(cases[i].display));
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto wc = i == 0 ? center().dragPointWCs.front() : controllerOf(ids[i - 1]);
        ASSERT_NE(wc, nullptr);
        const ns::Rect global{c.display.origin.x + 100, c.display.origin.y + 100, 400, 300};
        const ns::Rect stored = wc->convertForScreen(global);
        // From the display's bottom-left corner: 100 in, its top 100 down.
        EXPECT_EQ(stored, ns::Rect(100, c.display.size.height - 400, 400, 300));
        EXPECT_EQ(wc->convertBack(stored), global);
        // The window the conversions go through lies over the display.
        ASSERT_NE(wc->window(), nullptr);
        EXPECT_EQ(wc->window()->frame(), wc->correspondingDisplay()->screenFrame);
        EXPECT_FALSE(wc->window()->isVisible());
    }
}

TEST_F(DragPointConversionTest, AStoredRectangleOnTheRightDisplayGoesBackRightOfIt) {
    addDisplay({0, 0, 1920, 1080}, true);
    const auto right = addDisplay({1920, 0, 1920, 1080});
    start();
    EXPECT_EQ(controllerOf(right)->convertBack({100, 100, 400, 300}), ns::Rect(2020, 680, 400, 300));
    EXPECT_EQ(center().dragPointWCs.front()->convertBack({100, 100, 400, 300}), ns::Rect(100, 680, 400, 300));
}

TEST_F(DragPointConversionTest, TheStaticFormsNeedNoWindow) {
    const ns::Rect frame{1440, -180, 1920, 1080};
    EXPECT_EQ(QLNDragPointWindowController::convertForScreen({1540, 100, 400, 300}, frame, 900),
              ns::Rect(100, 680, 400, 300));
    EXPECT_EQ(QLNDragPointWindowController::convertBack({100, 680, 400, 300}, frame, false, 900),
              ns::Rect(1540, 100, 400, 300));
    // The main display's window lies at the origin, whatever frame it is given.
    EXPECT_EQ(QLNDragPointWindowController::convertBack({100, 100, 400, 300}, frame, true, 900),
              ns::Rect(100, 500, 400, 300));
}

// The coordinator finds a controller's display by its id, also when the
// controllers were made from the screens alone.
TEST_F(DragPointConversionTest, TheDisplayIdIsTheRecognisedDisplays) {
    addDisplay({0, 0, 1440, 900}, true);
    const auto right = addDisplay({1440, 0, 1920, 1080});
    start();
    ASSERT_EQ(center().dragPointWCs.size(), 2u);
    for (const auto& wc : center().dragPointWCs) EXPECT_EQ(wc->displayID(), wc->correspondingDisplay()->displayID);
    EXPECT_NE(controllerOf(right), nullptr);

    auto display = std::make_shared<QLNDisplay>();
    display->displayID = right;
    EXPECT_EQ(QLNDragPointWindowController(display).displayID(), std::optional<std::uint32_t>(right));
}

} // namespace
