#pragma once
// The floating-copy manager: keeps live copies of pinned windows above
// ordinary windows (macOS 12.3 and later). One manager for the process,
// made on first use; it owns one window controller per pinned window.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>

namespace ns {
class Timer;
}

class MVLFloatOnTopWC;

namespace ns {
class ProcessState;
}

class MVLFloatOnTopManager {
public:
    static constexpr std::int64_t kFirstWindowLevel = 3;
    // How often the copies look at their windows: a copy follows its window's
    // moves and sizes, hides while the window is off screen (minimised or
    // hidden) and goes once the window has closed.
    static constexpr double kFollowInterval = 0.05;
    static constexpr const char* kScreenRecordingPaneURL =
        "x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture";

    static MVLFloatOnTopManager& sharedInstance();

    MVLFloatOnTopManager(const MVLFloatOnTopManager&) = delete;
    MVLFloatOnTopManager& operator=(const MVLFloatOnTopManager&) = delete;

    // ---- Properties -----------------------------------------------------
    // Window number of the real window -> its copy's controller.
    std::map<std::int64_t, std::shared_ptr<MVLFloatOnTopWC>> floatingWindows;
    // The level of the next copy: later copies float above earlier ones.
    std::int64_t currentMaxWindowLevel = kFirstWindowLevel;
    // The pointer is inside one of the copies (shared by all of them).
    bool currentlyEnteredAny = false;
    // The controller of the last pin (the map owns it).
    std::weak_ptr<MVLFloatOnTopWC> wc;

    // ---- Operations -------------------------------------------------------
    // Pins the focused window, or unpins it when it is pinned already;
    // without the Screen Recording permission asks for it instead.
    void pinFocusedWindow();
    // Pins or unpins the window with that number.
    void pinWindow(std::int64_t windowNumber);
    // The same, but without the Screen Recording permission asks for it
    // instead.
    void pinWindowAskingForPermission(std::int64_t windowNumber);
    // Stops the focused window's copy and its pointer tracking; the copy
    // stays registered.
    void unpinFocusedWindow();
    // Stops and closes every copy.
    void unpinAll();

    // The controller of a pinned window; null when it is not pinned.
    std::shared_ptr<MVLFloatOnTopWC> controllerForWindowNumber(std::int64_t windowNumber) const;
    // Every copy looks at its window once (what the follow timer runs).
    void followWindows();

private:
    friend class ns::ProcessState;
    MVLFloatOnTopManager() = default;
    // Every copy stops with the program.
    ~MVLFloatOnTopManager();
    void showScreenRecordingAlert();
    std::int64_t focusedWindowNumber();
    void startFollowing();
    void stopFollowing();

    std::shared_ptr<ns::Timer> followTimer_;
};
