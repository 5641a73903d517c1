// Drag snapping through the event taps as the desktop delivers a drag: the
// window dragged to an edge takes the preview's frame, a snapped window
// dragged away gets its old size back on the third and the tenth dragged
// event after the grab, and a quick drop leaves the drop's frame alone.

#include "engine/APIWindow.h"
#include "engine/KDMacWinHandler.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/QLNRegisteredDefaults.h"
#include "shell/input/QLNEventListener.h"
#include "tests/support/SimDesktopFixture.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

using ns::Point;
using ns::Rect;
using ns::Size;

namespace {

class DragSnapTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        ns::RunLoop::main().discardPendingWork();
        KDMacWinHandler::endSharedInstance();
        ns::UserDefaults::standard().registerDefaults(QLNRegisteredDefaults::dictionary());
        addDisplay({0, 0, 1440, 900}, true);
        app = addApp("Editor", "com.example.Editor");
        win = addWindow(app, "Notes", {100, 100, 600, 400});
        desk().activate(app);
        listener = std::make_unique<QLNEventListener>();
    }
    void TearDown() override {
        listener.reset();
        KDMacWinHandler::endSharedInstance();
        ns::RunLoop::main().discardPendingWork();
        SimDesktopFixture::TearDown();
    }
    // Dragged events 10 ms apart, as a hand moves.
    void step(Point p) {
        ns::RunLoop::main().runFor(0.01);
        desk().moveMouse(p);
        ns::RunLoop::main().runFor(0);
    }
    Rect frame() { return desk().window(win)->frame; }

    test::TemporaryHome home;
    sim::Pid app = 0;
    sim::WindowNumber win = 0;
    std::unique_ptr<QLNEventListener> listener;
};

TEST_F(DragSnapTest, AWindowDraggedToTheLeftEdgeTakesTheLeftHalf) {
    desk().moveMouse({400, 110});
    desk().mouseDown();
    for (int i = 1; i <= 5; ++i) step({400.0 - 5 * i, 110.0 + 2 * i});
    step({200, 300});
    step({1, 450});
    step({1, 450});
    KDMacWinHandler& h = KDMacWinHandler::sharedInstance();
    ASSERT_TRUE(h.highlightWindow) << "the preview shows while the button is down";
    desk().mouseUp();
    ns::RunLoop::main().runFor(0.5);
    EXPECT_EQ(frame(), (Rect{0, 25, 720, 875}));
    EXPECT_FALSE(h.highlightWindow);
    EXPECT_FALSE(h.relativeMovingActive);
}

// A drop sooner than the first check (100 ms after the grab): the late
// check grabs nothing and the drop's frame stays.
TEST_F(DragSnapTest, AQuickDropIsNotUndoneByTheLateFirstCheck) {
    desk().moveMouse({400, 110});
    desk().mouseDown();
    for (int i = 1; i <= 4; ++i) step({400.0 - 5 * i, 110.0 - 20 * i});
    step({400, 0});
    desk().mouseUp();
    ns::RunLoop::main().runFor(0.5);
    EXPECT_EQ(frame(), (Rect{0, 25, 1440, 875}));
}

TEST_F(DragSnapTest, ASnappedWindowGetsItsOldSizeBackOnTheThirdAndTenthDraggedEvent) {
    desk().setWindowFrame(win, {0, 25, 720, 875});
    KDMacWinHandler& h = KDMacWinHandler::sharedInstance();
    h.addWindowToList(APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(win, {600, 400}, {720, 875},
                                                                                   {100, 100}));
    desk().moveMouse({400, 35});
    desk().mouseDown();
    // No time passes between these events, so only the event counts restore.
    auto drag = [&](double x) {
        desk().moveMouse({x, 40});
        ns::RunLoop::main().runFor(0);
    };
    for (int i = 1; i <= 4; ++i) drag(400 + i);
    ASSERT_TRUE(listener->windowGrabbed);
    drag(410);
    drag(411);
    EXPECT_EQ(frame().size, (Size{720, 875})) << "first and second events after the grab";
    drag(412);
    EXPECT_EQ(frame().size, (Size{600, 400})) << "the third";
    // Snapped again (the restore used up the record).
    desk().setWindowFrame(win, {frame().minX(), frame().minY(), 720, 875});
    h.addWindowToList(APIWindow::initWithWindowNumber_oldSize_newSize_oldPosition(win, {600, 400}, {720, 875},
                                                                                   {100, 100}));
    for (int i = 4; i <= 9; ++i) {
        drag(410 + i);
        EXPECT_EQ(frame().size, (Size{720, 875})) << "event " << i;
    }
    drag(420);
    EXPECT_EQ(frame().size, (Size{600, 400})) << "the tenth";
    desk().mouseUp();
    ns::RunLoop::main().runFor(0.5);
}

// The don't-snap keys pressed in the middle of a drag: no preview shows
// and the drop snaps nothing while they are held, whether they came before
// the window reached the edge or while its preview showed; letting go of
// them with the button still down lets the drag snap again.
TEST_F(DragSnapTest, TheDontSnapKeysHeldMidDragStopTheSnapUntilReleased) {
    ns::UserDefaults::standard().setBool_forKey(true, "dontCmd");
    KDMacWinHandler& h = KDMacWinHandler::sharedInstance();
    struct Case {
        const char* name;
        bool pressAtTheEdge; // else before the window reaches it
        bool releaseBeforeTheDrop;
    };
    for (const Case c : {Case{"before the edge, held to the drop", false, false},
                         Case{"over the preview, held to the drop", true, false},
                         Case{"over the preview, released at the edge", true, true}}) {
        SCOPED_TRACE(c.name);
        const Rect start{100, 100, 600, 400};
        desk().setWindowFrame(win, start);
        desk().moveMouse({400, 110});
        desk().mouseDown();
        for (int i = 1; i <= 5; ++i) step({400.0 - 5 * i, 110.0 + 2 * i});
        ASSERT_TRUE(listener->windowGrabbed);
        step({200, 300});
        if (!c.pressAtTheEdge) desk().holdModifiers(sim::kFlagCommand);
        step({1, 450});
        step({1, 450});
        if (c.pressAtTheEdge) {
            ASSERT_TRUE(h.highlightWindow) << "the preview shows before the keys go down";
            desk().holdModifiers(sim::kFlagCommand);
        }
        for (int i = 0; i < 4; ++i) step({1, 451.0 + i});
        ns::RunLoop::main().runFor(0.3);
        EXPECT_FALSE(h.highlightWindow) << "no preview while the keys are held";
        if (c.releaseBeforeTheDrop) {
            desk().releaseModifiers(sim::kFlagCommand);
            step({1, 460});
            step({1, 461});
            ns::RunLoop::main().runFor(0.1);
            EXPECT_TRUE(h.highlightWindow) << "the snap resumes once the keys are up";
        }
        desk().mouseUp();
        ns::RunLoop::main().runFor(0.5);
        desk().releaseModifiers(sim::kFlagCommand);
        if (c.releaseBeforeTheDrop) EXPECT_EQ(frame(), (Rect{0, 25, 720, 875}));
        else EXPECT_EQ(frame().size, start.size) << "the drop snapped nothing";
        EXPECT_FALSE(h.highlightWindow);
    }
}

} // namespace
