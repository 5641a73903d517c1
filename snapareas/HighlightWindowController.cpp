/*
 * Builds a borderless, see-through window around one painting view, then moves it on request,
 * either directly or through the window's animator. The controller is also the window's delegate,
 * a link set up in the constructor and cut in the destructor.
 */
#include "snapareas/HighlightWindowController.h"

#include "platform/appkit/AnimationContext.h"
#include "platform/appkit/Window.h"
#include "snapareas/QLNHighlightWindowContentView.h"

HighlightWindowController::HighlightWindowController() {
    const ns::Rect content{{0, 0}, {100, 100}};
    auto window =
        std::make_shared<ns::Window>(content, ns::kWindowStyleMaskBorderless, ns::BackingStoreType::Buffered, true);
    window->setOpaque(false);
    // Only the content view paints; the rounded corners stay see-through.
    window->setBackgroundColor(ns::Color::clear());
    window->setAlphaValue(kAlpha);
    window->setLevel(kLevel);
    window->setIgnoresMouseEvents(true);
    window->setDelegate(this);
    auto view = std::make_shared<QLNHighlightWindowContentView>(ns::Rect{{0, 0}, content.size});
    // The view follows the window's size, so later frame changes need not touch it.
    view->setAutoresizingMask(ns::kViewWidthSizable | ns::kViewHeightSizable);
    window->contentView()->addSubview(view);
    setWindow(window);
}

HighlightWindowController::~HighlightWindowController() {
    // The window may be held elsewhere and outlive this controller, so it must not keep a pointer
    // to a destroyed delegate. Asking whether it is loaded first avoids making a window just to
    // clear it.
    if (isWindowLoaded()) window()->setDelegate(nullptr);
}

void HighlightWindowController::setHighlightFrame_animate(const ns::Rect& frame, bool animate) {
    const std::shared_ptr<ns::Window>& w = window();
    if (!w) return;
    if (animate) {
        ns::AnimationContext::runAnimationGroup([&](ns::AnimationContext& context) {
            context.setDuration(kAnimationDuration);
            w->animator().setFrame_display(frame, false);
        });
    } else {
        w->setFrame_display(frame, false);
    }
}
