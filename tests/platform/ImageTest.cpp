#include "platform/appkit/Image.h"
#include "platform/appkit/InterfaceState.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

namespace {

// An image whose handler fills its bottom band (y 0 to 2 of 10) with the
// colour it is given.
std::shared_ptr<ns::Image> bandImage() {
    return ns::Image::imageWithSize({10, 10}, [](ns::GraphicsContext& ctx, const ns::Rect&, const ns::Color& c) {
        ctx.fillRect({0, 0, 10, 2}, c);
    });
}

TEST(Image, DrawsUprightIntoTheRectangleWhicheverWayYRuns) {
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

TEST(Image, TemplateImagesTakeTheTintAndNamedImagesAreFoundByName) {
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
    ns::resetInterfaceStateForTesting();
    EXPECT_EQ(ns::Image::imageNamed("QLNMenubarIcon"), nullptr);
}

} // namespace
