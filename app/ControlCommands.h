#pragma once
// Script commands that work the program's controls as a person would:
// `press "TITLE"` clicks the control of that title where it is shown, and
// `type "TEXT"` types into the focused text field.

#include "app/CommandRegistry.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>

namespace ns {
class Control;
}

namespace quillane {

struct PressTarget {
    ns::Control* control = nullptr;
    ns::Point screenPoint; // where a person clicks it, screen coordinates
};

// The frontmost visible, enabled control of the program's windows that
// shows the title; none when no window shows one.
std::optional<PressTarget> findControlTitled(const std::string& title);

void registerControlCommands(CommandRegistry& registry);

} // namespace quillane
