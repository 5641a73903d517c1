#include "app/Snapshot.h"
#include "platform/appkit/RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillane;

namespace {

DesktopScene twoDisplayScene() {
    DesktopScene s;
    s.displays = {{1, "Main", {0, 0, 1440, 900}, 25}, {2, "Left", {-1280, 100, 1280, 800}, 25}};
    s.dock = SceneDock{{0, 830, 1440, 70}, false, {"Editor", "Terminal"}};
    // Front to back.
    s.windows = {{11, "Editor", "Front window", {200, 200, 500, 400}, true},
                 {12, "Terminal", "Middle window", {250, 250, 500, 400}, false},
                 {13, "Editor", "Back window", {-1000, 300, 500, 400}, false}};
    s.frontmostApp = "Editor";
    s.pointer = ns::Point{300, 210};
    s.clock = "Fri 18 Dec 09:00";
    return s;
}

TEST(Snapshot, WindowsAreDrawnBackToFrontOverTheDisplaysAndTheDock) {
    const DesktopScene scene = twoDisplayScene();
    ns::RecordingContext ctx(Snapshot::bounds(scene).size);
    Snapshot::draw(ctx, scene);

    const int back = ctx.indexOfText("Back window");
    const int middle = ctx.indexOfText("Middle window");
    const int front = ctx.indexOfText("Front window");
    ASSERT_GE(back, 0);
    EXPECT_LT(back, middle);
    EXPECT_LT(middle, front);
    // The Dock's tiles and the menu bars come before any window.
    EXPECT_LT(ctx.indexOfText("E"), back);
    EXPECT_LT(ctx.indexOfText("Fri 18 Dec 09:00"), back);

    // The picture starts at the left display: global x -1280 is device 0.
    const auto& ops = ctx.operations();
    const auto frontBody = std::find_if(ops.begin(), ops.end(), [](const ns::DrawOperation& op) {
        return op.kind == ns::DrawOperation::Kind::Fill && op.shadow && op.path.bounds() == ns::Rect{200, 200, 500, 400};
    });
    ASSERT_NE(frontBody, ops.end());
    EXPECT_EQ(frontBody->deviceBounds(), (ns::Rect{1480, 200, 500, 400}));
    EXPECT_EQ(Snapshot::bounds(scene), (ns::Rect{-1280, 0, 2720, 900}));
    EXPECT_EQ(ctx.stateDepth(), 0) << "every save is restored";
}

TEST(Snapshot, LayersDrawAboveTheWindowsAndBelowThePointer) {
    const DesktopScene scene = twoDisplayScene();
    Snapshot::addLayer("test", [](ns::GraphicsContext& ctx, const DesktopScene&) {
        ctx.drawText("overlay", {0, 0}, ns::Font{}, ns::Color::black());
    });
    ns::RecordingContext ctx(Snapshot::bounds(scene).size);
    Snapshot::draw(ctx, scene);
    Snapshot::removeLayer("test");
    const int overlay = ctx.indexOfText("overlay");
    EXPECT_GT(overlay, ctx.indexOfText("Front window"));
    const auto& last = ctx.operations()[ctx.operations().size() - 3]; // pointer fill, stroke, restore
    EXPECT_EQ(last.kind, ns::DrawOperation::Kind::Fill);
    EXPECT_GT(ctx.operations().size() - 3, static_cast<size_t>(overlay));

    ns::RecordingContext again(Snapshot::bounds(scene).size);
    Snapshot::draw(again, scene);
    EXPECT_EQ(again.indexOfText("overlay"), -1) << "a removed layer is gone";
}

TEST(Snapshot, LongTitlesAreShortenedToTheirTitleBar) {
    DesktopScene scene;
    scene.displays = {{1, "Main", {0, 0, 800, 600}, 25}};
    scene.windows = {{1, "Editor", std::string(200, 'x'), {10, 40, 200, 100}, true}};
    ns::RecordingContext ctx({800, 600});
    Snapshot::draw(ctx, scene);
    const auto texts = ctx.operations(ns::DrawOperation::Kind::Text);
    const auto title = std::find_if(texts.begin(), texts.end(),
                                    [](const ns::DrawOperation& op) { return op.text.rfind("xxx", 0) == 0; });
    ASSERT_NE(title, texts.end());
    EXPECT_LE(title->deviceBounds().maxX(), 210);
    EXPECT_GE(title->deviceBounds().minX(), 10);
}

} // namespace
