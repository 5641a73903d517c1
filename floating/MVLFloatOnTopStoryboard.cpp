/*
 * Builds the object graph of a floating copy from the outside in: the controller comes first, and
 * its request for a window leads through loadWindow to makeWindow.
 */
#include "floating/MVLFloatOnTopStoryboard.h"

#include "floating/MVLFloatOnTopVC.h"
#include "floating/MVLFloatOnTopWC.h"
#include "floating/MVLFloatOnTopWindow.h"

namespace MVLFloatOnTopStoryboard {

namespace {
// Where the scene puts the window before a capture places it.
const ns::Rect kInitialContentRect{196, 240, 480, 270};
} // namespace

std::shared_ptr<MVLFloatOnTopWindow> makeWindow() {
    auto window = std::make_shared<MVLFloatOnTopWindow>(kInitialContentRect, ns::kWindowStyleMaskBorderless);
    window->setContentViewController(std::make_shared<MVLFloatOnTopVC>());
    return window;
}

std::shared_ptr<MVLFloatOnTopWC> instantiateInitialController() {
    auto controller = std::make_shared<MVLFloatOnTopWC>();
    // Called for its effect, not its result: asking for the window loads it, so callers get a
    // controller whose overlay is ready.
    controller->window();
    return controller;
}

} // namespace MVLFloatOnTopStoryboard
