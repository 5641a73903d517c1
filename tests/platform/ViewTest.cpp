// Views: the tree, autoresizing, hit testing and drawing with layers and
// alpha through the recording context.

#include "tests/support/RecordingContext.h"
#include "platform/appkit/ViewController.h"
#include "platform/appkit/Window.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Color;
using test::DrawOperation;
using ns::Point;
using ns::Rect;

namespace {

// A view that leaves a single fill in its own colour, so that a test can find it in the recorded
// operations and tell its orientation from where that fill lies.
class Swatch : public ns::View {
public:
    Swatch(const Rect& frame, Color color, bool flipped = false) : View(frame), color_(color), flipped_(flipped) {}
    bool isFlipped() const override { return flipped_; }
    void drawRect(const Rect&, ns::GraphicsContext& ctx) override {
        // A band along the view's y = 0 edge shows which way y runs.
        ctx.fillRect({0, 0, bounds().width(), 10}, color_);
    }

private:
    Color color_;
    bool flipped_;
};

// The colours serve as names: a recorded operation is matched to its view or layer part by
// comparing them, so things drawn in one test need different ones.
const Color kRed = Color::rgb(1, 0, 0);
const Color kBlue = Color::rgb(0, 0, 1);
const Color kGreen = Color::rgb(0, 1, 0);

// Gives the position of a fill of this colour among the recorded operations, or -1 if there is
// none. Comparing two positions tells which was drawn first.
int fillIndex(const test::RecordingContext& ctx, Color c) {
    return ctx.indexOf([&](const DrawOperation& op) { return op.kind == DrawOperation::Kind::Fill && op.color == c; });
}

TEST(View, TheTreeRefusesCyclesAndMovesAViewFromItsOldSuperview) {
    auto a = std::make_shared<ns::View>(Rect{0, 0, 100, 100});
    auto b = std::make_shared<ns::View>(Rect{0, 0, 50, 50});
    auto c = std::make_shared<ns::View>(Rect{0, 0, 10, 10});
    a->addSubview(b);
    b->addSubview(c);
    // c lies in b and b in a, so this would make a its own ancestor. Subviews are held by shared
    // pointers, and such a ring would never be freed.
    c->addSubview(a); // a cycle: refused
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_TRUE(c->isDescendantOf(a.get()));

    // A view has one superview at a time, so adding it elsewhere also takes it out of b's list.
    a->addSubview(c); // moves from b to a
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(a->subviews().size(), 2u);
    auto d = std::make_shared<ns::View>();
    // The list runs from back to front, so "below c" means directly before c, not at the start.
    a->addSubview_positioned_relativeTo(d, ns::WindowOrderingMode::Below, c.get());
    EXPECT_EQ(a->subviews(), (std::vector<std::shared_ptr<ns::View>>{b, d, c}));
    // The local pointer keeps b alive after the replacement, so its superview can still be asked
    // for. The new view takes b's place and the count stays at 3.
    a->replaceSubview_with(b.get(), std::make_shared<ns::View>());
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(a->subviews().size(), 3u);
}

TEST(View, AutoresizingSharesTheChangeAmongTheFlexibleParts) {
    struct Case {
        ns::AutoresizingMask mask;
        Rect after;
    };
    // A 100 × 100 view at (10, 10) in a 200 × 200 superview that grows by
    // 40 × 20.
    const Case cases[] = {
        {ns::kViewNotSizable, {10, 10, 100, 100}},
        {ns::kViewWidthSizable | ns::kViewHeightSizable, {10, 10, 140, 120}},
        {ns::kViewMinXMargin | ns::kViewMinYMargin, {50, 30, 100, 100}},
        {ns::kViewMinXMargin | ns::kViewWidthSizable, {30, 10, 120, 100}},
        {ns::kViewMinXMargin | ns::kViewMaxXMargin | ns::kViewMaxYMargin, {30, 10, 100, 100}},
    };
    // Each axis is divided separately, in equal shares. With a flexible left margin and width, the
    // extra 40 gives 20 to each: x goes from 10 to 30 and the width from 100 to 120. Without a
    // vertical flag, y and the height keep their values. A flexible margin on the far side takes
    // its share without moving the view.
    for (const Case& c : cases) {
        auto parent = std::make_shared<ns::View>(Rect{0, 0, 200, 200});
        auto child = std::make_shared<ns::View>(Rect{10, 10, 100, 100});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // Resizing the parent is what adjusts the child, so the mask and the parent have to be set
        // before this call.
        parent->setFrameSize({240, 220});
        EXPECT_EQ(child->frame(), c.after) << c.mask;
    }
}

TEST(View, HitTestingFindsTheFrontmostVisibleDescendant) {
    auto root = std::make_shared<ns::View>(Rect{0, 0, 300, 300});
    auto back = std::make_shared<ns::View>(Rect{0, 0, 200, 200});
    // back reaches from 0 to 200 on both axes and front from 100 to 300, so they overlap between
    // 100 and 200.
    auto front = std::make_shared<ns::View>(Rect{100, 100, 200, 200});
    auto inner = std::make_shared<Swatch>(Rect{0, 0, 50, 50}, kRed, true); // flipped, at front's top left
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
    // The point lies in both views; front was added later and is therefore on top. It is just
    // outside inner, which covers 100 to 150 in root's coordinates.
    EXPECT_EQ(root->hitTest({150, 150}), front.get());
    EXPECT_EQ(root->hitTest({50, 50}), back.get());
    // This is (10, 10) within front and falls inside inner, so the search goes down to the deepest
    // view that contains the point.
    EXPECT_EQ(root->hitTest({110, 110}), inner.get());
    EXPECT_EQ(root->hitTest({500, 500}), nullptr);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({150, 150}), back.get()) << "a hidden view and its subviews are looked through";
    // Only the hidden front covers this point, so root itself answers.
    EXPECT_EQ(root->hitTest({250, 250}), root.get());
    // Edges: the top edge belongs to an unflipped view, the bottom one not.
    EXPECT_EQ(root->hitTest({10, 200}), back.get());
    EXPECT_EQ(back->hitTest({10, 0}), nullptr);
}

