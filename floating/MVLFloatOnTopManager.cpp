#include "floating/MVLFloatOnTopManager.h"

MVLFloatOnTopManager& MVLFloatOnTopManager::sharedInstance() {
    static MVLFloatOnTopManager manager;
    return manager;
}

// Seam: captures the focused window into a floating copy once copies exist.
void MVLFloatOnTopManager::pinFocusedWindow() {}
