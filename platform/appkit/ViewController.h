#pragma once
// A view controller: owns a view, made on first need by loadView (which a
// subclass overrides to build its view in code), then told viewDidLoad.
// It sits in the responder chain between its view and the view's
// superview.

#include "platform/appkit/Responder.h"
#include "platform/appkit/View.h"

#include <memory>
#include <string>

namespace ns {

class ViewController : public Responder {
public:
    ViewController() = default;
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // Loads the view when there is none yet.
    const std::shared_ptr<View>& view();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }

    // Builds the view; the default makes an empty one.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    // The object the controller shows (a settings record, a Snap Area).
    const std::shared_ptr<void>& representedObject() const { return representedObject_; }
    void setRepresentedObject(std::shared_ptr<void> object) { representedObject_ = std::move(object); }

    Responder* nextResponder() const override;

private:
    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<void> representedObject_;
    bool loading_ = false;
};

} // namespace ns
