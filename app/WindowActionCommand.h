#pragma once
// The script command that runs a window action on the focused window, as
// the status-item menu does.

#include "app/CommandRegistry.h"

namespace quillane {

void registerWindowActionCommand(CommandRegistry& registry);

} // namespace quillane
