#pragma once
// The floating-copy manager: keeps live copies of pinned windows above
// ordinary windows (macOS 12.3 and later). One manager for the process.
//
// Seam: floating copies are not built yet. Until they are, the manager
// exists so that the window handler can hand it window action 5461, and
// pinning does nothing.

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
