#pragma once
// A window controller: owns a window, made on first need by loadWindow
// (which a subclass overrides to build the window in code, as an
// interface file would), then told windowDidLoad. The window's next
// responder is its controller.

#include "platform/appkit/Responder.h"
#include "platform/appkit/Window.h"

#include <memory>
#include <string>

namespace ns {

class WindowController : public Responder {
public:
    WindowController() = default;
    explicit WindowController(std::shared_ptr<Window> window);
    // The name of the interface file its window is built from.
    explicit WindowController(std::string windowNibName) : nibName_(std::move(windowNibName)) {}
    ~WindowController() override;
    WindowController(const WindowController&) = delete;
    WindowController& operator=(const WindowController&) = delete;

    // Loads the window when there is none yet.
    const std::shared_ptr<Window>& window();
    void setWindow(std::shared_ptr<Window> window);
    bool isWindowLoaded() const { return window_ != nullptr; }
    const std::string& windowNibName() const { return nibName_; }

    // Builds the window; the default makes none.
    virtual void loadWindow() {}
    virtual void windowWillLoad() {}
    virtual void windowDidLoad() {}

    // Orders the window front and makes it key (a panel that only becomes
    // key when needed is only ordered front).
    virtual void showWindow(const void* sender = nullptr);
    void close();

    const std::shared_ptr<ViewController>& contentViewController();
    void setContentViewController(std::shared_ptr<ViewController> controller);

    Responder* nextResponder() const override { return nullptr; }

private:
    std::shared_ptr<Window> window_;
    std::string nibName_;
    bool loading_ = false;
};

} // namespace ns
