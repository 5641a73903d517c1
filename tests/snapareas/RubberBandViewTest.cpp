// The rectangle editor: its knobs, the move and resize drags with their
// limits and modifier keys, the nudges and their undo steps, where its
// button bar goes, and the bar's buttons.

#include "snapareas/editor/RubberBandDelegate.h"
#include "snapareas/editor/RubberBandView.h"
#include "snapareas/editor/ThinButtonBar.h"

#include "platform/appkit/Button.h"
#include "platform/appkit/Cursor.h"
#include "tests/support/RecordingContext.h"
#include "platform/sim/Keyboard.h"
#include "tests/support/ControlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Collects the rectangles of one overload and merely counts calls of the other, so a test can tell
// a reported frame from a placement.
struct RecordingDelegate : RubberBandDelegate {
    std::vector<ns::Rect> frames;
    int placed = 0;
    void changedFrame(const ns::Rect& rect) override { frames.push_back(rect); }
    void changedFrame() override { ++placed; }
};

// Size of the editor's view. Moves and resizes stop at its edges, so the expected limits are
// written with these two.
constexpr double W = 600;
constexpr double H = 400;

class RubberBandViewTest : public test::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        editor = add(std::make_shared<RubberBandView>(), {0, 0, W, H});
        // A plain pointer to a fixture member: the editor does not own its delegate.
        editor->setDeleage(&delegate);
        // The key presses in the nudge tests go to the window's first responder, so the editor has
        // to be it.
        window->makeFirstResponder(editor.get());
    }
    void place(const ns::Rect& r) { editor->addRubberBandRect(r); }
    // The modifiers go down before the button and come up after it, so the whole drag sees them
    // from press to release. An empty list of steps makes a plain click.
    void dragFrom(ns::Point from, std::vector<ns::Point> steps, sim::EventFlags flags = 0) {
        desk().moveMouse(globalPoint(*editor, from));
        if (flags) desk().holdModifiers(flags);
        desk().mouseDown();
        for (ns::Point p : steps) desk().moveMouse(globalPoint(*editor, p));
        desk().mouseUp();
        if (flags) desk().releaseModifiers(flags);
    }
    void press(const char* key) {
        // The result is used unchecked, so the name must be one that the keyboard table knows.
        const int code = *sim::keyCodeForName(key);
        desk().keyDown(code);
        desk().keyUp(code);
    }
    ns::Rect rect() const { return editor->getRubberRect(); }

    RecordingDelegate delegate;
    std::shared_ptr<RubberBandView> editor;
};

TEST_F(RubberBandViewTest, KnobSquaresReachFivePointsOutsideAndTheLowestNumberWins) {
    place({100, 100, 200, 100});
    EXPECT_EQ(delegate.placed, 1);
    // Knobs are numbered row by row from the bottom left: 0 to 2 along the bottom, 3 and 4 at the
    // sides, 5 to 7 along the top. Knob 0 covers 95 to 105 on both axes, so {96, 96} hits it and
    // {94, 94} gives -1, as does the middle of the rectangle.
    const struct {
        ns::Point p;
        std::int64_t knob;
    } cases[] = {{{96, 96}, 0},   {{94, 94}, -1}, {{200, 100}, 1}, {{304, 100}, 2}, {{100, 150}, 3},
                 {{300, 150}, 4}, {{96, 204}, 5}, {{200, 200}, 6}, {{304, 204}, 7}, {{200, 150}, -1}};
    for (const auto& c : cases) EXPECT_EQ(editor->knobAtPoint(c.p), c.knob) << c.p.x << " " << c.p.y;
    // A side of 8 points: the bottom-left and top-left squares overlap.
    place({100, 100, 200, 8});
    // The left knobs sit at y 100, 104 and 108 and reach 5 points each way, so y 104 lies in the
    // squares of 0, 3 and 5 alike. The lowest number, 0, is the answer.
    EXPECT_EQ(editor->knobAtPoint({100, 104}), 0);
    // Negative sizes are turned round: the origin becomes 10 - 5 = 5 and 10 - 4 = 6, and the size
    // positive.
    EXPECT_EQ(RubberBandView::normalizeRect({10, 10, -5, -4}), (ns::Rect{5, 6, 5, 4}));
}

