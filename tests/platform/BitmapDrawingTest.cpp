// A picture's pixels drawn into another context: stretched over the
// rectangle and upright whichever way the context's y runs.

#include "platform/appkit/CairoContext.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

namespace {

// Pixels read back with alpha in the top byte, then red, green and blue. An untouched pixel reads
// 0.
constexpr unsigned kRed = 0xffff0000;
constexpr unsigned kBlue = 0xff0000ff;

// Two rows: red above, blue below.
std::unique_ptr<ns::CairoContext> redOverBlue() {
    auto picture = std::make_unique<ns::CairoContext>(ns::Size{2, 2});
    picture->fillRect({0, 0, 2, 1}, ns::Color::rgb(1, 0, 0));
    picture->fillRect({0, 1, 2, 1}, ns::Color::rgb(0, 0, 1));
    return picture;
}

TEST(BitmapDrawingTest, ThePictureComesOutUprightAndStretchedInBothDirectionsOfY) {
    const auto picture = redOverBlue();
    for (const bool yUp : {false, true}) {
        ns::CairoContext target(ns::Size{40, 40});
        if (yUp) {
            // Shifting by 40 and then flipping sends y = 10 to 30 and y = 30 to 10, so the box
            // covers the same device square in both passes.
            target.translate(0, 40);
            target.scale(1, -1);
        }
        target.drawBitmap(*picture, {10, 10, 20, 20});
        // The box covers device rows 10 to 29, ten for each picture row. Rows 12 and 27 lie well
        // away from the seam at 20, where stretching could blend the colours.
        EXPECT_EQ(target.pixel(20, 12), kRed) << yUp;
        EXPECT_EQ(target.pixel(20, 27), kBlue) << yUp;
        EXPECT_EQ(target.pixel(5, 5), 0u) << yUp;
        EXPECT_EQ(target.pixel(35, 35), 0u) << yUp;
    }
}

TEST(BitmapDrawingTest, ARecordingKeepsWhereAndHowBigThePictureWas) {
    const auto picture = redOverBlue();
    test::RecordingContext ctx(ns::Size{40, 40});
    ctx.translate(5, 0);
    ctx.drawBitmap(*picture, {10, 10, 20, 20});
    ctx.drawBitmap(*picture, {10, 10, 0, 20}); // nothing to cover
    const auto ops = ctx.operations(test::DrawOperation::Kind::Bitmap);
    ASSERT_EQ(ops.size(), 1u);
    // The shift of 5 moves the left edge from 10 to 15, while bitmapPixels keeps the picture's own
    // size and not the area it covers.
    EXPECT_EQ(ops[0].deviceBounds(), (ns::Rect{15, 10, 20, 20}));
    EXPECT_EQ(ops[0].bitmapPixels, (ns::Size{2, 2}));
}

} // namespace
