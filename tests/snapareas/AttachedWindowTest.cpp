// The callout window: its arrow's tip stays on the point it was attached
// to while the view grows and shrinks, the body stays on the screen, and
// it works as a child window whose controls take clicks.

#include "platform/appkit/Application.h"
#include "platform/appkit/Button.h"
#include "platform/appkit/TextField.h"
#include "platform/sim/Typing.h"
#include "snapareas/editor/QLNAttachedWindow.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;

namespace {

// The parent covers the whole display from the origin, so until it is moved its window coordinates
// equal screen coordinates, and a point passed to callout can be compared directly with a tip on
// the screen.
class AttachedWindowTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
        parent = std::make_shared<ns::Window>(Rect{0, 0, 1440, 900}, ns::kWindowStyleMaskBorderless);
        parent->setLevel(1500);
        parent->orderFront();
    }

    // Each call replaces the view member, so view belongs to the latest callout; a test that makes
    // a second one must finish its checks on the first view before that.
    std::shared_ptr<QLNAttachedWindow> callout(Point at, ns::Size viewSize = {200, 120}) {
        view = std::make_shared<ns::View>(Rect({0, 0}, viewSize));
        return QLNAttachedWindow::initWithView_attachedToPoint_inWindow(view, at, parent.get());
    }
    // The tip in screen coordinates.
    static Point tip(const QLNAttachedWindow& w) { return w.convertBaseToScreen(w.arrowTipInWindow()); }

    std::shared_ptr<ns::Window> parent;
    std::shared_ptr<ns::View> view;
};

TEST_F(AttachedWindowTest, TheTipStaysOnThePointWhileTheViewFrameChanges) {
    struct Case {
        const char* where;
        Point at;
        double expectedX; // of the window
    };
    // A 200-point view with 6 points of margin each side makes a callout
    // 212 wide, centred under the point or pushed sideways to stay on the
    // screen.
    const Case cases[] = {
        {"middle", {700, 600}, 594},
        {"left edge", {20, 600}, 0},
        {"right edge", {1420, 600}, 1228},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto w = callout(c.at);
        EXPECT_EQ(tip(*w), c.at);
        EXPECT_EQ(w->frame().minX(), c.expectedX);
        EXPECT_EQ(w->frame().maxY(), c.at.y) << "the body hangs below the tip";
        EXPECT_EQ(w->viewFrame().size, ns::Size(200, 120));
        EXPECT_EQ(view->frame(), w->viewFrame());

        Rect taller = w->viewFrame();
        taller.size.height += 80;
        w->setWindowAndViewFrame(taller);
        EXPECT_EQ(w->viewFrame().size, ns::Size(200, 200));
        EXPECT_EQ(view->frame().size, ns::Size(200, 200));
        EXPECT_EQ(tip(*w), c.at);
        EXPECT_EQ(w->frame().width(), 212);
        EXPECT_EQ(w->frame().height(), 227) << "the view, two margins of 6 and the arrow of 15";

        w->setTitle("Label");
        EXPECT_EQ(tip(*w), c.at);
        EXPECT_EQ(w->frame().height(), 249) << "and a title of 22";
        EXPECT_EQ(w->viewFrame().minY(), 6) << "the title stands above the view";
    }
}

TEST_F(AttachedWindowTest, NearTheBottomOfTheScreenTheBodyStandsOnThePoint) {
    auto w = callout({700, 100}, {200, 300});
    EXPECT_EQ(tip(*w), Point(700, 100));
    EXPECT_EQ(w->frame().minY(), 100) << "the arrow points down at the point";
    EXPECT_EQ(w->frame().height(), 327);
    EXPECT_EQ(view->frame(), w->viewFrame());
    EXPECT_EQ(w->viewFrame().minY(), 21)
        << "the view sits above the arrow";

    // Growing keeps the tip; a callout too tall for either side hangs below,
    // as one with room below does.
    Rect taller = w->viewFrame();
    taller.size.height += 80;
    w->setWindowAndViewFrame(taller);
    EXPECT_EQ(tip(*w), Point(700, 100));
    EXPECT_EQ(w->frame().minY(), 100);
    EXPECT_EQ(callout({700, 400}, {200, 300})->frame().maxY(), 400);
    EXPECT_EQ(callout({700, 100}, {200, 880})->frame().maxY(), 100);
}

TEST_F(AttachedWindowTest, AsAChildItStandsAboveItsWindowAndItsControlsTakeClicks) {
    auto w = callout({400, 500});
    int pressed = 0;
    auto button = ns::Button::buttonWithTitle("Delete", ns::Control::Action{"delete:", [&](ns::Control&) { ++pressed; }},
                                              nullptr);
    button->setFrame({20, 20, 100, 30});
    view->addSubview(button);
    w->setBackgroundColor(ns::ColorObject::calibratedWhite(0, 0.94));
    w->setBorderColor(ns::ColorObject::calibratedWhite(0, 0.84));
    w->setBorderWidth(1);
    parent->addChildWindow_ordered(w, ns::WindowOrderingMode::Above);
    // Nothing orders the callout to the front here: being added to a visible parent shows it and
    // gives it the parent's level.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->level(), 1500);
    EXPECT_EQ(w->className(), "QLNAttachedWindow");

    ns::Application::shared().activateIgnoringOtherApps(true);
    // {50, 15} is the middle of the 100 by 30 button. It goes from the button to the window, then
    // to the screen, and below to the global coordinates that the mouse uses.
    const Point inButton = w->convertBaseToScreen(button->convertPoint_toView({50, 15}, nullptr));
    desk().moveMouse(desk().globalFromScreen(inButton));
    desk().mouseDown();
    desk().mouseUp();
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(w->isKeyWindow()) << "a button needs no keyboard";

    // A field does: the callout becomes key and takes the typing.
    auto field = ns::TextField::textFieldWithString("");
    field->setFrame({20, 60, 150, 22});
    view->addSubview(field);
    const Point inField = w->convertBaseToScreen(field->convertPoint_toView({20, 11}, nullptr));
    desk().moveMouse(desk().globalFromScreen(inField));
    desk().mouseDown();
    desk().mouseUp();
    // Typing goes to the key window, so this has to hold before the text is sent.
    EXPECT_TRUE(w->isKeyWindow());
    ASSERT_TRUE(sim::typeText(desk(), "12"));
    EXPECT_EQ(field->stringValue(), "12");

    parent->setFrameOrigin({10, 0});
    // The parent moved 10 points to the right, so the tip goes from x 400 to 410 without the
    // callout being told.
    EXPECT_EQ(tip(*w), Point(410, 500)) << "it moves with its window";
}

} // namespace
