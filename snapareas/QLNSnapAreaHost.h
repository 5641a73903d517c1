#pragma once
// What the Snap Area code asks of the application around it: the
// coordinator, the store's context and its saving, the shortcut
// registrator, the frontmost application, the event taps' listener and the
// system version. The application delegate answers while it lives; with
// none, the Snap Areas have no store and no coordinator.

#include <memory>

namespace cd {
class ManagedObjectContext;
}
class KDFrontmostApplication;
class KDMoveListener;
class QLNDragPointCenter;
class QLNHotKeyRegistering;

class QLNSnapAreaHost {
public:
    // The host of the process, or null.
    static QLNSnapAreaHost* current();
    static void setCurrent(QLNSnapAreaHost* host);

    // Null while Snap Areas are switched off.
    virtual std::shared_ptr<QLNDragPointCenter> dragPointCenter() const = 0;
    // Opens the store on first use; null when it cannot be opened.
    virtual cd::ManagedObjectContext* managedObjectContext() = 0;
    // Whether the store is open, without opening it.
    virtual bool hasManagedObjectContext() const = 0;
    virtual void saveAction(const void* sender) = 0;
    // Null until the start-up made it.
    virtual QLNHotKeyRegistering* hotKeyRegistering() = 0;
    virtual const KDFrontmostApplication* frontmostApplication() const = 0;
    virtual const KDMoveListener* moveListener() const = 0;
    virtual bool runningOn_10_15() const = 0;

protected:
    ~QLNSnapAreaHost() = default;
};
