#pragma once
// Keeps the session's login-items list in step with the `launchOnStartup`
// setting. Class-level operations only; no state.

class MVLLoginItems {
public:
    MVLLoginItems() = delete;

    // Adds or removes this program's entry so that it matches the setting.
    static void synchronizeLoginItem();
};
