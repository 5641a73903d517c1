/*
 * Creates the controller's view on first request and keeps the view's back pointer in step with
 * its owner. The responder chain goes on from the controller to the view's superview, or to the
 * window when there is none.
 */
#include "platform/appkit/ViewController.h"

#include "platform/appkit/Window.h"

namespace ns {

ViewController::~ViewController() {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
}

const std::shared_ptr<View>& ViewController::view() {
    if (!view_ && !loading_) {
        // While this is set, a view() call made inside loadView returns the still empty pointer
        // instead of loading again.
        loading_ = true;
        loadView();
        loading_ = false;
        if (!view_) setView(std::make_shared<View>());
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() { setView(std::make_shared<View>()); }

Responder* ViewController::nextResponder() const {
    if (!view_) return nullptr;
    if (view_->superview()) return view_->superview();
    return view_->window();
}

} // namespace ns
