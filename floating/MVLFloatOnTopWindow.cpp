/*
 * Sets up the overlay's fixed look once, then ties its level to the controller registered for the
 * window number it is given.
 */
#include "floating/MVLFloatOnTopWindow.h"

#include "floating/MVLFloatOnTopManager.h"
#include "floating/MVLFloatOnTopWC.h"
#include "platform/foundation/Log.h"

// The style parameter is unnamed because it is ignored.
MVLFloatOnTopWindow::MVLFloatOnTopWindow(const ns::Rect& contentRect, ns::WindowStyleMask, ns::BackingStoreType backing,
                                         bool defer)
    : ns::Window(contentRect, ns::kWindowStyleMaskBorderless, backing, defer) {
    setHasShadow(false);
    setOpaque(true);
    setBackgroundColor(ns::Color::clear());
    setAccessibilityRole("");
    setAccessibilityElement(false);
    setReleasedWhenClosed(true);
    setMovableByWindowBackground(false);
    // The content view or its layer may not exist yet, hence both tests.
    if (const auto& view = contentView(); view && view->layer()) view->layer()->setBackgroundColor(ns::Color::clear());
}

MVLFloatOnTopWindow::~MVLFloatOnTopWindow() { ns::log("dealloc ontopwindow"); }

void MVLFloatOnTopWindow::setRepresentedWindowNumber(std::int64_t windowNumber) {
    ns::log("setting number " + std::to_string(windowNumber));
    representedWindowNumber_ = windowNumber;
    // The number is stored even when no controller is registered for it; the level then stays as
    // it was.
    if (auto controller = MVLFloatOnTopManager::sharedInstance().controllerForWindowNumber(windowNumber))
        setLevel(static_cast<ns::WindowLevel>(controller->windowLevelToUse));
}
