// Windows: events into the window, down to its views.

#include "platform/appkit/Window.h"

#include "platform/appkit/Application.h"
#include "platform/appkit/ProgramWindows.h"

namespace ns {

namespace {

bool isPress(EventType t) {
    return t == EventType::LeftMouseDown || t == EventType::RightMouseDown || t == EventType::OtherMouseDown;
}

} // namespace

// Without a content view the answer is false, and keyDown goes on to the responder's default.
bool Window::performKeyEquivalent(const Event& event) {
    return contentView_ && contentView_->performKeyEquivalent(event);
}

void Window::keyDown(const Event& event) {
    if (performKeyEquivalent(event)) return;
    Responder::keyDown(event);
}

void Window::sendEvent(const Event& event) {
    // A handler may drop the last reference to the window; this one keeps it alive until the event
    // is done.
    const std::shared_ptr<Window> keep = weak_from_this().lock();
    switch (event.type()) {
    case EventType::KeyDown: firstResponder()->keyDown(event); return;
    case EventType::KeyUp: firstResponder()->keyUp(event); return;
    case EventType::FlagsChanged: firstResponder()->flagsChanged(event); return;
    case EventType::MouseMoved:
        if (acceptsMouseMoved_) firstResponder()->mouseMoved(event);
        return;
    case EventType::MouseEntered:
    case EventType::MouseExited: return; // the tracking areas' owners hear these
    default: dispatchMouse(event); return;
    }
}

void Window::dispatchMouse(const Event& event) {
    const EventType t = event.type();
    const Point p = event.locationInWindow();
    if (isPress(t)) {
        // Both states are read before the press changes them: activating below must tell whether
        // the application was inactive when the click came.
        const bool wasKey = isKeyWindow();
        const bool appWasActive = windowServerBackend().programIsActive();
        // A press in the title bar belongs to the window server (it drags
        // the window); the window only comes forward.
        const bool inTitleBar = p.y >= contentRectForFrameRect(frame()).height();
        // With a content height of 300, a press at y = 300 counts as title bar and hits no view,
        // while one at y = 299 is hit tested.
        View* hit = (contentView_ && !inTitleBar) ? contentView_->hitTest(p) : nullptr;
        if (t == EventType::LeftMouseDown) {
            if (!appWasActive && !(style_ & kWindowStyleMaskNonactivatingPanel))
                Application::shared().activateIgnoringOtherApps(true);
            // A panel that becomes key only if needed does so just for a view that accepts first
            // responder, such as one that takes typing.
            if (!wasKey && canBecomeKeyWindow() && (!becomesKeyOnlyIfNeeded() || (hit && hit->acceptsFirstResponder())))
                makeKeyWindow();
        }
        if (!hit) return;
        // The click that activates the application only brings the window
        // forward, unless the view takes the first mouse.
        const bool activating = !appWasActive && !(style_ & kWindowStyleMaskNonactivatingPanel);
        // Leaving here keeps the first responder as it was and records no pressed view.
        if (t == EventType::LeftMouseDown && activating && !hit->acceptsFirstMouse(event)) return;
        if (t == EventType::LeftMouseDown && hit->acceptsFirstResponder()) makeFirstResponder(hit);
        // Recorded before the handler runs, so that drags and releases dispatched from within it
        // find their view.
        mouseDownView_ = hit->sharedFromThis();
        mouseDownButton_ = event.buttonNumber();
        switch (t) {
        case EventType::LeftMouseDown: hit->mouseDown(event); break;
        case EventType::RightMouseDown: hit->rightMouseDown(event); break;
        default: hit->otherMouseDown(event); break;
        }
        return;
    }
    if (t == EventType::ScrollWheel) {
        // Scrolling goes to the view under the pointer, even while a button is held in another.
        if (View* hit = contentView_ ? contentView_->hitTest(p) : nullptr) hit->scrollWheel(event);
        return;
    }
    // Drags and releases go to the view the press began in.
    const std::shared_ptr<View> target = mouseDownView_.lock();
    // The view may have been destroyed or moved to another window since the press; its drags and
    // releases are then dropped.
    if (!target || target->window() != this) return;
    switch (t) {
    case EventType::LeftMouseDragged: target->mouseDragged(event); break;
    case EventType::RightMouseDragged: target->rightMouseDragged(event); break;
    case EventType::OtherMouseDragged: target->otherMouseDragged(event); break;
    case EventType::LeftMouseUp: target->mouseUp(event); break;
    case EventType::RightMouseUp: target->rightMouseUp(event); break;
    case EventType::OtherMouseUp: target->otherMouseUp(event); break;
    default: break;
    }
    // Cleared only after the release handler has run, so later drags without a new press reach no
    // view; -1 stands for no button.
    if (t == EventType::LeftMouseUp || t == EventType::RightMouseUp || t == EventType::OtherMouseUp) {
        mouseDownView_.reset();
        mouseDownButton_ = -1;
    }
}

} // namespace ns
