#pragma once
// Keeps the session's login-items list in step with the `launchOnStartup`
// setting. Class-level operations only; no state.
//
// An item is this program's entry when the path it resolves to is exactly
// the path of the running program's bundle. Items that do not resolve (on a
// volume that is not mounted) are skipped: never counted, never removed.

class MVLLoginItems {
public:
    MVLLoginItems() = delete;

    // Adds or removes this program's entry so that it matches the setting.
    static void synchronizeLoginItem();
    static bool isLoginItem();
    static void addAppAsLoginItem();
    // Every entry of the program, not only the first.
    static void removeAppFromLoginItems();
    // Entries left by the program under its former name at another path.
    static void removeSameAppDifferentPath();

    static constexpr const char* kLaunchOnStartupKey = "launchOnStartup";
    static constexpr const char* kFormerName = "Marvoline";
};