class ViewDrawingTest : public test::SimDesktopFixture {
protected:
    // Overriding SetUp() replaces the one in the base class, so that has to be called by hand.
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
    }
};

TEST_F(ViewDrawingTest, AWindowDrawsItsViewsUprightOrFlippedInDeviceSpace) {
    auto w = std::make_shared<ns::Window>(Rect{0, 0, 200, 100}, ns::kWindowStyleMaskBorderless);
    auto up = std::make_shared<Swatch>(Rect{10, 20, 50, 40}, kRed);
    auto down = std::make_shared<Swatch>(Rect{100, 20, 50, 40}, kBlue, true);
    w->contentView()->addSubview(up);
    w->contentView()->addSubview(down);
    test::RecordingContext ctx({200, 100});
    // The numbers follow from the content height of 100. The red view starts at y = 20, so its
    // band spans 20 to 30 and its upper edge is 100 - 30 = 70 from the top. The blue view ends at
    // y = 60 and its band hangs from there, which gives 100 - 60 = 40.
    w->drawContent(ctx);
    // Device space has its origin at the window's top left, y down.
    EXPECT_EQ(ctx.operations()[static_cast<size_t>(fillIndex(ctx, kRed))].deviceBounds(), (Rect{10, 70, 50, 10}))
        << "the unflipped view's y = 0 band is at its bottom";
    EXPECT_EQ(ctx.operations()[static_cast<size_t>(fillIndex(ctx, kBlue))].deviceBounds(), (Rect{100, 40, 50, 10}))
        << "the flipped view's y = 0 band is at its top";
    // Each saved graphics state has been restored; one left over would shift or clip whatever is
    // drawn next.
    EXPECT_EQ(ctx.stateDepth(), 0);
    // One pass calls the view's drawing once and clears its need for display.
    EXPECT_EQ(up->drawCount(), 1u);
    EXPECT_FALSE(up->needsDisplay());

    down->setHidden(true);
    // A fresh context, because the first one still contains the blue fill from before the view was
    // hidden.
    test::RecordingContext again({200, 100});
    w->drawContent(again);
    EXPECT_EQ(fillIndex(again, kBlue), -1);
}

