/*
 * Sets up a transparent overlay window in its constructor, blocks the usual ways to move it and
 * handles a few Command keys itself. A Command-W or Command-H first has the shared coordinator end
 * the editing and then closes the window; closing also tells the coordinator that the pointer is
 * no longer inside. Both paths hold a strong reference to the window, because either may drop its
 * last owner while the method still runs.
 */
#include "snapareas/QLNDragPointWindow.h"

#include "platform/appkit/Application.h"
#include "snapareas/QLNDragPointCenter.h"

namespace {

constexpr ns::WindowCollectionBehavior kJoinsAllSpacesStationary =
    ns::kWindowCollectionBehaviorCanJoinAllSpaces | ns::kWindowCollectionBehaviorStationary;

} // namespace

QLNDragPointWindow::QLNDragPointWindow(const ns::Rect& contentRect, ns::WindowStyleMask, ns::BackingStoreType backing,
                                       bool defer)
    : ns::Window(contentRect, ns::kWindowStyleMaskBorderless, backing, defer) {
    setLevel(kLevel);
    setCollectionBehavior(kJoinsAllSpacesStationary);
    setOpaque(false);
    setBackgroundColor(ns::Color::clear());
    setHasShadow(false);
    setOneShot(true);
    setHidesOnDeactivate(false);
    setCanHide(false);
    setAllowsConcurrentViewDrawing(true);
    setReleasedWhenClosed(true);
}

// Whatever else asks, the window keeps its display's frame.
void QLNDragPointWindow::setFrame_display(const ns::Rect&, bool) {}
void QLNDragPointWindow::setFrame_display_animate(const ns::Rect&, bool, bool) {}

// Calls the base class by name, since the override here does nothing.
void QLNDragPointWindow::setFrameSpecial_display(const ns::Rect& frame, bool display) {
    ns::Window::setFrame_display(frame, display);
}

bool QLNDragPointWindow::performKeyEquivalent(const ns::Event& event) {
    // Device-dependent bits are masked off so that Command alone compares equal; with Shift held
    // as well, the combination does not match.
    const ns::EventModifierFlags flags = event.eventModifierFlags() & ns::kEventModifierFlagDeviceIndependentFlagsMask;
    if (flags == ns::kEventModifierFlagCommand) {
        const std::string& key = event.charactersIgnoringModifiers();
        if (key == "w" || key == "h") {
            // Ending the editing may release this window: keep it for the close.
            const std::shared_ptr<ns::Window> keep = weak_from_this().lock();
            if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->forceEndEditing();
            close();
        } else if (key == "q") {
            ns::Application::shared().terminate(this);
        }
    }
    return ns::Window::performKeyEquivalent(event);
}

void QLNDragPointWindow::close() {
    // Keeps the window alive through the base close, as the lines after it still use this object.
    const std::shared_ptr<ns::Window> keep = weak_from_this().lock();
    ns::Window::close();
    discardCachedImage();
    if (QLNDragPointCenter* center = QLNDragPointCenter::shared()) center->setCurrentlyInside(false);
}
