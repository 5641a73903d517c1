// Child windows keep their place beside their parent (order, level,
// position, visibility), and the system panels take the level their
// class's policy gives them.

#include "platform/appkit/Application.h"
#include "platform/appkit/ColorPanel.h"
#include "platform/appkit/FontPanel.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/Panel.h"
#include "platform/appkit/Window.h"
#include "tests/support/SimDesktopFixture.h"

#include <gtest/gtest.h>

using ns::Rect;
using ns::WindowOrderingMode;

namespace {

class ChildWindowTest : public test::SimDesktopFixture {
protected:
    void SetUp() override {
        SimDesktopFixture::SetUp();
        addDisplay({0, 0, 1440, 900});
    }

    static std::shared_ptr<ns::Window> borderless(const Rect& frame, int level = ns::kNormalWindowLevel) {
        auto w = std::make_shared<ns::Window>(frame, ns::kWindowStyleMaskBorderless);
        w->setLevel(level);
        return w;
    }
    static sim::WindowNumber n(const std::shared_ptr<ns::Window>& w) {
        return static_cast<sim::WindowNumber>(w->windowNumber());
    }
};

TEST_F(ChildWindowTest, ChildrenStandBesideTheirParentAtItsLevelAndFollowItsOrdering) {
    auto parent = borderless({0, 0, 1440, 900}, 1500);
    auto other = borderless({0, 0, 100, 100}, 1500);
    auto above = borderless({100, 100, 200, 100});
    auto below = borderless({400, 100, 200, 100});
    parent->orderFront();
    other->orderFront();

    parent->addChildWindow_ordered(above, WindowOrderingMode::Above);
    parent->addChildWindow_ordered(below, WindowOrderingMode::Below);
    EXPECT_EQ(above->parentWindow(), parent.get());
    EXPECT_EQ(parent->childWindows(), (std::vector<std::shared_ptr<ns::Window>>{above, below}));
    // Ordered in at once (the parent is shown), raised to the parent's level.
    EXPECT_TRUE(above->isVisible());
    EXPECT_EQ(above->level(), 1500);
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(other), n(above), n(parent), n(below)}));

    // Out and back in with the parent, in front of the window that came meanwhile.
    parent->orderOut();
    EXPECT_FALSE(above->isVisible());
    EXPECT_FALSE(below->isVisible());
    parent->orderFront();
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(above), n(parent), n(below), n(other)}));

    // A child removed stays where it is and no longer follows.
    parent->removeChildWindow(*above);
    EXPECT_EQ(above->parentWindow(), nullptr);
    EXPECT_EQ(parent->childWindows().size(), 1u);
    parent->orderOut();
    EXPECT_TRUE(above->isVisible());
    EXPECT_FALSE(below->isVisible());
}

// The server brings the key window forward when the program activates
// itself again: its child comes along, a child of a higher level keeps its
// level's place.
TEST_F(ChildWindowTest, TheServerKeepsAChildInFrontWhenItBringsTheParentForward) {
    auto parent = std::make_shared<ns::Window>(Rect{200, 200, 400, 300}, ns::kWindowStyleMaskTitled);
    auto child = borderless({250, 150, 100, 60});
    auto high = borderless({250, 450, 100, 60}, ns::kStatusWindowLevel);
    auto other = std::make_shared<ns::Window>(Rect{100, 100, 400, 300}, ns::kWindowStyleMaskTitled);
    ns::Application::shared().activateIgnoringOtherApps(true);
    parent->makeKeyAndOrderFront();
    parent->addChildWindow_ordered(child, WindowOrderingMode::Above);
    parent->addChildWindow_ordered(high, WindowOrderingMode::Above);
    other->orderFront();
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(high), n(other), n(child), n(parent)}));

    desk().activate(desk().ownPid());
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(high), n(child), n(parent), n(other)}));

    // Removed, it no longer comes along.
    parent->removeChildWindow(*child);
    other->orderFront();
    desk().activate(desk().ownPid());
    EXPECT_EQ(desk().windowOrder(), (std::vector<sim::WindowNumber>{n(high), n(parent), n(other), n(child)}));
}

