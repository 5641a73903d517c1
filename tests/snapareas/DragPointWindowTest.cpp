// The full-screen Snap Area window of a display: how it is made, that it
// keeps its display's frame, and its key equivalents.

#include "tests/snapareas/DragPointWindowFixture.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/Event.h"
#include "platform/sim/Keyboard.h"
#include "snapareas/QLNDragPointWindow.h"
#include "snapareas/QLNMainDragPointView.h"

#include <gtest/gtest.h>

namespace {

// The coordinator is started in the set-up, so displays are fixed before a test begins. Windows
// are not built yet at that point; a test shows them or enters edit mode first.
class DragPointWindowTest : public test::DragPointWindowFixture {
protected:
    void SetUp() override {
        DragPointWindowFixture::SetUp();
        addDisplay({0, 0, 1440, 900}, true);
        right = addDisplay({1440, 0, 1920, 1080});
        start();
    }

    // The same text serves as the characters with and without modifiers. No window is set, so the
    // tests hand the event straight to the window they mean.
    static ns::Event key(const std::string& characters, ns::EventModifierFlags flags) {
        ns::Event e(ns::EventType::KeyDown, {}, flags);
        e.setCharacters(characters, characters);
        return e;
    }
    // On both displays, so that a test can see whether a key pressed in one window ends the mode
    // in the other too. The showing is needed to have a window at all.
    void enterEditModeEverywhere() {
        for (const auto& wc : center().dragPointWCs) {
            wc->setCurrentlyEditing(true);
            wc->showDragpointWindow();
        }
    }
    // Goes through the delegate because center() is not const and cannot be called from here.
    bool anyEditing() const {
        for (const auto& wc : delegate->dragPointWC->dragPointWCs)
            if (wc->currentlyEditing() || wc->currentlyAdding()) return true;
        return false;
    }

