/*
 * Draws pictures of a desktop and checks the order and place of what is painted. Most tests draw
 * into a recording context, which keeps a list of drawing operations: a later index lies on top of
 * an earlier one. Scenes are either written out by hand, to control levels and frames, or taken
 * from a simulated desktop with real program windows. One test writes PNG files instead, to find
 * the limits on a picture's size.
 */
#include "app/Snapshot.h"
#include "tests/support/RecordingContext.h"
#include "platform/appkit/Window.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace quillane;

namespace {

// Leaves the level at its default. Tests that need a window at another level set it afterwards.
SceneWindow sceneWindow(int number, std::string app, std::string title, ns::Rect frame, bool focused) {
    SceneWindow w;
    w.number = number;
    w.app = std::move(app);
    w.title = std::move(title);
    w.frame = frame;
    w.focused = focused;
    return w;
}

// A scene whose second display lies to the left of the main one, so global x starts at -1280. This
// makes a missing shift between global and picture coordinates show up in the tests.
DesktopScene twoDisplayScene() {
    DesktopScene s;
    s.displays = {{1, "Main", {0, 0, 1440, 900}, 25}, {2, "Left", {-1280, 100, 1280, 800}, 25}};
    s.dock = SceneDock{{0, 830, 1440, 70}, false, {"Editor", "Terminal"}};
    // Front to back.
    s.windows = {sceneWindow(11, "Editor", "Front window", {200, 200, 500, 400}, true),
                 sceneWindow(12, "Terminal", "Middle window", {250, 250, 500, 400}, false),
                 sceneWindow(13, "Editor", "Back window", {-1000, 300, 500, 400}, false)};
    s.frontmostApp = "Editor";
    s.pointer = ns::Point{300, 210};
    s.clock = "Fri 18 Dec 09:00";
    return s;
}

TEST(Snapshot, WindowsAreDrawnBackToFrontOverTheDisplaysAndTheDock) {
    const DesktopScene scene = twoDisplayScene();
    // The context is as large as the rectangle around all displays, so that everything in the
    // scene has a place in it.
    test::RecordingContext ctx(Snapshot::bounds(scene).size);
    Snapshot::draw(ctx, scene);

    const int back = ctx.indexOfText("Back window");
    const int middle = ctx.indexOfText("Middle window");
    const int front = ctx.indexOfText("Front window");
    // Checking one index is enough: a text that is not found has a negative index, and the two
    // comparisons after it then cover the other windows.
    ASSERT_GE(back, 0);
    EXPECT_LT(back, middle);
    EXPECT_LT(middle, front);
    // The Dock's tiles and the menu bars stand above normal windows.
    EXPECT_GT(ctx.indexOfText("E"), front);
    EXPECT_GT(ctx.indexOfText("Fri 18 Dec 09:00"), front);

    // The picture starts at the left display: global x -1280 is device 0.
    const auto& ops = ctx.operations();
    // The body of the front window is recognised as a filled shape with a shadow and the window's
    // own frame. The path is still in global coordinates here, and deviceBounds gives its place in
    // the picture.
    const auto frontBody = std::find_if(ops.begin(), ops.end(), [](const test::DrawOperation& op) {
        return op.kind == test::DrawOperation::Kind::Fill && op.shadow && op.path.bounds() == ns::Rect{200, 200, 500, 400};
    });
    ASSERT_NE(frontBody, ops.end());
    // The picture begins at global x -1280, so 200 becomes 200 + 1280 = 1480. Its top is global y
    // 0, so y stays the same.
    EXPECT_EQ(frontBody->deviceBounds(), (ns::Rect{1480, 200, 500, 400}));
    // From the left edge of the left display to the right edge of the main one is 1280 + 1440 =
    // 2720. The left display spans y 100 to 900 and adds nothing to the height.
    EXPECT_EQ(Snapshot::bounds(scene), (ns::Rect{-1280, 0, 2720, 900}));
    EXPECT_EQ(ctx.stateDepth(), 0) << "every save is restored";
}

// One order for everything above the desktop picture, by level as the
// window server stacks it: a normal window under the Dock, the Dock under
// the menu bar, the status items over both, a floating window over normal
// ones and the menus over all of them but a window of a higher level.
// The status item's picture is the program's named image.
class SnapshotOfTheProgram : public test::SimDesktopFixture {};

TEST_F(SnapshotOfTheProgram, TheDockMenuBarStatusItemsAndMenusTakeTheirLevelsAmongTheWindows) {
    DesktopScene scene = twoDisplayScene();
    // Listed from front to back, as a scene requires, so the drawing order expected below is the
    // reverse, with the Dock, bar, status item and menu fitted in by level.
    scene.windows = {sceneWindow(20, "Quillane", "Level 1500", {0, 0, 1440, 900}, false),
                     sceneWindow(21, "Quillane", "Level 25", {100, 100, 300, 200}, false),
                     sceneWindow(22, "Editor", "Level 3", {300, 700, 500, 300}, true),
                     sceneWindow(23, "Editor", "Level 0", {200, 750, 500, 300}, false)};
    // The helper gives no level, so three windows get theirs here and the last keeps the default.
    scene.windows[0].level = 1500;
    scene.windows[1].level = 25;
    scene.windows[2].level = 3;
    scene.statusItems = {{{1200, 0, 30, 25}, "QLNMenubarIcon", true, false, false}};
    ns::MenuPicture menu;
    // The menu hangs directly below the menu bar, which is 25 high.
    menu.frame = {1100, 25, 250, 60};
    ns::MenuPictureRow row;
    row.frame = {1100, 30, 250, 22};
    row.title = "Menu item";
    menu.rows.push_back(row);
    scene.menus = {menu};

    test::RecordingContext ctx(Snapshot::bounds(scene).size);
    Snapshot::draw(ctx, scene);
    const int level0 = ctx.indexOfText("Level 0"), level3 = ctx.indexOfText("Level 3");
    const int dock = ctx.indexOfText("E"), clock = ctx.indexOfText("Fri 18 Dec 09:00");
    // The status item is a picture without text, so it is found by the first stroke that touches
    // its place. Its global x of 1200 is 1200 + 1280 = 2480 in the picture.
    const int statusItem = ctx.indexOf([](const test::DrawOperation& op) {
        return op.kind == test::DrawOperation::Kind::Stroke && ns::rectsIntersect(op.deviceBounds(), ns::Rect{2480, 0, 30, 25});
    });
    const int level25 = ctx.indexOfText("Level 25"), item = ctx.indexOfText("Menu item");
    const int level1500 = ctx.indexOfText("Level 1500");
    // The indices stand in the order in which they must be painted, from the bottom to the top.
    const std::vector<int> order = {level0, level3, dock, clock, statusItem, level25, item, level1500};
    // Each index is checked first, because a -1 at the front of the list would still count as
    // sorted.
    for (int i : order) ASSERT_GE(i, 0);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()))
        << level0 << " " << level3 << " " << dock << " " << clock << " " << statusItem << " " << level25 << " "
        << item << " " << level1500;
}

