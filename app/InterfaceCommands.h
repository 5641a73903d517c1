#pragma once
// Script commands for the program's own interface: clicks through the
// desktop's event path, the list of the program's windows and views, and
// the user granting a permission in the system's settings.

#include "app/CommandRegistry.h"

namespace quillane {

void registerInterfaceCommands(CommandRegistry& registry);

} // namespace quillane
