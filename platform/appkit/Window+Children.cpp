// Windows: child windows, which keep their place beside their parent.

#include "platform/appkit/Window.h"

#include <algorithm>

namespace ns {

void Window::addChildWindow_ordered(std::shared_ptr<Window> child, WindowOrderingMode place) {
    if (!child || place == WindowOrderingMode::Out) return;
    // A window cannot stand beside itself or one of its own ancestors.
    for (const Window* w = this; w; w = w->parent_)
        if (w == child.get()) return;
    if (child->parent_ && child->parent_ != this) child->parent_->removeChildWindow(*child);
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const ChildWindow& c) { return c.window == child; });
    if (it == children_.end()) {
        children_.push_back({child, place});
        it = children_.end() - 1;
    } else {
        it->place = place;
    }
    child->parent_ = this;
    if (isVisible()) orderChildWindow(*it);
}

void Window::removeChildWindow(Window& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const ChildWindow& c) { return c.window.get() == &child; });
    if (it == children_.end()) return;
    // The child may go with its entry.
    const std::shared_ptr<Window> keep = it->window;
    children_.erase(it);
    child.parent_ = nullptr;
    child.detachFromServerParent();
}

std::vector<std::shared_ptr<Window>> Window::childWindows() const {
    std::vector<std::shared_ptr<Window>> out;
    out.reserve(children_.size());
    for (const ChildWindow& c : children_) out.push_back(c.window);
    return out;
}

void Window::orderChildWindow(const ChildWindow& child) {
    // The server orders windows relative to each other within one level.
    if (child.window->level() < level_) child.window->setLevel(level_);
    child.window->orderWindow_relativeTo(child.place, windowNumber());
    // The server keeps a child above its parent when it brings the parent
    // forward by itself.
    if (const ServerWindowNumber n = child.window->serverWindow())
        windowServerBackend().setWindowParent(n, child.place == WindowOrderingMode::Above ? serverWindow() : 0);
}

void Window::detachFromServerParent() {
    if (serverWindow_ && serverGeneration_ == windowServerGeneration() && windowServerBackend().windowExists(serverWindow_))
        windowServerBackend().setWindowParent(serverWindow_, 0);
}

void Window::orderChildWindows() {
    // Ordering a child may run code that adds or removes children.
    for (const ChildWindow& child : std::vector<ChildWindow>(children_)) {
        if (child.window->parent_ == this) orderChildWindow(child);
    }
}

void Window::moveChildWindows(Point delta) {
    for (const ChildWindow& child : std::vector<ChildWindow>(children_)) {
        if (child.window->parent_ != this) continue;
        const Rect f = child.window->frame();
        child.window->setFrame_display({f.minX() + delta.x, f.minY() + delta.y, f.width(), f.height()}, false);
    }
}

} // namespace ns