TEST(Snapshot, LongTitlesAreShortenedToTheirTitleBar) {
    DesktopScene scene;
    scene.displays = {{1, "Main", {0, 0, 800, 600}, 25}};
    // At 200 characters the title is far wider than its window, which is 200 points across.
    scene.windows = {sceneWindow(1, "Editor", std::string(200, 'x'), {10, 40, 200, 100}, true)};
    test::RecordingContext ctx({800, 600});
    Snapshot::draw(ctx, scene);
    const auto texts = ctx.operations(test::DrawOperation::Kind::Text);
    // Searched by its beginning, because the drawn title is a shortened one and no longer equals
    // the window's.
    const auto title = std::find_if(texts.begin(), texts.end(),
                                    [](const test::DrawOperation& op) { return op.text.rfind("xxx", 0) == 0; });
    ASSERT_NE(title, texts.end());
    // The window spans x from 10 to 210, and the only display starts at 0, so picture and global
    // coordinates are the same. The title must stay inside at both ends.
    EXPECT_LE(title->deviceBounds().maxX(), 210);
    EXPECT_GE(title->deviceBounds().minX(), 10);
}

TEST(Snapshot, APictureLargerThanTheLimitIsRefusedBeforeAnythingIsDrawn) {
    const std::string path = (std::filesystem::temp_directory_path() / "quillane-snapshot-limit.png").string();
    struct Case {
        ns::Rect second; // beside a display at 0, 0, 100 x 100
        bool drawn;
    };
    // The limits are inclusive: 100 + 9900 = 10000 wide is drawn, while 100 + 9901 = 10001 is
    // refused in either direction. At 6100 x 7000 both sides are allowed, but the product is 42.7
    // million pixels.
    for (const Case& c : {Case{{100, 0, 9900, 100}, true},      // 10000 wide
                          Case{{100, 0, 9901, 100}, false},     // wider
                          Case{{0, 100, 100, 9901}, false},     // higher
                          Case{{100, 0, 6000, 7000}, false},    // 6100 x 7000: too many pixels
                          Case{{100, 0, 16000, 16000}, false}}) // the size that took minutes
    {
        SCOPED_TRACE(ns::stringFromRect(c.second));
        DesktopScene scene;
        scene.displays = {{1, "Main", {0, 0, 100, 100}, 25}, {2, "Big", c.second, 25}};
        // Each case uses the same path, so a file left by an earlier one would make a refused
        // picture look written.
        std::filesystem::remove(path);
        std::string error;
        EXPECT_EQ(Snapshot::writePNG(scene, path, &error), c.drawn) << error;
        EXPECT_EQ(std::filesystem::exists(path), c.drawn);
        if (!c.drawn) {
            EXPECT_NE(error.find("a picture is at most 10000 points wide and high and 40 million pixels in all"),
                      std::string::npos)
                << error;
        }
    }
    std::filesystem::remove(path);
}

