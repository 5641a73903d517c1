#pragma once
// Script commands that work the program's controls as a person would:
// `press "TITLE"` clicks the control of that title where it is shown, and
// `type "TEXT"` types into the focused text field.

#include "app/CommandRegistry.h"
#include "platform/foundation/Geometry.h"

#include <optional>
#include <string>

namespace ns {
class View;
}

namespace quillane {

struct PressTarget {
    ns::View* view = nullptr; // a control, or a view with titled parts (tabs)
    ns::Point screenPoint; // where a person clicks it, screen coordinates
};

// The frontmost visible, enabled control (or tab) of the program's windows
// that shows the title; none when no window shows one.
std::optional<PressTarget> findControlTitled(const std::string& title);

void registerControlCommands(CommandRegistry& registry);

} // namespace quillane
