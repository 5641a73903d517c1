#pragma once
// The per-application settings window controller, made anew each time the
// user opens the per-application settings, on the interface file
// "QLNAppSettings".
//
// Seam: the per-application settings window is not built yet. Until it is,
// a controller can be made and asked to show, and nothing appears.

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
