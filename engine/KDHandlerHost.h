#pragma once
// What the window handler asks of the application around it. The
// application delegate answers; while there is none (the handler on its
// own), the handler goes without: no Snap Areas, no settings submenu, no
// permission window.

#include <memory>

class KDMoveListener;
class KDSnapAreaDragTarget;
namespace ns {
class Menu;
}

class KDHandlerHost {
public:
    // Null while Snap Areas are switched off.
    virtual KDSnapAreaDragTarget* snapAreaDragTarget() = 0;
    // The event taps' listener, when the host made one.
    virtual const KDMoveListener* moveListener() const = 0;
    // The settings submenu of the overview menu.
    virtual std::shared_ptr<ns::Menu> preferencesMenu() = 0;
    virtual void showAccessibilityConfiguration() = 0;
    // A preview can be asked for before the start-up made the controllers
    // (a shortcut during launch); they are made then.
    virtual void ensureControllers() = 0;

protected:
    ~KDHandlerHost() = default;
};