    sim::DisplayID right = 0;
};

TEST_F(DragPointWindowTest, TheWindowLiesOverItsDisplayAboveOrdinaryWindowsAndLetsClicksThrough) {
    const auto wc = controllerOf(right);
    EXPECT_FALSE(wc->isWindowLoaded()) << "built on first need";
    wc->showDragpointWindow();
    const auto w = std::dynamic_pointer_cast<QLNDragPointWindow>(wc->window());
    ASSERT_NE(w, nullptr);
    // Screen coordinates count upwards from the bottom of the 900 point high main display. The
    // second display is 1080 high with its top at the same height, so its lower edge is at 900 -
    // 1080 = -180.
    EXPECT_EQ(w->frame(), ns::Rect(1440, -180, 1920, 1080));
    EXPECT_EQ(w->styleMask(), ns::kWindowStyleMaskBorderless);
    EXPECT_EQ(w->level(), 1500);
    EXPECT_EQ(w->collectionBehavior(), 17u);
    EXPECT_FALSE(w->isOpaque());
    EXPECT_FALSE(w->hasShadow());
    EXPECT_EQ(w->backgroundColor(), ns::Color::clear());
    EXPECT_FALSE(w->hidesOnDeactivate());
    EXPECT_TRUE(w->ignoresMouseEvents());
    EXPECT_TRUE(w->isVisible());
    // A borderless window refuses key status by default in AppKit; without this answer the key
    // equivalents would not reach it from the keyboard.
    EXPECT_TRUE(w->canBecomeKeyWindow());
    EXPECT_EQ(w->delegate(), wc.get());
    // The main view covers the window and is shown; the editor is hidden.
    ASSERT_NE(wc->mainDragpointView(), nullptr);
    // In window coordinates, so the origin is 0, 0 and not the display's place on the screen.
    EXPECT_EQ(wc->mainDragpointView()->frame(), ns::Rect(0, 0, 1920, 1080));
    EXPECT_FALSE(wc->mainDragpointView()->isHidden());
    EXPECT_FALSE(wc->mainDragpointView()->wantsLayer());
    EXPECT_TRUE(w->contentView()->wantsLayer());
}

// Without a display the window has no size, and without a remembered
// display there are no areas to show; a controller made for a frame builds
// its window at once.
TEST_F(DragPointWindowTest, ControllersWithoutADisplayOrARecord) {
    // A null display must not stop the showing: a window is built with an empty frame and no
    // views, and hiding releases it as usual.
    QLNDragPointWindowController bare(nullptr);
    bare.showDragpointWindow();
    ASSERT_NE(bare.window(), nullptr);
    EXPECT_EQ(bare.window()->frame(), ns::Rect());
    EXPECT_TRUE(bare.dragPointViews().empty());
    bare.hideWindow();
    EXPECT_FALSE(bare.isWindowLoaded());

    const auto framed = QLNDragPointWindowController::initWithFrame({100, 100, 800, 600});
    ASSERT_TRUE(framed->isWindowLoaded());
    EXPECT_EQ(framed->window()->frame(), ns::Rect(100, 100, 800, 600));
    EXPECT_FALSE(framed->window()->isVisible());
    EXPECT_EQ(framed->mainDragpointView()->frame(), ns::Rect(0, 0, 800, 600));
}

TEST_F(DragPointWindowTest, OnlyTheSpecialSetterMovesTheWindow) {
    const auto wc = controllerOf(right);
    wc->showDragpointWindow();
    // The reference stays good over the second showing below, because a window that is still
    // loaded is used again.
    auto& w = dynamic_cast<QLNDragPointWindow&>(*wc->window());
    // Both ordinary setters are ignored, the animated one included, so the frame checked next is
    // the one from the showing.
    w.setFrame_display({0, 0, 100, 100}, true);
    w.setFrame_display_animate({0, 0, 100, 100}, true, true);
    EXPECT_EQ(w.frame(), ns::Rect(1440, -180, 1920, 1080));
    w.setFrameSpecial_display({1440, 0, 800, 600}, true);
    EXPECT_EQ(w.frame(), ns::Rect(1440, 0, 800, 600));
    // Every showing puts it back over its display.
    wc->showDragpointWindow();
    EXPECT_EQ(w.frame(), ns::Rect(1440, -180, 1920, 1080));
}

TEST_F(DragPointWindowTest, ACommandWEndsAddingAndEditingOnEveryDisplay) {
    for (const char* k : {"w", "h"}) {
        SCOPED_TRACE(k);
        enterEditModeEverywhere();
        ASSERT_TRUE(anyEditing());
        // Holds its own share of the window: the controller releases it while the key is being
        // handled, and its visibility is still read afterwards.
        const auto w = controllerOf(right)->window();
        w->performKeyEquivalent(key(k, ns::kEventModifierFlagCommand));
        EXPECT_FALSE(anyEditing());
        EXPECT_FALSE(w->isVisible());
        // The key went to one window, yet the controllers of both displays have to let theirs go.
        for (const auto& wc : center().dragPointWCs) EXPECT_FALSE(wc->isWindowLoaded()) << "released";
    }
}

// The modifiers must be command alone: one more key, or control in its place, makes it a different
// shortcut. False means the window has not used the event, and neither edit mode nor the program
// may have ended.
TEST_F(DragPointWindowTest, OtherKeyEquivalentsArePassedOnUnchanged) {
    struct Case {
        const char* name;
        const char* key;
        ns::EventModifierFlags flags;
    };
    const Case cases[] = {
        {"command-shift-w", "w", ns::kEventModifierFlagCommand | ns::kEventModifierFlagShift},
        {"command-x", "x", ns::kEventModifierFlagCommand},
        {"control-w", "w", ns::kEventModifierFlagControl},
        {"command-option-q", "q", ns::kEventModifierFlagCommand | ns::kEventModifierFlagOption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterEditModeEverywhere();
        const auto w = controllerOf(right)->window();
        EXPECT_FALSE(w->performKeyEquivalent(key(c.key, c.flags)));
        EXPECT_TRUE(anyEditing());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(ns::Application::shared().isTerminated());
    }
}

TEST_F(DragPointWindowTest, CommandQQuits) {
    controllerOf(right)->showDragpointWindow();
    // The device-dependent bits do not count.
    controllerOf(right)->window()->performKeyEquivalent(key("q", ns::kEventModifierFlagCommand | 0x8));
    EXPECT_TRUE(ns::Application::shared().isTerminated());
}

// The keys as the user presses them, while editing in the window.
TEST_F(DragPointWindowTest, CommandWFromTheKeyboardReachesTheWindow) {
    enterEditModeEverywhere();
    // A typed key goes to the key window of the active application, so both steps have to come
    // before the key press.
    ns::Application::shared().activateIgnoringOtherApps(true);
    controllerOf(right)->window()->makeKeyWindow();
    desk().holdModifiers(sim::kFlagCommand);
    // Unlike the tests above this takes the whole way from the keyboard, with the held command key
    // supplying the modifier.
    desk().keyDown(*sim::keyCodeForName("w"));
    desk().releaseModifiers(sim::kFlagCommand);
    EXPECT_FALSE(anyEditing());
}

} // namespace
