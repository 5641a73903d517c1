#pragma once
// What the Quartz-style interfaces need from the window server behind them:
// the displays, the windows front to back, the event-source state, posting
// events, the cursor and the Screen Recording permission.

#include "platform/foundation/Geometry.h"
#include "platform/foundation/ProcessIdentifier.h"
#include "platform/quartz/Cursor.h"
#include "platform/quartz/Event.h"
#include "platform/quartz/WindowID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cg {

using DirectDisplayID = std::uint32_t;

struct DisplayDescription {
    ns::Rect bounds;             // global
    bool main = false;           // marked as the main display
    bool builtIn = false;
    std::uint32_t vendor = 0;
    std::uint32_t model = 0;
    std::uint32_t serial = 0;
    std::uint32_t unit = 0;
    std::optional<ns::Size> physicalSize; // millimetres; none when it does not say
    std::string uuid;
};

struct WindowDescription {
    WindowID number = 0;
    ns::ProcessIdentifier owner = 0;
    std::string ownerName;       // empty when the owner no longer runs
    std::string title;
    int layer = 0;
    ns::Rect bounds;             // global
    double alpha = 1;
    bool onScreen = false;
    bool desktopElement = false;
};

class Backend {
public:
    virtual ~Backend() = default;

    // ------------------------------------------------------------- displays
    // The main display first; none when the list cannot be had.
    virtual std::optional<std::vector<DirectDisplayID>> activeDisplays() const = 0;
    virtual std::optional<DirectDisplayID> mainDisplay() const = 0;
    virtual std::optional<DisplayDescription> display(DirectDisplayID id) const = 0;

    // -------------------------------------------------------------- windows
    // Every window front to back, with every change due by now applied.
    virtual std::vector<WindowID> windowOrder() = 0;
    virtual std::optional<WindowDescription> window(WindowID number) const = 0;
    virtual ns::ProcessIdentifier ownProcess() const = 0;

    // ---------------------------------------------------------------- input
    virtual EventFlags flagsState() const = 0;
    virtual bool buttonDown(MouseButton button) const = 0;
    virtual double secondsSinceLastInput() const = 0;
    virtual ns::Point pointer() const = 0; // global
    virtual void warpPointer(ns::Point global) = 0;
    // Into the session, as the user's input goes.
    virtual void postEvent(const Event& event) = 0;
    virtual SystemCursor cursor() const = 0;

    // ------------------------------------------------------ the input chain
    // Every input event of the session passes the chain's entries in order
    // before its target sees it; hot keys are taken before the first entry.
    // An entry may change the event, and answers false to take it: nothing
    // after it sees the event. The system's pseudo-events that disable taps
    // (kCGEventTapDisabledByUserInput) pass every entry and no target.
    using ChainEntry = std::function<bool(Event&)>;
    // The entry stays as long as the system runs.
    virtual void insertIntoInputChain(ChainEntry entry, bool atHead) = 0;
    // Whether the system lets this process tap the session: it is trusted
    // for Accessibility.
    virtual bool mayTapEvents() const = 0;

    // ----------------------------------------------------- screen recording
    virtual bool screenCaptureGranted() const = 0;
    // The system asks the user for the permission.
    virtual void noteScreenCaptureRequest() = 0;

    // Every window-list request, as the system's request log has it.
    virtual void recordRequest(std::string entry) = 0;
};

// The installed backend; stops the process with a message when there is none.
Backend& backend();
// Null uninstalls.
void installBackend(Backend* backend);

} // namespace cg
