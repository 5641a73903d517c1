/*
 * Keeps a controller and its window pointing at each other, loading the window lazily. Showing it
 * or reaching its content view controller goes through window() and may start a load; close acts
 * only on a window already there.
 */
#include "platform/appkit/WindowController.h"

#include "platform/appkit/Panel.h"
#include "platform/appkit/ViewController.h"

namespace ns {

namespace {
// A lasting null, so contentViewController can return a reference without a window.
const std::shared_ptr<ViewController> kNoController;
}

WindowController::WindowController(std::shared_ptr<Window> window) { setWindow(std::move(window)); }

WindowController::~WindowController() {
    // The window can outlive this controller, or already point to another one, whose link must
    // stay.
    if (window_ && window_->windowController() == this) window_->setWindowController(nullptr);
}

const std::shared_ptr<Window>& WindowController::window() {
    // While loading, a nested call returns the current pointer, perhaps null, instead of
    // recursing. A load yielding no window is retried next call.
    if (!window_ && !loading_) {
        loading_ = true;
        windowWillLoad();
        loadWindow();
        loading_ = false;
        if (window_) windowDidLoad();
    }
    return window_;
}

void WindowController::setWindow(std::shared_ptr<Window> window) {
    if (window_ && window_->windowController() == this) window_->setWindowController(nullptr);
    window_ = std::move(window);
    if (window_) window_->setWindowController(this);
}

void WindowController::showWindow(const void* sender) {
    const std::shared_ptr<Window>& w = window();
    if (!w) return;
    if (auto* panel = dynamic_cast<Panel*>(w.get()); panel && panel->becomesKeyOnlyIfNeeded()) w->orderFront(sender);
    else w->makeKeyAndOrderFront(sender);
}

void WindowController::close() {
    if (window_) window_->close();
}

const std::shared_ptr<ViewController>& WindowController::contentViewController() {
    const std::shared_ptr<Window>& w = window();
    return w ? w->contentViewController() : kNoController;
}

void WindowController::setContentViewController(std::shared_ptr<ViewController> controller) {
    if (const std::shared_ptr<Window>& w = window()) w->setContentViewController(std::move(controller));
}

} // namespace ns
