#include "platform/appkit/Artwork.h"
#include "platform/appkit/CairoContext.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/NamedImage.h"
#include "tests/support/RecordingContext.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Named images are the program's: a new one starts without them.
class ImageTest : public test::SimDesktopFixture {};

// An image whose handler fills its bottom band (y 0 to 2 of 10) with the
// colour it is given.
std::shared_ptr<ns::Image> bandImage() {
    return ns::Image::imageWithSize({10, 10}, [](ns::GraphicsContext& ctx, const ns::Rect&, const ns::Color& c) {
        ctx.fillRect({0, 0, 10, 2}, c);
    });
}

TEST_F(ImageTest, DrawsUprightIntoTheRectangleWhicheverWayYRuns) {
    auto image = bandImage();
    test::RecordingContext down({100, 100});
    image->drawInRect(down, {0, 0, 20, 20}, true);
    EXPECT_EQ(down.operations(test::DrawOperation::Kind::Fill).at(0).deviceBounds(), (ns::Rect{0, 16, 20, 4}))
        << "the image's bottom is the rectangle's bottom";

    test::RecordingContext up({100, 100});
    up.translate(0, 100);
    up.scale(1, -1);
    image->drawInRect(up, {0, 0, 20, 20}, false);
    EXPECT_EQ(up.operations(test::DrawOperation::Kind::Fill).at(0).deviceBounds(), (ns::Rect{0, 96, 20, 4}));
}

TEST_F(ImageTest, TemplateImagesTakeTheTintAndNamedImagesAreFoundByName) {
    auto image = bandImage();
    const ns::Color tint = ns::Color::white(1);
    test::RecordingContext plain({10, 10});
    image->drawInRect(plain, {0, 0, 10, 10}, true, tint);
    EXPECT_EQ(plain.operations(test::DrawOperation::Kind::Fill).at(0).color, ns::Color::black());
    image->setTemplate(true);
    test::RecordingContext tinted({10, 10});
    image->drawInRect(tinted, {0, 0, 10, 10}, true, tint, 0.5);
    EXPECT_EQ(tinted.operations(test::DrawOperation::Kind::Fill).at(0).color, tint);
    EXPECT_EQ(tinted.operations(test::DrawOperation::Kind::BeginLayer).at(0).alpha, 0.5);

    ns::Image::registerImage("QLNMenubarIcon", image);
    EXPECT_EQ(ns::Image::imageNamed("QLNMenubarIcon"), image);
    EXPECT_EQ(image->name(), "QLNMenubarIcon");
    EXPECT_EQ(ns::Image::imageNamed("Missing"), nullptr);
    freshDesktop();
    EXPECT_EQ(ns::Image::imageNamed("QLNMenubarIcon"), nullptr);
}

// The pixels of a picture drawn at 32 points, flattened, for comparing.
std::vector<unsigned> pixelsOf(const ns::Image& image, const ns::Color& tint) {
    ns::CairoContext ctx({32, 32});
    image.drawInRect(ctx, {0, 0, 32, 32}, true, tint);
    std::vector<unsigned> pixels;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixels.push_back(ctx.pixel(x, y));
    return pixels;
}

// Every image and symbol the platform knows has a picture of its own: none
// is blank, none is the letter tile that stands in for an unknown icon, and
// no two are alike.
TEST_F(ImageTest, EveryNamedImageAndSymbolHasADistinctPicture) {
    std::map<std::vector<unsigned>, std::string> seen;
    for (const ns::NamedImage& named : ns::everyNamedImage()) {
        SCOPED_TRACE(named.name);
        const auto image = named.isSymbol ? ns::Image::imageWithSystemSymbolName(named.name, named.name, 16)
                                          : ns::Image::artworkNamed(named.name);
        ASSERT_TRUE(image);
        EXPECT_TRUE(ns::artwork::has(named.name)) << "drawn as the stand-in letter tile";
        const auto pixels = pixelsOf(*image, ns::Color::black());
        EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(), [](unsigned p) { return (p >> 24) > 0x40; }))
            << "blank";
        const auto [it, fresh] = seen.emplace(pixels, named.name);
        EXPECT_TRUE(fresh) << "looks like " << it->second;
    }
    EXPECT_GT(seen.size(), 60u);
}

// A template takes the colour of the text where it stands; an image with
// colours of its own keeps them.
TEST_F(ImageTest, TemplatesFollowTheTintAndColouredArtworkKeepsItsColours) {
    auto gear = ns::Image::imageWithSystemSymbolName("gear.circle.fill", "settings", 16);
    ASSERT_TRUE(gear && gear->isTemplate());
    const auto red = pixelsOf(*gear, ns::Color::rgb(1, 0, 0));
    const auto inkRed = std::count_if(red.begin(), red.end(), [](unsigned p) {
        return (p >> 24) == 0xFF && ((p >> 16) & 0xFF) == 0xFF && ((p >> 8) & 0xFF) == 0 && (p & 0xFF) == 0;
    });
    EXPECT_GT(inkRed, 100);

    const auto light = ns::Image::artworkNamed("redyose");
    ASSERT_TRUE(light);
    EXPECT_EQ(pixelsOf(*light, ns::Color::rgb(0, 0, 1)), pixelsOf(*light, ns::Color::black()));
}

} // namespace
