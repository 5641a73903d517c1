#pragma once
// The per-application settings window controller, made anew each time the
// user opens the per-application settings, on the interface file
// "QLNAppSettings". Its window edits the frontmost application's settings
// record: whether snapping is off for it, its snap fractions and its minimum
// window size. Changes reach the stored settings when the switch observer
// saves its records.

#include "platform/appkit/WindowController.h"
#include "platform/appkit/WindowDelegate.h"

#include <memory>
#include <string>

class QLNAppSettingsModel;

class QLNBlubber final : public ns::WindowController, public ns::WindowDelegate {
public:
    static constexpr const char* kWindowTitle = "Specific Settings For Current Application";

    explicit QLNBlubber(std::string windowNibName);
    ~QLNBlubber() override;
    QLNBlubber(const QLNBlubber&) = delete;
    QLNBlubber& operator=(const QLNBlubber&) = delete;

    // Centres the window, makes it key and front, centres it again, shows it
    // and activates the application.
    void showWindow(const void* sender) override;
    void makeWindowKeyAndOrderFront();

    void loadWindow() override;
    // The frontmost application may have changed while the window was in
    // the background: the controls read its record again.
    void windowDidBecomeKey(const ns::Notification&) override;

    const std::shared_ptr<QLNAppSettingsModel>& model() const { return model_; }

private:
    std::shared_ptr<QLNAppSettingsModel> model_;
};
