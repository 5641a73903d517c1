// Events of the program's windows.

#include "platform/appkit/Event.h"

#include "platform/appkit/Window.h"

namespace ns {

// The lock is released before the call returns, so the pointer does not keep the window alive.
Window* Event::window() const { return window_.lock().get(); }

void Event::setWindow(const std::shared_ptr<Window>& window) {
    window_ = window;
    // The window is held weakly, so its number is copied here and outlives it; a null window gives
    // 0.
    windowNumber_ = window ? window->windowNumber() : 0;
}

bool Event::isMouseEvent() const {
    switch (type_) {
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::FlagsChanged: return false;
    default: return true;
    }
}

Point Event::locationInScreen() const {
    if (auto w = window_.lock()) return w->convertPointToScreen(location_);
    return location_;
}

} // namespace ns