TEST_F(RubberBandViewTest, AMoveStopsAtEveryEdgeOfTheDisplay) {
    place({100, 100, 200, 100});
    // Each drag starts inside the rectangle that the one before left behind, so the order of the
    // four matters. The left and top edges are reached exactly, while 0.1 point stays free at the
    // bottom and the right: 600 - 200 - 0.1 = 399.9.
    dragFrom({200, 150}, {{-500, 150}});
    EXPECT_EQ(rect().origin.x, 0);
    dragFrom({50, 150}, {{50, -500}});
    EXPECT_DOUBLE_EQ(rect().origin.y, 0.1);
    dragFrom({50, 50}, {{2000, 50}});
    EXPECT_DOUBLE_EQ(rect().origin.x, W - 200 - 0.1);
    dragFrom({rect().midX(), rect().midY()}, {{rect().midX(), 2000}});
    EXPECT_DOUBLE_EQ(rect().origin.y, H - 100);
    EXPECT_EQ(rect().size, (ns::Size{200, 100}));
    ASSERT_FALSE(delegate.frames.empty());
    EXPECT_EQ(delegate.frames.back(), rect());
}

TEST_F(RubberBandViewTest, AResizeNeverGoesToFivePointsOrLess) {
    place({100, 100, 200, 100});
    // The right-middle knob, dragged far to the left.
    dragFrom({300, 150}, {{106, 150}, {103, 150}, {50, 150}});
    // The step to x 106 leaves a width of 6. x 103 would leave 3 and x 50 would cross the left
    // edge, so both are refused and the last width allowed remains.
    EXPECT_GT(rect().size.width, 5);
    EXPECT_DOUBLE_EQ(rect().size.width, 6);
    EXPECT_EQ(rect().origin.x, 100);
}

// Where each knob sits on {100, 100, 200, 100}; its outward direction is
// its (mw, mh).
ns::Point knobPoint(std::size_t knob) {
    // In the order of RubberBandView::kKnobs, so one index serves both tables.
    const ns::Point points[] = {{100, 100}, {200, 100}, {300, 100}, {100, 150},
                                {300, 150}, {100, 200}, {200, 200}, {300, 200}};
    return points[knob];
}

TEST_F(RubberBandViewTest, ShiftKeepsTheProportionsAndFollowsThePointerOnEveryKnob) {
    for (std::size_t knob = 0; knob < 8; ++knob) {
        const RubberBandView::Knob& k = RubberBandView::kKnobs[knob];
        for (const double outward : {1.0, -1.0}) {
            for (const bool command : {false, true}) {
                SCOPED_TRACE("knob " + std::to_string(knob) + (outward > 0 ? " outward" : " inward") +
                             (command ? " with Command" : ""));
                place({100, 100, 200, 100});
                const ns::Point p = knobPoint(knob);
                // 43 and 22 points nearly fit the 2:1 shape: a corner knob ends near 243 x 122
                // outward and 157 x 78 inward. An edge knob moves one side, and the proportions
                // give the other. The limits of 230 and 170 below leave room for the steps of five
                // that Command adds.
                const ns::Point q{p.x + outward * k.mw * 43, p.y + outward * k.mh * 22};
                // A wobbly path: only where the pointer ends counts.
                dragFrom(p, {{p.x + 7, p.y - 9}, {(p.x + q.x) / 2, q.y}, q},
                         sim::kFlagShift | (command ? sim::kFlagCommand : 0));
                const ns::Rect r = rect();
                EXPECT_NEAR(r.size.width, 2 * r.size.height, 1e-9);
                if (outward > 0) {
                    EXPECT_GT(r.size.width, 230);
                } else {
                    EXPECT_LT(r.size.width, 170);
                }
                if (command) {
                    EXPECT_NEAR(std::fmod(r.size.width, 5.0), 0, 1e-9);
                }
                // The opposite side stays; an edge knob keeps the rectangle
                // centred along its edge.
                const double fixedX = k.mw == 0 ? r.midX() : (k.mx == 1 ? r.maxX() : r.minX());
                const double fixedY = k.mh == 0 ? r.midY() : (k.my == 1 ? r.maxY() : r.minY());
                EXPECT_NEAR(fixedX, k.mw == 0 ? 200 : (k.mx == 1 ? 300 : 100), 1e-9);
                EXPECT_NEAR(fixedY, k.mh == 0 ? 150 : (k.my == 1 ? 200 : 100), 1e-9);
                ASSERT_FALSE(delegate.frames.empty());
                EXPECT_EQ(delegate.frames.back(), r);
            }
        }
    }
}