TEST_F(ChildWindowTest, ChildrenMoveWithTheirParentWhetherCodeOrTheUserMovesIt) {
    auto parent = std::make_shared<ns::Window>(Rect{200, 200, 400, 300}, ns::kWindowStyleMaskTitled);
    auto child = borderless({250, 150, 100, 60});
    parent->orderFront();
    parent->addChildWindow_ordered(child, WindowOrderingMode::Above);

    parent->setFrameOrigin({300, 250});
    EXPECT_EQ(child->frame(), Rect(350, 200, 100, 60));
    // A resize that keeps the origin leaves the child alone.
    parent->setFrame_display({300, 250, 500, 400}, true);
    EXPECT_EQ(child->frame(), Rect(350, 200, 100, 60));

    // The user drags the parent by its title bar (global y downwards).
    const ns::Rect global = desk().globalFromScreen(parent->frame());
    desk().moveMouse({global.minX() + 50, global.minY() + 10});
    desk().mouseDown();
    desk().moveMouse({global.minX() + 70, global.minY() + 40});
    desk().mouseUp();
    EXPECT_EQ(parent->frame().origin, ns::Point(320, 220));
    EXPECT_EQ(child->frame(), Rect(370, 170, 100, 60));
}

TEST_F(ChildWindowTest, AWindowHasOneParentAndNeverStandsBesideItsOwnAncestor) {
    auto a = borderless({0, 0, 100, 100});
    auto b = borderless({0, 0, 100, 100});
    auto c = borderless({0, 0, 100, 100});
    a->addChildWindow_ordered(c, WindowOrderingMode::Above);
    b->addChildWindow_ordered(c, WindowOrderingMode::Above);
    EXPECT_EQ(c->parentWindow(), b.get());
    EXPECT_TRUE(a->childWindows().empty());

    c->addChildWindow_ordered(b, WindowOrderingMode::Above); // b is c's parent
    c->addChildWindow_ordered(c, WindowOrderingMode::Above);
    EXPECT_TRUE(c->childWindows().empty());
    EXPECT_EQ(b->parentWindow(), nullptr);

    // Closing the parent takes the child out and lets it go.
    b->orderFront();
    EXPECT_TRUE(c->isVisible());
    b->close();
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(c->parentWindow(), nullptr);
    EXPECT_TRUE(b->childWindows().empty());
}

// Every panel of a class takes the policy's level: the shared colour and
// font panels (made before or after the policy) and every open panel.
TEST_F(ChildWindowTest, APanelLevelPolicyHoldsForEveryPanelOfItsClass) {
    const auto shield = [](ns::WindowLevel) { return ns::shieldingWindowLevel(); };
    ns::ColorPanel& colors = ns::ColorPanel::sharedColorPanel();
    EXPECT_EQ(colors.level(), ns::kFloatingWindowLevel);

    ns::ColorPanel::setLevelPolicy(shield);
    ns::FontPanel::setLevelPolicy(shield);
    ns::OpenPanel::setLevelPolicy(shield);
    EXPECT_EQ(colors.level(), ns::kShieldingWindowLevel) << "a new policy applies to the panel made before it";
    colors.setLevel(2147483631);
    EXPECT_EQ(colors.level(), ns::kShieldingWindowLevel);
    colors.setFloatingPanel(false);
    EXPECT_EQ(colors.level(), ns::kShieldingWindowLevel);
    EXPECT_EQ(ns::FontPanel::sharedFontPanel().level(), ns::kShieldingWindowLevel);
    EXPECT_EQ(ns::OpenPanel::openPanel()->level(), ns::kShieldingWindowLevel);
    auto open = ns::OpenPanel::openPanel();
    open->setLevel(ns::kNormalWindowLevel);
    EXPECT_EQ(open->level(), ns::kShieldingWindowLevel);
    open->runModal();
    EXPECT_EQ(desk().user().shownPanels().back().level, ns::kShieldingWindowLevel);

    // Other windows and panels keep the level asked for.
    ns::Panel plain({0, 0, 100, 100}, ns::kWindowStyleMaskTitled);
    plain.setLevel(ns::kStatusWindowLevel);
    EXPECT_EQ(plain.level(), ns::kStatusWindowLevel);

    // No policy: the level asked for.
    ns::ColorPanel::setLevelPolicy(nullptr);
    EXPECT_EQ(colors.level(), ns::kNormalWindowLevel) << "the level asked for last";
    ns::OpenPanel::setLevelPolicy(nullptr);
    EXPECT_EQ(ns::OpenPanel::openPanel()->level(), ns::kModalPanelWindowLevel);
}

} // namespace
