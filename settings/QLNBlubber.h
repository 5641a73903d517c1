#pragma once
// The per-application settings window controller, made anew each time the
// user opens the per-application settings, on the interface file
// "QLNAppSettings".

#include <string>

class QLNBlubber {
public:
    explicit QLNBlubber(std::string windowNibName);
    QLNBlubber(const QLNBlubber&) = delete;
    QLNBlubber& operator=(const QLNBlubber&) = delete;

    const std::string& windowNibName() const { return windowNibName_; }

    void showWindow(const void* sender);
    void makeWindowKeyAndOrderFront();

private:
    std::string windowNibName_;
};