TEST_F(RubberBandViewTest, ShiftStopsGrowingAtTheEdgesOfTheView) {
    place({100, 100, 200, 100});
    // The pointer ends outside the 600 x 400 view. From the fixed origin {100, 100} the width runs
    // out first: at 2:1, 500 x 250 touches x 600 while y has only reached 350.
    dragFrom({300, 200}, {{900, 500}}, sim::kFlagShift);
    EXPECT_NEAR(rect().size.width, 2 * rect().size.height, 1e-9);
    EXPECT_LE(rect().maxX(), W);
    EXPECT_LE(rect().maxY(), H);
    EXPECT_EQ(rect().origin, (ns::Point{100, 100}));
    // Shrunk to nothing, it keeps its last size above 5 points.
    dragFrom({rect().maxX(), rect().maxY()}, {{150, 120}, {90, 90}}, sim::kFlagShift);
    // The drag ends at {90, 90}, beyond the fixed corner {100, 100}, where no size would be left
    // at all.
    EXPECT_GT(rect().size.height, 5);
}

TEST_F(RubberBandViewTest, CommandMovesTheEdgesOfEveryKnobInWholeSteps) {
    for (std::size_t knob = 0; knob < 8; ++knob) {
        SCOPED_TRACE("knob " + std::to_string(knob));
        const RubberBandView::Knob& k = RubberBandView::kKnobs[knob];
        place({100, 100, 200, 100});
        const ns::Point p = knobPoint(knob);
        // 3 points are less than a step and change nothing. 12 points hold two whole steps of 5,
        // so the edge ends 10 points from where it began.
        dragFrom(p, {{p.x + k.mw * 3, p.y + k.mh * 3}, {p.x + k.mw * 12, p.y + k.mh * 12}}, sim::kFlagCommand);
        // The products move the origin only for knobs on the left or at the bottom. For a left
        // knob x becomes 90 while the width grows to 210, so the right side stays at 300.
        EXPECT_EQ(rect(), (ns::Rect{100 + k.mx * k.mw * 10, 100 + k.my * k.mh * 10, 200 + std::abs(k.mw) * 10,
                                    100 + std::abs(k.mh) * 10}));
    }
}

