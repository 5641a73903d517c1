// The preview a display shows for a Snap Area on another display whose
// target lies on it.

#include "snapareas/QLNDragPointWindowController.h"

#include "platform/appkit/Window.h"
#include "snapareas/MATrackingArea.h"
#include "snapareas/QLNDragPointCenter.h"
#include "snapareas/QLNDragPointView.h"
#include "snapareas/QLNDragPointViewDouble.h"
#include "snapareas/QLNMainDragPointView.h"
#include "tests/support/SnapAreaStoreFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two displays stand side by side, and target is the controller at index 1. The view is not put
// into a window: it serves as the source of the look and of the preview frame.
class ExternalPreviewTest : public test::SnapAreaStoreFixture {
protected:
    void SetUp() override {
        SnapAreaStoreFixture::SetUp();
        addDisplay({0, 0, 1920, 1080}, true);
        addDisplay({1920, 0, 1440, 900});
        // The center is made once both displays exist and must hold its two controllers at once,
        // without a turn of the run loop. If the count is wrong, gtest skips the test body but
        // still runs TearDown.
        delegate->dragPointWC = std::make_shared<QLNDragPointCenter>();
        ASSERT_EQ(delegate->dragPointWC->dragPointWCs.size(), 2U);
        target = delegate->dragPointWC->dragPointWCs[1];
        // The view's own frame differs from its preview frame, so that a mix-up of the two shows
        // in the frame checks.
        view = std::make_shared<QLNDragPointView>(ns::Rect{100, 100, 200, 100});
        view->setSnappingPreviewFrame({20, 30, 700, 400});
        view->setCornerRadius(6);
        view->setBorderWidth(3);
        view->setBackgroundColor(ns::ColorObject::calibratedRGB(0, 0, 1, 0.5));
        view->setBorderColor(ns::ColorObject::calibratedRGB(1, 0, 0, 1));
        view->setDashedBorder(true);
    }
    void TearDown() override {
        MATrackingArea::removeAllTrackingAreas();
        // Target is null if the check in SetUp failed, and its window is not loaded in a test that
        // skips createWindow, so both are asked about before closing.
        if (target && target->isWindowLoaded() && target->window()) target->window()->close();
        target.reset();
        view.reset();
        delegate->dragPointWC.reset();
        SnapAreaStoreFixture::TearDown();
    }
    int previewsIn(const ns::View& main) const {
        int n = 0;
        // The cast gives null for a subview of another type, so the comparison adds 0 or 1.
        for (const auto& v : main.subviews()) n += dynamic_cast<QLNDragPointViewDouble*>(v.get()) != nullptr;
        return n;
    }

    std::shared_ptr<QLNDragPointWindowController> target;
    std::shared_ptr<QLNDragPointView> view;
};

TEST_F(ExternalPreviewTest, ShownAtOnceAtTheTargetWithTheAreasLook) {
    target->createWindow();
    const auto& main = target->mainDragpointView();
    ASSERT_TRUE(main);
    target->showPreviewForDragPointView(*view);
    const auto& preview = target->externalDoubleView;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->superview(), static_cast<ns::View*>(main.get()));
    EXPECT_EQ(preview->frame(), (ns::Rect{20, 30, 700, 400}));
    EXPECT_FALSE(preview->isAnimatingFrame());
    EXPECT_EQ(preview->cornerRadius(), 6);
    EXPECT_EQ(preview->borderWidth(), 3);
    EXPECT_EQ(preview->backgroundColor(), view->backgroundColor());
    EXPECT_EQ(preview->borderColor(), view->borderColor());
    // SetUp gave the view a dashed border. Unlike the radius, the width and the colours, it is not
    // carried over to the preview.
    EXPECT_FALSE(preview->dashedBorder());

    // A new entry replaces it.
    view->setSnappingPreviewFrame({0, 0, 100, 100});
    target->showPreviewForDragPointView(*view);
    // One rather than two shows that the first preview also left its superview, and was not just
    // dropped by the controller.
    EXPECT_EQ(previewsIn(*main), 1);
    EXPECT_EQ(target->externalDoubleView->frame(), (ns::Rect{0, 0, 100, 100}));

    target->removeExternalDoubleView();
    EXPECT_FALSE(target->externalDoubleView);
    EXPECT_EQ(previewsIn(*main), 0);
    // Nothing is left to remove by now, and a second call has to be harmless.
    target->removeExternalDoubleView();
}

TEST_F(ExternalPreviewTest, DisplayWithoutItsWindowShowsNothing) {
    // This test does not call createWindow, so there is no main view that could take a preview.
    ASSERT_FALSE(target->mainDragpointView());
    target->showPreviewForDragPointView(*view);
    EXPECT_FALSE(target->externalDoubleView);
    EXPECT_FALSE(target->isWindowLoaded()) << "showing a preview does not build the window";
    target->removeExternalDoubleView();
}

} // namespace
