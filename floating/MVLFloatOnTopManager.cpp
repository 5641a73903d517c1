#include "floating/MVLFloatOnTopManager.h"

MVLFloatOnTopManager& MVLFloatOnTopManager::sharedInstance() {
    static MVLFloatOnTopManager manager;
    return manager;
}

// Captures the focused window into a floating copy.
void MVLFloatOnTopManager::pinFocusedWindow() {}
