#pragma once
// The floating-copy manager: keeps live copies of pinned windows above
// ordinary windows (macOS 12.3 and later). One manager for the process.

class MVLFloatOnTopManager {
public:
    static MVLFloatOnTopManager& sharedInstance();

    MVLFloatOnTopManager(const MVLFloatOnTopManager&) = delete;
    MVLFloatOnTopManager& operator=(const MVLFloatOnTopManager&) = delete;

    // Pins the focused window, or unpins it when it is pinned already.
    void pinFocusedWindow();

private:
    MVLFloatOnTopManager() = default;
};