// Draws one fill of its colour over its bounds.
class Swatch : public ns::View {
public:
    Swatch(const ns::Rect& frame, ns::Color color) : View(frame), color_(color) {}
    // Fills all of its bounds whatever part it is asked for, so the recorded operation has exactly
    // the frame of the view.
    void drawRect(const ns::Rect&, ns::GraphicsContext& ctx) override { ctx.fillRect(bounds(), color_); }

private:
    ns::Color color_;
};

// Fixture for scenes taken from a simulated desktop instead of being written out by hand.
class SnapshotDesktopTest : public test::SimDesktopFixture {};

// The picture draws every window of the desktop in its order: a program
// window at a high level over another application's window, its content
// composited with its alpha, a program window at the normal level behind
// the other application's window it is behind.
TEST_F(SnapshotDesktopTest, ProgramWindowsAreDrawnInZOrderWithTheirLevelAndAlpha) {
    addDisplay({0, 0, 1440, 900});
    const auto app = addApp("Editor");
    const ns::Color red = ns::Color::rgb(1, 0, 0), blue = ns::Color::rgb(0, 0, 1);
    // Brought to the front before the editor's window exists. That window is then added and
    // focused, which leaves this one behind it at the same normal level.
    auto below = std::make_shared<ns::Window>(ns::Rect{50, 50, 300, 300}, ns::kWindowStyleMaskBorderless);
    below->contentView()->addSubview(std::make_shared<Swatch>(ns::Rect{0, 0, 300, 300}, blue));
    below->orderFront();
    addWindow(app, "Editor window", {100, 100, 600, 400});
    desk().focusWindow(desk().findWindow("Editor window").value());
    // Covers the whole display, but with no background or shadow of its own, so the red swatch is
    // what it adds to the picture.
    auto overlay = std::make_shared<ns::Window>(ns::Rect{0, 0, 1440, 900}, ns::kWindowStyleMaskBorderless);
    overlay->setLevel(1500);
    overlay->setOpaque(false);
    overlay->setHasShadow(false);
    overlay->setBackgroundColor(ns::Color::clear());
    overlay->setAlphaValue(0.5);
    // Window coordinates count y from the bottom, so the swatch ends up 900 - 20 - 40 = 840 from
    // the top of the display.
    overlay->contentView()->addSubview(std::make_shared<Swatch>(ns::Rect{10, 20, 30, 40}, red));
    overlay->orderFront();

    const DesktopScene scene = sceneOfCurrentDesktop();
    test::RecordingContext ctx(Snapshot::bounds(scene).size);
    Snapshot::draw(ctx, scene);
    // Finds the first fill of exactly this colour. It works because pure red and pure blue are
    // used for the swatches and for nothing else that is drawn.
    auto fillOf = [&](ns::Color c) {
        return ctx.indexOf([&](const test::DrawOperation& op) { return op.kind == test::DrawOperation::Kind::Fill && op.color == c; });
    };
    const int blueFill = fillOf(blue), redFill = fillOf(red), editor = ctx.indexOfText("Editor window");
    ASSERT_GE(blueFill, 0);
    ASSERT_GE(redFill, 0);
    EXPECT_LT(blueFill, editor) << "behind the editor's window";
    EXPECT_GT(redFill, editor) << "level 1500 is in front of it";
    // Screen (10, 20, 30, 40) is global (10, 840, 30, 40).
    EXPECT_EQ(ctx.operations()[static_cast<size_t>(redFill)].deviceBounds(), (ns::Rect{10, 840, 30, 40}));
    // The window's alpha appears as a layer that is opened before its content is drawn. It must
    // come after the editor's window, or that window would be faded along with the overlay.
    const int layer = ctx.indexOf([](const test::DrawOperation& op) {
        return op.kind == test::DrawOperation::Kind::BeginLayer && op.alpha == 0.5;
    });
    ASSERT_GE(layer, 0);
    EXPECT_LT(layer, redFill);
    EXPECT_GT(layer, editor);

    overlay->orderOut();
    // The displays have not changed, so the earlier scene still gives the right size. The scene
    // itself has to be taken anew, because the old one still holds the overlay.
    test::RecordingContext again(Snapshot::bounds(scene).size);
    Snapshot::draw(again, sceneOfCurrentDesktop());
    // Looks for red in operations of every kind, not just fills, so that no trace of the window is
    // left.
    EXPECT_EQ(again.indexOf([&](const test::DrawOperation& op) { return op.color == red; }), -1)
        << "an ordered-out window is not drawn";
}

} // namespace