TEST_F(ViewDrawingTest, LayersDrawBackgroundBelowAndBorderAboveTheSubviewsWithAlphaAsAGroup) {
    auto w = std::make_shared<ns::Window>(Rect{0, 0, 200, 200}, ns::kWindowStyleMaskBorderless);
    auto host = std::make_shared<ns::View>(Rect{20, 20, 100, 100});
    host->setWantsLayer(true);
    host->layer()->setBackgroundColor(kGreen);
    host->layer()->setBorderColor(kBlue);
    host->layer()->setBorderWidth(4);
    // The border must not widen the view. The host's upper edge is at y = 120 in a window 200
    // high, so the stroke is expected at 200 - 120 = 80 from the top and keeps the host's size of
    // 100 × 100.
    host->layer()->setCornerRadius(10);
    // The alpha belongs to the group as a whole. Applied to each operation instead, the green
    // background would show through the red subview.
    host->setAlphaValue(0.5);
    host->addSubview(std::make_shared<Swatch>(Rect{0, 0, 100, 100}, kRed));
    w->contentView()->addSubview(host);
    test::RecordingContext ctx({200, 200});
    w->drawContent(ctx);

    const int group = ctx.indexOf([](const DrawOperation& op) { return op.kind == DrawOperation::Kind::BeginLayer; });
    const int background = fillIndex(ctx, kGreen);
    const int content = fillIndex(ctx, kRed);
    const int border = ctx.indexOf([](const DrawOperation& op) { return op.kind == DrawOperation::Kind::Stroke && op.color == kBlue; });
    const int end = ctx.indexOf([](const DrawOperation& op) { return op.kind == DrawOperation::Kind::EndLayer; });
    // Once the group is known to exist, the chain of comparisons below also proves that the other
    // four were found, since a missing one would be -1 and break the order. Stopping here keeps a
    // -1 from being used as an index.
    ASSERT_GE(group, 0);
    EXPECT_EQ(ctx.operations()[static_cast<size_t>(group)].alpha, 0.5);
    EXPECT_LT(group, background);
    EXPECT_LT(background, content);
    EXPECT_LT(content, border);
    EXPECT_LT(border, end);
    // The border lies inside the bounds.
    EXPECT_EQ(ctx.operations()[static_cast<size_t>(border)].deviceBounds(), (Rect{20, 80, 100, 100}));

    // The opacity of the layer is separate from the view's alpha, which is still 0.5. The red fill
    // comes from a subview, so its absence shows that everything below the host is left out.
    host->layer()->setOpacity(0);
    test::RecordingContext hidden({200, 200});
    w->drawContent(hidden);
    EXPECT_EQ(fillIndex(hidden, kRed), -1) << "a transparent layer hides its view";
}

TEST(ViewController, LoadsItsViewOnceAndSitsInTheResponderChain) {
    class Controller : public ns::ViewController {
    public:
        int loads = 0;
        // Supplies the view in code. It runs when view() is first asked for, followed by
        // viewDidLoad(), which counts the loads.
        void loadView() override { setView(std::make_shared<ns::View>(Rect{0, 0, 10, 10})); }
        void viewDidLoad() override { ++loads; }
    };
    Controller c;
    // Asking whether the view is loaded must not load it.
    EXPECT_FALSE(c.isViewLoaded());
    auto parent = std::make_shared<ns::View>();
    parent->addSubview(c.view());
    // A second request returns the existing view, so the count stays at 1.
    c.view();
    EXPECT_EQ(c.loads, 1);
    // The controller is inserted between its view and that view's superview: events pass from the
    // view to the controller and from there to parent.
    EXPECT_EQ(c.view()->nextResponder(), &c);
    EXPECT_EQ(c.nextResponder(), parent.get());
}

} // namespace