TEST_F(RubberBandViewTest, CommandBringsAnOffGridSizeBackOntoTheGrid) {
    // The moved edge lands on the grid; the opposite edge stays.
    const struct {
        std::size_t knob;
        ns::Point by;
        ns::Rect expected;
    } cases[] = {
        {4, {6, 0}, {100, 100, 205, 102}},
        {4, {-6, 0}, {100, 100, 200, 102}},
        {3, {-6, 0}, {98, 100, 205, 102}},
        {3, {6, 0}, {103, 100, 200, 102}},
        {6, {0, 6}, {100, 100, 203, 105}},
        {1, {0, -6}, {100, 97, 203, 105}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("knob " + std::to_string(c.knob) + " by " + std::to_string(c.by.x) + "," + std::to_string(c.by.y));
        place({100, 100, 203, 102});
        const ns::Rect r = rect();
        // Worked out from the rectangle, because knobPoint() knows the places for {100, 100, 200,
        // 100} only. The knob order is the same.
        const ns::Point points[] = {{r.minX(), r.minY()}, {r.midX(), r.minY()}, {r.maxX(), r.minY()},
                                    {r.minX(), r.midY()}, {r.maxX(), r.midY()}, {r.minX(), r.maxY()},
                                    {r.midX(), r.maxY()}, {r.maxX(), r.maxY()}};
        const ns::Point p = points[c.knob];
        dragFrom(p, {{p.x + c.by.x, p.y + c.by.y}}, sim::kFlagCommand);
        EXPECT_EQ(rect(), c.expected);
    }
}

TEST_F(RubberBandViewTest, CommandMovesTheRightEdgeInWholeStepsOfFive) {
    place({100, 100, 200, 100});
    desk().moveMouse(globalPoint(*editor, {300, 150}));
    desk().holdModifiers(sim::kFlagCommand);
    desk().mouseDown();
    // Done move by move instead of with dragFrom(), to check the width in between. The pointer is
    // 2, 4 and then 6 points from its start, and only the last fills a step. The point left over
    // still counts: at 318 the total is 18, which makes three steps and a width of 215.
    desk().moveMouse(globalPoint(*editor, {302, 150}));
    EXPECT_EQ(rect().size.width, 200) << "under a step, nothing changes";
    desk().moveMouse(globalPoint(*editor, {304, 150}));
    EXPECT_EQ(rect().size.width, 200);
    desk().moveMouse(globalPoint(*editor, {306, 150}));
    EXPECT_EQ(rect().size.width, 205) << "the movements add up to a step";
    desk().moveMouse(globalPoint(*editor, {318, 150}));
    EXPECT_EQ(rect().size.width, 215);
    desk().mouseUp();
    desk().releaseModifiers(sim::kFlagCommand);
    EXPECT_EQ(std::fmod(rect().size.width, 5.0), 0);
}

TEST_F(RubberBandViewTest, EachArrowNudgesOnePointItsWay) {
    // Y grows upwards, so "down" lowers the origin. Each case places the rectangle anew, so the
    // nudges do not add up.
    const struct {
        const char* key;
        ns::Point origin;
        const char* name;
    } cases[] = {{"left", {99, 100}, "Moved left"},
                 {"right", {101, 100}, "Moved right"},
                 {"down", {100, 99}, "Moved down"},
                 {"up", {100, 101}, "Moved up"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        place({100, 100, 200, 100});
        press(c.key);
        EXPECT_EQ(rect(), (ns::Rect{c.origin, {200, 100}}));
        EXPECT_EQ(editor->undoManager()->undoActionName(), c.name);
        EXPECT_EQ(delegate.frames.back(), rect());
    }
}

TEST_F(RubberBandViewTest, ArrowsNudgeByOnePointAsNamedUndoSteps) {
    place({100, 100, 200, 100});
    press("down");
    EXPECT_EQ(rect().origin.y, 99);
    ns::UndoManager* undo = editor->undoManager();
    ASSERT_TRUE(undo);
    EXPECT_EQ(undo->undoActionName(), "Moved down");
    // The step keeps its name on the redo side and can go back and forth. The last undo below
    // returns the origin to {100, 100} for the nudge to the left.
    undo->undo();
    EXPECT_EQ(rect().origin.y, 100);
    EXPECT_EQ(undo->redoActionName(), "Moved down");
    undo->redo();
    EXPECT_EQ(rect().origin.y, 99);
    undo->undo();
    EXPECT_EQ(rect().origin.y, 100);
    press("left");
    EXPECT_EQ(rect().origin.x, 99);
    EXPECT_EQ(undo->undoActionName(), "Moved left");
    press("space");
    EXPECT_TRUE(editor->isDisplayInfo());
    // A click without movement is an undo step too.
    dragFrom({200, 150}, {});
    EXPECT_EQ(undo->undoActionName(), "Moved rectangle");
    // The nudge to the left moved the right-middle knob from x 300 to 299, so the drag has to
    // start there. It widens the rectangle to 211, and a single undo takes the whole drag back.
    dragFrom({299, 150}, {{310, 150}});
    EXPECT_EQ(undo->undoActionName(), "Resized rectangle");
    undo->undo();
    EXPECT_EQ(rect().size.width, 200);
}

TEST_F(RubberBandViewTest, TheBarSitsBelowThenAboveThenInsideTheRectangle) {
    place({100, 100, 200, 100});
    const auto& bar = editor->buttonBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->buttons().size(), 4u);
    const double bw = bar->frame().width(), bh = bar->frame().height();
    // Below the rectangle with a gap of 5 points, and centred on its middle at x 200.
    EXPECT_EQ(bar->frame().origin.y, std::floor(100 - bh - 5));
    EXPECT_EQ(bar->frame().origin.x, std::floor(200 - bw / 2));
    // Touching the bottom: above it.
    editor->setRubberBandFrame({100, 0, 200, 100});
    // The top side at y 100 plus the same gap of 5.
    EXPECT_EQ(bar->frame().origin.y, 105);
    // Touching the bottom and reaching the top: inside its top-right corner.
    editor->setRubberBandFrame({100, 0, 300, H});
    // With no room below or above, the bar goes 20 points in from the right side, 100 + 300 = 400,
    // and 20 points down from the top.
    EXPECT_EQ(bar->frame().origin.x, std::floor(400 - bw - 20));
    EXPECT_EQ(bar->frame().origin.y, std::floor(H - bh - 20));
    // The tags do not follow the positions: the third button has tag 5 and the fourth has tag 3.
    const std::uint32_t tags[] = {1, 2, 5, 3};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(bar->buttons()[i]->tag(), tags[i]);
}

TEST_F(RubberBandViewTest, BarButtonsLightUpPressAndAReleaseElsewhereClicksNothing) {
    place({100, 100, 200, 100});
    const auto& bar = editor->buttonBar();
    const auto& first = bar->buttons()[0];
    const ns::Rect f = first->frame();
    // Button frames are in the bar's coordinates, so a point has to pass through window and screen
    // coordinates before the simulated mouse can use it.
    auto inBar = [&](ns::Point p) { return desk().globalFromScreen(window->convertPointToScreen(bar->convertPoint_toView(p, nullptr))); };
    desk().moveMouse(inBar({f.midX(), f.midY()}));
    desk().moveMouse(inBar({f.midX() + 1, f.midY()}));
    EXPECT_EQ(first->state(), ThinButton::Hovered);
    desk().mouseDown();
    EXPECT_EQ(first->state(), ThinButton::Pressed);
    EXPECT_EQ(bar->pushedButton(), first);
    // The release comes over the second button. The bar lets go of the pushed one, which falls
    // back to Normal and not to Hovered, since the pointer has left it.
    desk().moveMouse(inBar({bar->buttons()[1]->frame().midX(), f.midY()}));
    desk().mouseUp();
    EXPECT_FALSE(bar->pushedButton());
    EXPECT_EQ(first->state(), ThinButton::Normal);
    // {-50, -50} lies on none of the buttons, and "non" is the text for that case.
    EXPECT_EQ(bar->view_stringForToolTip_point_userData(*bar, 0, {-50, -50}, nullptr), "non");
}

TEST_F(RubberBandViewTest, AClickOutsideHidesTheEditorAndReachesWhatLiesBeneath) {
    ActionCounter counter;
    auto button = ns::Button::buttonWithTitle("Beneath", counter.action(), nullptr);
    button->setFrame({450, 300, 100, 30});
    // The button must lie below the editor, which covers the whole area. On top, it would take the
    // click itself and the editor would never see it.
    window->contentView()->addSubview_positioned_relativeTo(button, ns::WindowOrderingMode::Below, editor.get());
    place({100, 100, 200, 100});
    desk().moveMouse(globalCentre(*button));
    desk().mouseDown();
    // Hidden on the press already. The release then completes the click on the button, so one
    // click does both.
    EXPECT_TRUE(editor->isHidden());
    desk().mouseUp();
    EXPECT_EQ(counter.count, 1);
}

TEST_F(RubberBandViewTest, KnobsShowTheirCursors) {
    place({100, 100, 200, 100});
    // A side knob first, then a corner knob, then a point inside the rectangle that is away from
    // every knob.
    desk().moveMouse(globalPoint(*editor, {300, 150}));
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::resizeLeftRightCursor());
    desk().moveMouse(globalPoint(*editor, {100, 100}));
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::crosshairCursor());
    desk().moveMouse(globalPoint(*editor, {200, 150}));
    EXPECT_EQ(ns::Cursor::currentCursor(), ns::Cursor::arrowCursor());
}

