#pragma once
// What the window handler and the floating copies read about the frontmost
// application: its identity, its settings record and whether snapping is
// off for it. The frontmost-application observer answers while it lives;
// with none, the readers ask the workspace themselves.

#include "platform/foundation/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLNApp;
namespace ns {
struct Notification;
}

class KDFrontmostApplication {
public:
    // The one observer that answers, or null.
    static KDFrontmostApplication* current();
    static void setCurrent(KDFrontmostApplication* application);

    // The frontmost application other than this program itself.
    virtual std::optional<std::string> frontmostBundleIdentifier() const = 0;
    virtual std::optional<std::string> frontmostApplicationName() const = 0;
    virtual std::optional<std::string> frontmostBundlePath() const = 0;
    // The active application at the last check, this program included.
    virtual std::int64_t activeProcessIdentifier() const = 0;
    // The settings record of the frontmost application; may be null.
    virtual std::shared_ptr<QLNApp> currentApplication() const = 0;
    // Window snapping is switched off while this holds.
    virtual bool snappingDisabled() const = 0;
    // Whether the other vendor's taskbar runs.
    virtual bool taskbarRunning() const = 0;
    // Reads the active application afresh and applies its record, as after
    // the record was changed; the notification is ignored.
    virtual void changedApp(const ns::Notification* notification) = 0;
    // The user's minimum size for the frontmost application, kept with its
    // record and stored.
    virtual void setMinimumSizeOfCurrentApplication(ns::Size size) = 0;

protected:
    KDFrontmostApplication() = default;
    ~KDFrontmostApplication() = default;
    KDFrontmostApplication(const KDFrontmostApplication&) = delete;
    KDFrontmostApplication& operator=(const KDFrontmostApplication&) = delete;
};
