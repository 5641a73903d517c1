// One window's picture: the same drawing the desktop picture uses, at the
// window's own origin.

#include "platform/appkit/Window.h"
#include "platform/sim/WindowRenderer.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

namespace {

// Paints its whole bounds red, whatever rectangle it is asked to draw, so a pixel inside the view
// has a known colour.
class Fill : public ns::View {
public:
    using View::View;
    void drawRect(const ns::Rect&, ns::GraphicsContext& ctx) override { ctx.fillRect(bounds(), ns::Color::rgb(1, 0, 0)); }
};

class WindowRendererTest : public test::SimDesktopFixture {};

TEST_F(WindowRendererTest, AProgramWindowsImageHoldsWhatItsViewsDrawAtItsOrigin) {
    addDisplay({0, 0, 1440, 900});
    auto w = std::make_shared<ns::Window>(ns::Rect{300, 300, 100, 80}, ns::kWindowStyleMaskBorderless);
    w->contentView()->addSubview(std::make_shared<Fill>(ns::Rect{0, 0, 50, 40})); // the bottom-left quarter
    w->orderFront();
    // Scale 2 turns 100 by 80 points into 200 by 160 pixels. Views count from the bottom left but
    // image rows from the top, so the red view covers columns 0 to 99 and rows 80 to 159. Pixel
    // (20, 150) falls inside it and (180, 10) outside.
    const auto image = sim::renderWindowImage(desk(), static_cast<sim::WindowNumber>(w->windowNumber()), 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 200);
    EXPECT_EQ(image->pixelHeight(), 160);
    EXPECT_EQ(image->pixel(20, 150), 0xFFFF0000u) << "bottom left: the view";
    EXPECT_EQ(image->pixel(180, 10), 0xFFEEEEEEu) << "top right: the window's background";

    const auto app = addApp("Editor");
    const auto other = addWindow(app, "Doc", {0, 0, 300, 200});
    const auto plain = sim::renderWindowImage(desk(), other);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->pixel(150, 150), 0xFFFFFFFFu) << "another application's body";
    // An unknown window number gives a null image.
    EXPECT_EQ(sim::renderWindowImage(desk(), 9999), nullptr);
}

} // namespace
