#include "platform/appkit/Image.h"
#include "platform/appkit/RecordingContext.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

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
    ns::RecordingContext down({100, 100});
    image->drawInRect(down, {0, 0, 20, 20}, true);
    EXPECT_EQ(down.operations(ns::DrawOperation::Kind::Fill).at(0).deviceBounds(), (ns::Rect{0, 16, 20, 4}))
        << "the image's bottom is the rectangle's bottom";

    ns::RecordingContext up({100, 100});
    up.translate(0, 100);
    up.scale(1, -1);
    image->drawInRect(up, {0, 0, 20, 20}, false);
    EXPECT_EQ(up.operations(ns::DrawOperation::Kind::Fill).at(0).deviceBounds(), (ns::Rect{0, 96, 20, 4}));
}

TEST_F(ImageTest, TemplateImagesTakeTheTintAndNamedImagesAreFoundByName) {
    auto image = bandImage();
    const ns::Color tint = ns::Color::white(1);
    ns::RecordingContext plain({10, 10});
    image->drawInRect(plain, {0, 0, 10, 10}, true, tint);
    EXPECT_EQ(plain.operations(ns::DrawOperation::Kind::Fill).at(0).color, ns::Color::black());
    image->setTemplate(true);
    ns::RecordingContext tinted({10, 10});
    image->drawInRect(tinted, {0, 0, 10, 10}, true, tint, 0.5);
    EXPECT_EQ(tinted.operations(ns::DrawOperation::Kind::Fill).at(0).color, tint);
    EXPECT_EQ(tinted.operations(ns::DrawOperation::Kind::BeginLayer).at(0).alpha, 0.5);

    ns::Image::registerImage("QLNMenubarIcon", image);
    EXPECT_EQ(ns::Image::imageNamed("QLNMenubarIcon"), image);
    EXPECT_EQ(image->name(), "QLNMenubarIcon");
    EXPECT_EQ(ns::Image::imageNamed("Missing"), nullptr);
    freshDesktop();
    EXPECT_EQ(ns::Image::imageNamed("QLNMenubarIcon"), nullptr);
}

} // namespace
