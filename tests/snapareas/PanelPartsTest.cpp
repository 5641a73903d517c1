// The small parts of the editor panels: the colour swatch and the dark
// appearance test.

#include "tests/support/RecordingContext.h"
#include "snapareas/panels/MVLData.h"
#include "snapareas/panels/QLNColorButton.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

namespace {

class PanelPartsTest : public test::SimDesktopFixture {};

TEST_F(PanelPartsTest, TheSwatchFillsItsInsetRectangleWithItsColourAndFramesItInside) {
    QLNColorButton button({0, 0, 48, 32});
    EXPECT_EQ(button.innerBackgroundColor(), ns::ColorObject::systemBlueColor());
    EXPECT_EQ(QLNColorButton().innerBackgroundColor(), ns::ColorObject::systemBlueColor());
    const auto red = ns::ColorObject::calibratedRGB(1, 0, 0, 1);
    button.setInnerBackgroundColor(red);

    test::RecordingContext ctx({48, 32});
    button.drawRect(button.bounds(), ctx);
    // The inset is 6 points on each side: 48 - 2 * 6 = 36 wide and 32 - 2 * 6 = 20 high.
    const ns::Rect swatch{6, 6, 36, 20};
    // Colour and bounds must both match, so other fills are passed over. The index is negative
    // when nothing matches.
    const int fill = ctx.indexOf([&](const test::DrawOperation& op) {
        return op.kind == test::DrawOperation::Kind::Fill && op.color == *red.rgba() && op.deviceBounds() == swatch;
    });
    // Has to end the test: after a negative fill index, a frame found at any position would pass
    // as coming later.
    ASSERT_GE(fill, 0);
    // The black frame comes after the fill, clipped to the swatch.
    const int frame = ctx.indexOf([&](const test::DrawOperation& op) {
        return op.kind == test::DrawOperation::Kind::Stroke && op.color == ns::Color::black();
    });
    EXPECT_GT(frame, fill);
    EXPECT_EQ(ctx.operations()[static_cast<std::size_t>(frame)].stroke.lineWidth, 2);
}

TEST_F(PanelPartsTest, TheDarkAppearanceIsOneWhoseNameSaysDarkFromMojaveOn) {
    // The word may stand in the middle, as in DarkAqua, or at the end, as in VibrantDark. The flag
    // outranks the name: the last row has a dark name and still is not dark.
    const struct {
        const char* name;
        bool available;
        bool dark;
    } cases[] = {{"NSAppearanceNameDarkAqua", true, true},
                 {"NSAppearanceNameVibrantDark", true, true},
                 {"NSAppearanceNameAqua", true, false},
                 {"NSAppearanceNameDarkAqua", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MVLData::isDarkAppearanceName(c.name, c.available), c.dark) << c.name << " " << c.available;
}

} // namespace
