/*
 * Checks the drawing layer from the bottom up: first transforms and paths as plain geometry, then
 * drawing calls, then finished pixels. RecordingContext keeps a list of operations whose bounds
 * are read back in device space, so state, clamping and text placement can be checked without a
 * picture. CairoContext draws for real, and its tests sample single pixels chosen to fall inside
 * or outside a shape. Each test builds its own context, so none depends on another having run.
 */
#include "platform/appkit/CairoContext.h"
#include "platform/appkit/TextLayout.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

using namespace ns;
using test::DrawOperation;
using test::RecordingContext;

namespace {

// Pixels are read as one word with alpha in the top byte, then red, green and blue. An untouched
// pixel is 0.
constexpr unsigned kOpaqueRed = 0xFFFF0000u;

// Compares with a tolerance because a rotation by a quarter turn goes through sine and cosine,
// which leave a tiny remainder where the exact answer is 0.
void expectPoint(Point got, Point want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

TEST(AffineTransform, CallsComposeInUserSpace) {
    // translate then scale: a user point is scaled first, then moved.
    const auto t = AffineTransform::identity().translated(100, 10).scaled(2, 3);
    // 1 * 2 + 100 = 102 and 1 * 3 + 10 = 13. Moving first and scaling afterwards would give 202,
    // 33 instead.
    expectPoint(t.apply(Point{1, 1}), {102, 13});
    const auto r = AffineTransform::identity().rotated(std::numbers::pi / 2);
    expectPoint(r.apply(Point{1, 0}), {0, 1});
    // A flip about a height: y runs upwards from the bottom.
    const auto flip = AffineTransform::translation(0, 900).scaled(1, -1);
    expectPoint(flip.apply(Point{0, 0}), {0, 900});
    // The flip sends y 0 to 900 and y 100 to 800. The resulting rectangle must start at the
    // smaller value and keep a positive height.
    const Rect b = flip.apply(Rect{10, 0, 20, 100});
    EXPECT_EQ(b, (Rect{10, 800, 20, 100}));
}

TEST(BezierPath, RoundedRectStaysInsideItsRectWithRadiiClamped) {
    const Rect r{10, 20, 40, 10};
    const auto p = BezierPath::roundedRect(r, 60, 60);
    EXPECT_EQ(p.bounds(), r);
    // Radii are clamped to half of each side: 20 across, 5 down.
    EXPECT_EQ(p.elements().front().points[0], (Point{30, 20}));
    // The corner that starts at x 30 on the edge y 20 ends on the right edge, at x 10 + 40 = 50
    // and y 20 + 5 = 25. The indexes also pin down the order in which the path's elements are
    // added.
    EXPECT_EQ(p.elements()[2].points[2], (Point{50, 25}));
    EXPECT_EQ(BezierPath::roundedRect(r, 0, 0), BezierPath::rect(r));
    EXPECT_TRUE(BezierPath().bounds().isZero());
}

TEST(RecordingContext, StateStackRestoresTransformAndShadowAndIgnoresExtraRestores) {
    RecordingContext ctx({200, 100});
    ctx.translate(10, 20);
    ctx.saveState();
    ctx.scale(2, 2);
    // Set after the save, so the restore has to take it away together with the scale. The
    // translation came before the save and has to survive.
    ctx.setShadow(Shadow{{2, -2}, 6, Color::black()});
    ctx.fillRect({0, 0, 5, 5}, Color::rgb(1, 0, 0));
    ctx.restoreState();
    ctx.restoreState(); // unbalanced: ignored
    ctx.fillRect({0, 0, 5, 5}, Color::rgb(0, 1, 0));

    const auto fills = ctx.operations(DrawOperation::Kind::Fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].deviceBounds(), (Rect{10, 20, 10, 10}));
    ASSERT_TRUE(fills[0].shadow.has_value());
    EXPECT_EQ(fills[0].shadow->blurRadius, 6);
    EXPECT_EQ(fills[1].deviceBounds(), (Rect{10, 20, 5, 5}));
    EXPECT_FALSE(fills[1].shadow.has_value());
    EXPECT_EQ(ctx.stateDepth(), 0);
    // The surplus restore leaves the depth at 0 and is not recorded either, so the list holds just
    // the one that matched a save.
    EXPECT_EQ(ctx.operations(DrawOperation::Kind::Restore).size(), 1u);
}

TEST(RecordingContext, EmptyShapesAndTextDrawNothing) {
    RecordingContext ctx({10, 10});
    // Each call is empty in its own way: a path without elements, a stroke style of zeros, a
    // default gradient and an empty string. Nothing may be recorded, not even an operation with
    // empty bounds.
    ctx.fill(BezierPath(), Color::black());
    ctx.stroke(BezierPath::rect({0, 0, 1, 1}), Color::black(), StrokeStyle{0, {}, 0});
    ctx.fill(BezierPath::rect({0, 0, 1, 1}), LinearGradient{});
    ctx.drawText("", {0, 0}, Font{}, Color::black());
    EXPECT_TRUE(ctx.operations().empty());
}

// Text keeps its glyphs upright: centring must work in a context whose y
// runs upwards just as in one whose y runs down.
TEST(RecordingContext, CentredTextLandsInItsBoxWhicheverWayYRuns) {
    const Rect box{100, 100, 300, 40};
    const Font font{"Arial", 20, false};
    for (bool flipped : {false, true}) {
        RecordingContext ctx({800, 600});
        if (flipped) {
            // The order matters: translating and then scaling maps y to 600 - y, so the box from
            // 100 to 140 lands at 460 to 500 on the device.
            ctx.translate(0, 600);
            ctx.scale(1, -1);
        }
        ctx.drawTextCentered("Centred", box, font, Color::black());
        const auto texts = ctx.operations(DrawOperation::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        const Rect deviceBox = ctx.transform().apply(box);
        const Rect drawn = texts[0].deviceBounds();
        EXPECT_TRUE(containsRect(deviceBox, drawn)) << "flipped " << flipped << ": " << stringFromRect(drawn)
                                                    << " not in " << stringFromRect(deviceBox);
        EXPECT_NEAR(drawn.midX(), deviceBox.midX(), 0.5);
        EXPECT_NEAR(drawn.midY(), deviceBox.midY(), 0.5);
    }
}

TEST(RecordingContext, TextTooWideForItsRectIsShortenedWithAnEllipsis) {
    RecordingContext ctx({400, 100});
    const Font font = Font::systemFont(13);
    const Rect box{0, 0, 80, 20};
    ctx.drawTextInRect("A rather long window title that cannot fit", box, font, Color::black());
    ctx.drawTextInRect("Short", box, font, Color::black());
    const auto texts = ctx.texts();
    ASSERT_EQ(texts.size(), 2u);
    // The ellipsis is one character but three bytes in UTF-8, hence the last three bytes of the
    // string.
    EXPECT_EQ(texts[0].substr(texts[0].size() - 3), "\xE2\x80\xA6");
    // The limit holds for the shortened text with its ellipsis included.
    EXPECT_LE(font.measure(texts[0]).width, box.width());
    EXPECT_EQ(texts[1], "Short");
}

TEST(Font, StandInFamiliesResolveToLiberationSansAndMeasureByTheirSize) {
    EXPECT_EQ((Font{"Arial", 12, false}).resolvedFamily(), "Liberation Sans");
    EXPECT_EQ((Font{"DejaVu Serif", 12, false}).resolvedFamily(), "DejaVu Serif");
    const auto small = Font{"Arial", 10, false}.measure("Quillane");
    const auto big = Font{"Arial", 20, false}.measure("Quillane");
    EXPECT_GT(small.width, 0);
    EXPECT_NEAR(big.width, 2 * small.width, 0.5);
    EXPECT_GT(big.ascent, small.ascent);
}

// The shortcut symbols are in no face the program names: the fallback finds
// one, and the picture shows the glyphs where the measurement put them.
TEST(Font, ShortcutSymbolsMeasureAndDrawWithAFaceThatHasThem) {
    const Font font = Font::systemFont(13);
    for (const std::string text : {"\u2318", "\u2303\u2325\u21e7\u2318K", "\u2303\u2325\u2190", "\u21a9\u232b\u238b"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text::missingGlyphs(text, font), 0);
    }
    const auto faces = text::facesUsed("\u2318", font);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_NE(faces.front(), "Liberation Sans");
    // The fallback is chosen for the symbol alone: the letter beside it stays in the named family.
    EXPECT_EQ(text::facesUsed("K\u2318", font).front(), "Liberation Sans");
    // The check itself sees a character that no face has.
    EXPECT_GT(text::missingGlyphs("\U0010FFFD", font), 0);

    // Drawn at a backing scale of 2, the ink of "⌘K" spans the measured
    // width, doubled, from the origin.
    const std::string text = "\u2318K";
    const double width = font.measure(text).width;
    // The symbol must add width of its own, or the check on the right-hand edge below would say
    // nothing about it.
    ASSERT_GT(width, font.measure("K").width);
    CairoContext ctx({100, 30}, 2.0);
    ctx.drawText(text, {10, 20}, font, Color::black());
    // Both start beyond the opposite edge, so the first inked pixel replaces them. Only pixels
    // more than half opaque count, which keeps faint antialiased edges out of the span.
    int left = ctx.pixelWidth(), right = -1;
    for (int y = 0; y < ctx.pixelHeight(); ++y)
        for (int x = 0; x < ctx.pixelWidth(); ++x)
            if ((ctx.pixel(x, y) >> 24) > 0x80) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Still -1 if nothing was drawn.
    ASSERT_GE(right, 0);
    // The origin at 10 points is pixel 20. The margin of 4 pixels, or 2 points, allows for the
    // space between a glyph's ink and its advance.
    EXPECT_NEAR(left, 20, 4);
    EXPECT_NEAR(right, 2 * (10 + width), 4);
}

TEST(CairoContext, FillsTransformedAndClippedShapesAtTheRightPixels) {
    CairoContext ctx({100, 50});
    ASSERT_TRUE(ctx.ok());
    ctx.saveState();
    ctx.translate(10, 10);
    ctx.clipToRect({0, 0, 10, 10});
    ctx.fillRect({0, 0, 30, 30}, Color::rgb(1, 0, 0));
    ctx.restoreState();
    EXPECT_EQ(ctx.pixel(15, 15), kOpaqueRed);
    // The fill reaches from 10 to 40 on the device but the clip ends at 20, so this pixel is blank
    // only if the clip worked.
    EXPECT_EQ(ctx.pixel(25, 25), 0u) << "the clip was not applied";
    EXPECT_EQ(ctx.pixel(5, 5), 0u);
    // After restore the clip is gone.
    ctx.fillRect({50, 0, 10, 10}, Color::rgb(1, 0, 0));
    // This also shows that the translation is gone: with it the square would start at 60, 10 and
    // miss this pixel.
    EXPECT_EQ(ctx.pixel(55, 5), kOpaqueRed);
}

TEST(CairoContext, ShadowsFollowThePlatformsOffsetAndGradientsRunStartToEnd) {
    CairoContext ctx({100, 100});
    ctx.saveState();
    // Positive height is up the screen: the shadow lands above the shape.
    ctx.setShadow(Shadow{{10, 10}, 0, Color::rgb(0, 0, 1)});
    ctx.fillRect({40, 40, 20, 20}, Color::rgb(1, 0, 0));
    ctx.restoreState();
    // With no blur the shadow has hard edges: the square from 40 to 60 moves to x 50 to 70 and y
    // 30 to 50, so an exact colour can be expected here.
    EXPECT_EQ(ctx.pixel(65, 35), 0xFF0000FFu) << "shadow right of and above the shape";
    EXPECT_EQ(ctx.pixel(45, 65), 0u) << "nothing below";
    EXPECT_EQ(ctx.pixel(50, 50), kOpaqueRed) << "the shape covers its shadow";

    ctx.fill(BezierPath::rect({0, 90, 100, 10}),
             LinearGradient{{0, 0}, {100, 0}, {{0, Color::rgb(0, 0, 0)}, {1, Color::rgb(0, 1, 0)}}});
    // Takes the green byte near each end. At about 2 and 97 percent of the way, it should be close
    // to 0 and 255 without reaching them, hence the loose limits.
    const unsigned left = (ctx.pixel(2, 95) >> 8) & 0xFF, right = (ctx.pixel(97, 95) >> 8) & 0xFF;
    EXPECT_LT(left, 0x10u);
    EXPECT_GT(right, 0xF0u);
}

TEST(CairoContext, BackingScaleMultipliesPixelsNotPoints) {
    CairoContext ctx({100, 50}, 2.0);
    EXPECT_EQ(ctx.pixelWidth(), 200);
    EXPECT_EQ(ctx.pixelHeight(), 100);
    EXPECT_EQ(ctx.size(), (Size{100, 50}));
    ctx.fillRect({10, 10, 10, 10}, Color::rgb(1, 0, 0));
    // The square from 10 to 20 points covers pixels 20 to 40. Without the scale it would end at
    // pixel 20 and leave this one blank.
    EXPECT_EQ(ctx.pixel(30, 30), kOpaqueRed);
    EXPECT_EQ(ctx.pixel(45, 45), 0u);
}

TEST(CairoContext, DrawsTextAndWritesAPngOrSaysWhyNot) {
    CairoContext ctx({120, 40});
    // The count below looks at the blue byte, which is 0 on an untouched surface too. Without this
    // white ground every blank pixel would pass for ink.
    ctx.fillRect({0, 0, 120, 40}, Color::white(1));
    ctx.drawText("Hello", {5, 30}, Font{"Arial", 24, false}, Color::black());
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if ((ctx.pixel(x, y) & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, 30) << "no glyphs were drawn";

    const auto dir = std::filesystem::temp_directory_path() / "quillane-gc-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "t.png";
    std::string error;
    ASSERT_TRUE(ctx.writePNG(file.string(), &error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Zeroed so that a file shorter than eight bytes fails the comparison with known contents.
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::filesystem::remove_all(dir);

    EXPECT_FALSE(ctx.writePNG("/nonexistent-dir/x/y.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST(CairoContext, AnEmptySurfaceReportsFailureInsteadOfWriting) {
    CairoContext ctx({0, 10});
    EXPECT_FALSE(ctx.ok());
    ctx.fillRect({0, 0, 5, 5}, Color::black()); // harmless
    std::string error;
    EXPECT_FALSE(ctx.writePNG("/tmp/never.png", &error));
    // The message has to name the size that was refused.
    EXPECT_NE(error.find("0 x 10"), std::string::npos) << error;
}

} // namespace
