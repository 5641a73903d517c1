#pragma once
// The script command that lists the floating copies of pinned windows.

#include "app/CommandRegistry.h"

namespace quillane {

void registerFloatingCommands(CommandRegistry& registry);

} // namespace quillane
