#pragma once
// What the Carbon-style interfaces need from the system behind them: the
// processes, the mouse buttons, the keyboard layout, and a place at the head
// of the input chain for the hot keys.

#include "platform/carbon/KeyboardLayout.h"
#include "platform/foundation/ProcessIdentifier.h"
#include "platform/quartz/Event.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace carbon {

class Backend {
public:
    virtual ~Backend() = default;

    virtual bool isProcessRunning(ns::ProcessIdentifier pid) const = 0;
    virtual std::optional<ns::ProcessIdentifier> frontProcess() const = 0;
    // allWindows brings all of its windows forward, else only its front one.
    virtual bool setFrontProcess(ns::ProcessIdentifier pid, bool allWindows) = 0;
    // Bit n set while button n is down (bit 0 left, 1 right, 2 other).
    virtual std::uint32_t mouseButtonState() const = 0;
    // Never null; the system owns it.
    virtual const KeyboardLayout& currentKeyboardLayout() const = 0;

    // Answers false for an event it takes: nothing after it sees the event.
    using KeyFilter = std::function<bool(const cg::Event&)>;
    // Puts the filter at the head of the system's input chain, before every
    // event tap. It stays there as long as this backend lives.
    virtual void addHotKeyFilter(KeyFilter filter) = 0;
};

// The installed backend; stops the process with a message when there is none.
Backend& backend();
// Null uninstalls.
void installBackend(Backend* backend);

} // namespace carbon
