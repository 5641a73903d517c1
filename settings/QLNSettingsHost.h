#pragma once
// What the settings window asks of the application around it: the shortcut
// registrator, the status item's look, the system's double-click setting,
// the per-application settings window and the menu-bar icon. The
// application delegate answers while it lives; with none, the window's
// controls change only the settings.

class QLNHotKeyRegistering;

class QLNSettingsHost {
public:
    // The host of the process, or null.
    static QLNSettingsHost* current();
    static void setCurrent(QLNSettingsHost* host);

    // Null until the start-up made it.
    virtual QLNHotKeyRegistering* hotKeyRegistering() = 0;
    // The status item shows that snapping is off for the frontmost
    // application; nothing happens while the icon is switched off.
    virtual void setStatusItemAppearsDisabled(bool disabled) = 0;
    // Whether the system acts on a title-bar double-click itself.
    virtual bool getMinimizeOnDoubleclick() = 0;
    virtual void openAppSettings() = 0;
    virtual void insertOrRemoveMenubarIcon() = 0;

protected:
    ~QLNSettingsHost() = default;
};