TEST_F(RubberBandViewTest, KnobsAreDrawnOnWholePointsAndTheReadOutGivesTheSize) {
    // Hides the fixture's member of the same name. This editor is in no window and draws straight
    // into the recording context.
    RubberBandView editor({0, 0, 600, 400});
    editor.setBackgroundColor(ns::ColorObject::calibratedRGB(0.2, 0.4, 0.6, 0.5));
    editor.setBorderColor(ns::ColorObject::blackColor());
    editor.setBorderWidth(2);
    editor.addRubberBandRect({100.6, 50.4, 200.7, 100.2});
    editor.setDisplayInfo(true);
    test::RecordingContext ctx({600, 400});
    editor.drawRect(editor.bounds(), ctx);
    std::vector<ns::Rect> knobs;
    // The border colour is black too, but it adds nothing to the black fills: the eight found are
    // the knobs.
    for (const auto& op : ctx.operations(test::DrawOperation::Kind::Fill))
        if (op.color == ns::Color::black()) knobs.push_back(op.path.bounds());
    ASSERT_EQ(knobs.size(), 8u);
    // Floored: x 100, y 50, w 200, h 100.
    EXPECT_EQ(knobs[0], (ns::Rect{95, 45, 10, 10}));
    // On whole points the top-right corner is {300, 150}; 5 less on each axis is the origin of its
    // square.
    EXPECT_EQ(knobs[7], (ns::Rect{295, 145, 10, 10}));
    const auto texts = ctx.texts();
    ASSERT_EQ(texts.size(), 1u);
    // The text rounds the real size where the knobs floor it: 200.7 reads 201, not 200.
    EXPECT_EQ(texts[0], "201 x 100");
    // White, outlined in black by 1.5 percent of its 12 points.
    const auto readOut = ctx.operations(test::DrawOperation::Kind::Text).front();
    EXPECT_EQ(readOut.color, ns::Color::white(1));
    ASSERT_TRUE(readOut.outline);
    EXPECT_EQ(readOut.outline->color, ns::Color::black());
    EXPECT_DOUBLE_EQ(readOut.outline->width, 0.18);
}

} // namespace
